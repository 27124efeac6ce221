#include "qt/fader_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <limits>
#include <vector>

#include "core/accessibility.h"
#include "core/keys.h"
#include "core/tips.h"
#include "core/twips.h"
#include "qt/accessible_control.h"
#include "qt/fader_look.h"
#include "qt/slider.h"
#include "qt/text.h"

// The pictures live in this static library; their registration must be named
// outside any namespace.
static void InitUiResources() {
    Q_INIT_RESOURCE(quarnel);
}

namespace quarnel::qt {

namespace {

using core::ControlKind;
using core::ControlLayout;
using core::ControlRole;
using core::Look;

core::MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return core::MouseButton::Left;
        case Qt::RightButton:
            return core::MouseButton::Right;
        case Qt::MiddleButton:
            return core::MouseButton::Middle;
        default:
            return core::MouseButton::Other;
    }
}

QRect PixelRect(const ControlLayout& c) {
    const core::PixelRect r = core::ControlPixels(c);
    return QRect(r.left, r.top, r.width, r.height);
}

void ApplyFont(QWidget* widget, const Look& look) {
    if (look.points <= 0) {
        return;
    }
    QFont font = widget->font();
    if (look.font != nullptr) {
        font.setFamily(QString::fromLatin1(look.font));
    }
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    widget->setFont(font);
}

QString SliderTip(int group, int channel, int value) {
    return ToQString(core::SliderTip(group, channel, value));
}

}  // namespace

FaderWindow::FaderWindow(const std::shared_ptr<core::FaderForm>& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      form_(form),
      own_(this, [this] { followMouseUntilRelease(core::MouseButton::Left); }) {
    const core::FormLayout& layout = form->layout();
    InitUiResources();
    AccessibleControl::Install();
    setObjectName(QString::fromLatin1(layout.name));
    setWindowTitle(QString::fromUtf16(layout.title));
    setWindowIcon(QIcon(QStringLiteral(":/quarnel/icon.png")));
    setFixedSize(core::TwipsToPixels(layout.width), core::TwipsToPixels(layout.height));
    // A small tool beside the chat client: its tips show whether or not it is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    background_ = QPixmap(QStringLiteral(":/quarnel/background.png"));
    if (layout.greyBackground) {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(p);
        setAutoFillBackground(true);
    }
    std::vector<QWidget*> widgets;
    std::size_t lastInTab = 0;
    for (const ControlLayout& c : layout.controls) {
        QWidget* widget = build(c);
        widget->setStyle(FaderLook::shared());
        widget->setObjectName(QString::fromLatin1(c.name));
        widget->setAccessibleName(ToQString(core::AccessibleName(c)));
        widget->setGeometry(PixelRect(c));
        widgets.push_back(widget);
    }
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (auto* slider = dynamic_cast<Slider*>(widgets[i])) {
            const core::PixelRows rows = core::UncoveredRows(layout, layout.controls[i]);
            slider->setShownRows(rows.top, rows.bottom);
        }
    }
    for (const std::size_t i : core::TabOrder(layout)) {
        if (!core::TakesFocus(layout.controls[i].kind)) {
            continue;
        }
        if (firstInTab_ == nullptr) {
            firstInTab_ = widgets[i];
        } else {
            QWidget::setTabOrder(widgets[lastInTab], widgets[i]);
        }
        lastInTab = i;
    }
    // A window is made some time before it is shown (the opening announcement pauses in
    // between): its native window, styles, fonts and first layout are made ready then, so
    // that showing it costs little.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) {
            winId();
            QPixmap warm(size());
            render(&warm);
        }
    });
}

QWidget* FaderWindow::build(const ControlLayout& c) {
    switch (c.kind) {
        case ControlKind::Label:
            return buildLabel(c);
        case ControlKind::Slider:
            return buildSlider(c);
        case ControlKind::LineEdit:
            return buildLineEdit(c);
        case ControlKind::MultiLineEdit:
            markup_ = new MarkupBox(this);
            ApplyFont(markup_, c.look);
            return markup_;
        case ControlKind::Picture:
            preview_ = new PreviewStrip(this);
            return preview_;
        case ControlKind::PushButton: {
            auto* button = new QPushButton(QString::fromUtf16(c.text), this);
            ApplyFont(button, c.look);
            button->setAutoDefault(false);
            // Only the button with the keyboard wears the default frame, as on Windows.
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, role = c.role] {
                toForm([role](core::FaderForm& f) { f.click(role); });
            });
            return button;
        }
    }
    return nullptr;
}

bool FaderWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            button->setDefault(event->type() == QEvent::FocusIn);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* FaderWindow::buildLabel(const ControlLayout& c) {
    auto* label = new ClickLabel(this);
    label->setText(QString::fromUtf16(c.text));
    ApplyFont(label, c.look);
    if (c.look.whiteOnTransparent) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    }
    label->setAlignment(c.look.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    if (c.role == ControlRole::Swatch) {
        label->makeSwatch();
        swatches_.at(static_cast<std::size_t>(c.group)) = label;
    } else if (core::AnswersClick(c)) {
        connect(label, &ClickLabel::clicked, this,
                [this, role = c.role] { toForm([role](core::FaderForm& f) { f.click(role); }); });
    }
    return label;
}

QWidget* FaderWindow::buildSlider(const ControlLayout& c) {
    auto* slider = new Slider(this);
    sliders_.at(static_cast<std::size_t>(c.group)).at(static_cast<std::size_t>(c.channel)) = slider;
    const int group = c.group;
    const int channel = c.channel;
    connect(slider, &QScrollBar::valueChanged, this, [this, slider, group, channel](int value) {
        AccessibleValueChanged(slider);
        toForm([&](core::FaderForm& f) { f.setSlider(group, channel, value); });
    });
    // A key: the value shows just above the window, over none of its controls (a click
    // meant for one would land on the tip), or below it at the top of the screen.
    slider->onKeyStep([this, slider] {
        const QRect frame = frameGeometry();
        const int left = mapToGlobal(slider->geometry().topLeft()).x();
        // Qt puts a tip's top-left corner a cursor's height below the point it is given.
        const int below = 16;
        const int height = QFontMetrics(QToolTip::font()).height() + 8;
        const int above = frame.top() - height - 2;
        const int top = above >= 0 ? above : frame.bottom() + 2;
        QToolTip::showText(QPoint(left, top - below), slider->toolTip(), slider);
    });
    // The value, as a tooltip that follows the thumb while it is dragged (the colour
    // itself changes when the thumb is let go).
    slider->setToolTip(SliderTip(group, channel, 0));
    const auto tip = [slider, group, channel](int value) {
        slider->setToolTip(SliderTip(group, channel, value));
        if (slider->isSliderDown()) {
            QToolTip::showText(QCursor::pos(), slider->toolTip(), slider);
        }
    };
    connect(slider, &QScrollBar::valueChanged, slider, tip);
    connect(slider, &QScrollBar::sliderMoved, slider, tip);
    return slider;
}

QWidget* FaderWindow::buildLineEdit(const ControlLayout& c) {
    auto* edit = new QLineEdit(QString::fromUtf16(c.text), this);
    ApplyFont(edit, c.look);
    // No silent cut at the line edit's default of 32,767: a message may be as long as the
    // engine takes.
    edit->setMaxLength(c.maxLength > 0 ? c.maxLength : std::numeric_limits<int>::max());
    connect(edit, &QLineEdit::returnPressed, this,
            [this, role = c.role] { toForm([role](core::FaderForm& f) { f.pressEnter(role); }); });
    const bool screenName = c.role == ControlRole::ScreenName;
    (screenName ? screenName_ : message_) = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, screenName](const QString& typed) {
        toForm([&](core::FaderForm& f) {
            screenName ? f.setScreenName(View(typed)) : f.setMessage(View(typed));
        });
    });
    return edit;
}

const core::ControlLayout* FaderWindow::layoutOf(const QObject* control) const {
    const std::shared_ptr<core::FaderForm> form = form_.lock();
    if (control == nullptr || control->parent() != this || !form) {
        return nullptr;
    }
    const QString name = control->objectName();
    for (const ControlLayout& c : form->layout().controls) {
        if (name == QLatin1String(c.name)) {
            return &c;
        }
    }
    return nullptr;
}

QWidget* FaderWindow::control(const char* name) const {
    return findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

template <typename Action>
void FaderWindow::toForm(Action action) const {
    // The form may be gone while this window waits for deletion; while it runs an action
    // the lock keeps it alive.
    if (const std::shared_ptr<core::FaderForm> form = form_.lock()) {
        action(*form);
    }
}

void FaderWindow::showWindow() {
    if (!isVisible()) {
        // Minimised by its "–" and restored by the window manager (a task bar), the window
        // still asks to be mapped iconic (the X11 hints Qt set when it minimised it, which
        // only a change of Qt's own state resets): it comes back on the screen.
        setWindowState(windowState() | Qt::WindowMinimized);
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    activateWindow();
}

void FaderWindow::focusFirstControl() {
    if (firstInTab_ != nullptr) {
        firstInTab_->setFocus(Qt::OtherFocusReason);
    }
}

void FaderWindow::reactivate() {
    // Qt keeps each window's focus widget: it has the keyboard again once the window is active.
    if (isVisible() && !isMinimized()) {
        activateWindow();
    }
}

void FaderWindow::showSwatch(int group, engine::PackedColor color) {
    ClickLabel* swatch = swatches_.at(static_cast<std::size_t>(group));
    swatch->setPackedColor(color);
    swatch->setToolTip(ToQString(core::SwatchTip(color)));
    AccessibleValueChanged(swatch);
}

void FaderWindow::showMarkup(std::u16string_view markup) {
    markup_->setText(ToQString(markup));
    AccessibleValueChanged(markup_);
}

void FaderWindow::previewDrawn() {
    preview_->drawingDone();
    if (const std::shared_ptr<core::FaderForm> form = form_.lock()) {
        preview_->setToolTip(ToQString(form->previewTip()));
    }
    AccessibleValueChanged(preview_);
}

void FaderWindow::destroyWindow() {
    form_.reset();
    hide();
    deleteLater();
}

void FaderWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
}

void FaderWindow::followMouseUntilRelease(core::MouseButton button) {
    following_ = true;
    followed_ = button;
    grabOffset_ = pressedAt_ - pos();
}

void FaderWindow::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (following_) {
        move(event->globalPosition().toPoint() - grabOffset_);
    }
}

void FaderWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (ButtonOf(event->button()) == followed_) {
        following_ = false;
    }
}

void FaderWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // A control passes up the presses it does not take (a push button the right button's):
    // only a press on bare background moves the window.
    if (childAt(event->position().toPoint()) != nullptr) {
        return;
    }
    pressedAt_ = event->globalPosition().toPoint();
    const core::MouseButton button = ButtonOf(event->button());
    toForm([button](core::FaderForm& f) { f.pressBackground(button); });
}

void FaderWindow::closeEvent(QCloseEvent* event) {
    // Alt+F4 or the task bar: the window goes the way its close mark takes it.
    event->ignore();
    toForm([](core::FaderForm& f) { f.requestClose(); });
}

}  // namespace quarnel::qt
