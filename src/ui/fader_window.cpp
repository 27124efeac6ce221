/*
 * Builds a frameless window from a table of controls and wires the controls together. build()
 * makes each widget and stores the ones needed later by role, group and channel; a moved slider
 * then recolours its swatch through UpdateSwatch, the fade buttons run FadeCommand, and the
 * remaining wired buttons and marks only emit signals for an owner to act on. Dragging takes three
 * stages: a press on the background is recorded and announced, followMouseUntilRelease turns that
 * press into an offset, and mouse moves shift the window until a release.
 */
#include "ui/fader_window.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <algorithm>
#include <vector>

#include "ui/fade_command.h"
#include "ui/twips.h"

// The pictures live in this static library; their registration must be named
// outside any namespace.
static void InitUiResources() {
    Q_INIT_RESOURCE(ui);
}

namespace quarnel::ui {

namespace {

// Each number is converted by itself and loses its fraction, so a right edge can fall a pixel
// short: left 20 and width 25 give 1 + 1 = 2, while 45 twips would give 3.
QRect PixelRect(const ControlLayout& c) {
    return QRect(TwipsToPixels(c.left), TwipsToPixels(c.top), TwipsToPixels(c.width),
                 TwipsToPixels(c.height));
}

void ApplyFont(QWidget* widget, const Look& look) {
    // Without a positive size the widget keeps its own font entirely, even when the look names a
    // family or asks for bold.
    if (look.points <= 0) {
        return;
    }
    QFont font = widget->font();
    // A null name keeps the widget's family; size and weight still apply.
    if (look.font != nullptr) {
        font.setFamily(QString::fromLatin1(look.font));
    }
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    widget->setFont(font);
}

// A narrow thumb, as the window system draws it on such small scroll bars, so that
// the track beside it stays clickable.
class SliderStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin) {
            return 7;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class Slider : public QScrollBar {
  public:
    explicit Slider(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
        // setStyle does not take ownership, so one style is made on first use, shared by the
        // sliders and kept until the program ends.
        static SliderStyle* style = new SliderStyle;
        setStyle(style);
        // One colour channel is one byte of the packed colour, hence 0 to 255.
        setRange(0, 255);
        setSingleStep(1);
        setPageStep(1);
        // The value changes once, when a dragged thumb is let go.
        setTracking(false);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    // The keys of the window system's own scroll bars: Left, Up and Page Up lower
    // the value, Right, Down and Page Down raise it, Home and End go to the ends.
    void keyPressEvent(QKeyEvent* event) override {
        // triggerAction keeps the value inside the range, so a step up at 255 changes nothing and
        // no valueChanged follows.
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                triggerAction(SliderSingleStepSub);
                break;
            case Qt::Key_Right:
            case Qt::Key_Down:
                triggerAction(SliderSingleStepAdd);
                break;
            case Qt::Key_PageUp:
                triggerAction(SliderPageStepSub);
                break;
            case Qt::Key_PageDown:
                triggerAction(SliderPageStepAdd);
                break;
            case Qt::Key_Home:
                triggerAction(SliderToMinimum);
                break;
            case Qt::Key_End:
                triggerAction(SliderToMaximum);
                break;
            default:
                // The early return leaves it to the base class whether an unhandled key is
                // accepted or passed on to the parent.
                QScrollBar::keyPressEvent(event);
                return;
        }
        event->accept();
    }
};

}  // namespace

FaderWindow::FaderWindow(const FormLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // Must come before the icon and the background are loaded, as their resource paths resolve
    // only once the pictures are registered.
    InitUiResources();
    setObjectName(QString::fromLatin1(layout.name));
    setWindowTitle(QString::fromUtf16(layout.title));
    setWindowIcon(QIcon(QStringLiteral(":/quarnel/icon.png")));
    setFixedSize(TwipsToPixels(layout.width), TwipsToPixels(layout.height));
    background_ = QPixmap(QStringLiteral(":/quarnel/background.png"));
    if (layout.greyBackground) {
        QPalette p = palette();
        // The grey shows where the picture, which paintEvent draws from the top-left corner, does
        // not reach.
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(p);
        setAutoFillBackground(true);
    }
    pump_ = [] { QCoreApplication::processEvents(); };

    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const ControlLayout& c : layout.controls) {
        QWidget* widget = build(c);
        widget->setObjectName(QString::fromLatin1(c.name));
        widget->setGeometry(PixelRect(c));
        // Widgets that refuse focus stay out of the tab chain.
        if (widget->focusPolicy() != Qt::NoFocus) {
            tabOrder.emplace_back(c.tab, widget);
        }
    }
    // The table need not list controls in tab order: tabs 2, 0, 1 are linked as 0, 1, 2. Equal tab
    // numbers end up in no particular order.
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    }
    firstInTab_ = tabOrder.empty() ? nullptr : tabOrder.front().second;
}

// The kind chooses the widget and the role chooses its wiring. Each widget is a child of this
// window, which deletes it; the stored pointers only refer to it.
QWidget* FaderWindow::build(const ControlLayout& c) {
    const QString text = QString::fromUtf16(c.text);
    switch (c.kind) {
        case ControlKind::Label: {
            auto* label = new ClickLabel(this);
            label->setText(text);
            ApplyFont(label, c.look);
            if (c.look.whiteOnTransparent) {
                QPalette p = label->palette();
                p.setColor(QPalette::WindowText, Qt::white);
                label->setPalette(p);
            }
            label->setAlignment(c.look.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            if (c.role == ControlRole::Swatch) {
                label->makeSwatch();
                // at() throws for a group outside 0 to 2, so a bad table entry stops construction
                // instead of writing past the array.
                swatches_.at(static_cast<std::size_t>(c.group)) = label;
            } else if (c.role == ControlRole::Minimize) {
                connect(label, &ClickLabel::clicked, this, &FaderWindow::minimizeRequested);
            } else if (c.role == ControlRole::Close) {
                connect(label, &ClickLabel::clicked, this, &FaderWindow::closeRequested);
            }
            return label;
        }
        case ControlKind::Slider: {
            auto* slider = new Slider(this);
            sliders_.at(static_cast<std::size_t>(c.group)).at(static_cast<std::size_t>(c.channel)) =
                slider;
            // The group is copied because the lambda runs long after the reference `c` has gone
            // out of scope.
            const int group = c.group;
            connect(slider, &QScrollBar::valueChanged, this,
                    [this, group] { UpdateSwatch(group); });
            return slider;
        }
        // A line edit with a role other than ScreenName becomes the message box; if a table held
        // several, the last one built would be kept.
        case ControlKind::LineEdit: {
            auto* edit = new QLineEdit(text, this);
            ApplyFont(edit, c.look);
            // A length of 0 or less leaves the widget's own limit in place.
            if (c.maxLength > 0) {
                edit->setMaxLength(c.maxLength);
            }
            (c.role == ControlRole::ScreenName ? screenName_ : message_) = edit;
            return edit;
        }
        case ControlKind::MultiLineEdit: {
            markup_ = new MarkupBox(this);
            ApplyFont(markup_, c.look);
            return markup_;
        }
        case ControlKind::Picture: {
            preview_ = new PreviewStrip(this);
            return preview_;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, this);
            button->setAutoDefault(false);
            switch (c.role) {
                case ControlRole::FadePlain:
                    connect(button, &QPushButton::clicked, this,
                            [this] { FadeCommand(*this, false); });
                    break;
                case ControlRole::FadeWavy:
                    connect(button, &QPushButton::clicked, this,
                            [this] { FadeCommand(*this, true); });
                    break;
                case ControlRole::SendChat:
                    // The box is looked up at the click, not now, so the table may list this
                    // button before the markup box.
                    connect(button, &QPushButton::clicked, this,
                            [this] { emit sendChatRequested(markup_->text()); });
                    break;
                case ControlRole::SendIm:
                    connect(button, &QPushButton::clicked, this,
                            [this] { emit sendImRequested(screenName_->text(), markup_->text()); });
                    break;
                case ControlRole::OpenImFader:
                    connect(button, &QPushButton::clicked, this, &FaderWindow::imFaderRequested);
                    break;
                // A button with another role is still built but does nothing when clicked.
                default:
                    break;
            }
            return button;
        }
    }
    return nullptr;
}

QWidget* FaderWindow::control(const char* name) const {
    // Matches the object names given in the constructor, among direct children only; null when
    // there is no such name.
    return findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Needs the group's three sliders and its swatch to be built already, and a group from 0 to 2,
// since the indexing here is unchecked.
void FaderWindow::UpdateSwatch(int group) {
    const auto g = static_cast<std::size_t>(group);
    const int red = sliders_[g][0]->value();
    const int green = sliders_[g][1]->value();
    const int blue = sliders_[g][2]->value();
    // Red takes the lowest byte: red 255, green 128 and blue 0 give 255 + 32768 + 0 = 33023.
    swatches_[g]->setPackedColor(red + 256 * green + 65536 * blue);
}

void FaderWindow::processEvents() const {
    // setEventPump may have stored an empty function, and calling one would throw.
    if (pump_) {
        pump_();
    }
}

void FaderWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
}

void FaderWindow::followMouseUntilRelease() {
    following_ = true;
    // The offset stays fixed for the whole drag. With the window at (100, 50) and the press at
    // (130, 60) it is (30, 10), so a mouse at (200, 100) puts the window at (170, 90). A press
    // must have been recorded first.
    grabOffset_ = pressedAt_ - pos();
}

void FaderWindow::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Moves are swallowed but have no effect until followMouseUntilRelease has been called.
    if (following_) {
        move(event->globalPosition().toPoint() - grabOffset_);
    }
}

void FaderWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The release of whichever button ends the drag.
    following_ = false;
}

void FaderWindow::mousePressEvent(QMouseEvent* event) {
    // Controls keep their own presses; what arrives here fell on bare background.
    event->accept();
    // Stored before the signal, because a directly connected slot may call followMouseUntilRelease
    // at once, and that reads the position.
    pressedAt_ = event->globalPosition().toPoint();
    emit backgroundPressed(event->button());
}

}  // namespace quarnel::ui
