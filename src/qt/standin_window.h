#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "qt/chat_view.h"
#include "standin/standin_client.h"

namespace quarnel::qt {

/// The stand-in client's own window: its chat room, its Instant Message windows and
/// the notice dialog, as the model holds them. A person's typing goes into the model.
class StandinWindow : public QWidget {
    Q_OBJECT

  public:
    explicit StandinWindow(standin::StandinClient& client, QWidget* parent = nullptr);
    ~StandinWindow() override;

    /// The chat room's lines.
    ChatView* room() const { return room_; }
    /// The delivered Instant Messages.
    ChatView* deliveredIms() const { return delivered_; }
    /// Brings the window in line with the model now.
    void refresh();

  private:
    void scheduleRefresh();
    void sendTypedLine();
    void dismissNotice();
    void applyOffline();

    standin::StandinClient& client_;
    ChatView* room_ = nullptr;
    QLabel* roomTitle_ = nullptr;
    QLineEdit* input_ = nullptr;
    QListWidget* openIms_ = nullptr;
    ChatView* delivered_ = nullptr;
    QLineEdit* offline_ = nullptr;
    QWidget* notice_ = nullptr;
    bool refreshPending_ = false;
};

}  // namespace quarnel::qt
