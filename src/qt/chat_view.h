#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <vector>

namespace quarnel::qt {

/// A list of chat lines drawn as a chat client shows them: each character in the
/// colour and style its tags give, through the engine's markup walk.
class ChatView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    /// One line: who said it and the markup.
    struct Line {
        QString speaker;
        QString markup;
    };

    explicit ChatView(QWidget* parent = nullptr);

    /// Shows these lines, scrolled to the newest.
    void setLines(std::vector<Line> lines);
    /// The lines shown.
    const std::vector<Line>& lines() const { return lines_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateScrollBar();

    std::vector<Line> lines_;
    int rowHeight_ = 22;
};

}  // namespace quarnel::qt
