#include "qt/fader_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <optional>

#include "automation/window_utilities.h"
#include "core/form_layouts.h"
#include "standin/windows1252.h"
#include "support/recording_actions.h"

namespace quarnel::qt {
namespace {

using core::Form1Layout;
using core::Form2Layout;
using core::FormLayout;

using testing::RecordingActions;

struct QtPump : automation::EventPump {
    void processEvents() override { QCoreApplication::processEvents(); }
    void idle(std::chrono::milliseconds) override {}
};

// A form shown in its Qt window. The form goes first: it hands the window back.
struct Opened {
    RecordingActions actions;
    QtPump pump;
    // Built from the form but declared before it, so it is filled in the constructor body, where
    // the form already exists.
    std::unique_ptr<FaderWindow> window;
    std::shared_ptr<core::FaderForm> form;

    explicit Opened(const FormLayout& layout)
        : form(std::make_shared<core::FaderForm>(layout, actions, pump)) {
        window = std::make_unique<FaderWindow>(form);
        form->attach(window.get());
        window->showWindow();
        window->focusFirstControl();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Members go in reverse order, so the form would be released first anyway; the reset keeps
    // that true if they are rearranged.
    ~Opened() { form.reset(); }
    FaderWindow* operator->() const { return window.get(); }
};

// Walks Qt's focus chain, which is a ring, once round from the first control, and keeps the names
// of the window's direct children that accept Tab. The window itself and widgets nested inside a
// control are passed over. The loop tests at its end because it starts on the same widget it stops
// at.
std::vector<std::string> TabChain(FaderWindow* w) {
    std::vector<std::string> names;
    QWidget* first = w->firstInTabOrder();
    QWidget* at = first;
    do {
        if (at->parentWidget() == w && (at->focusPolicy() & Qt::TabFocus)) {
            names.push_back(at->objectName().toStdString());
        }
        at = at->nextInFocusChain();
    } while (at != first);
    return names;
}

TEST(FaderWindow, ChatFaderOpensAsTabled) {
    Opened w(Form2Layout());
    EXPECT_EQ(w->objectName(), "Form2");
    EXPECT_EQ(w->windowTitle(), "Quarnel Fader");
    EXPECT_EQ(w->size(), QSize(288, 215));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "fixed size";
    EXPECT_EQ(w->messageBox()->text(), "Message");
    EXPECT_EQ(w->markupBox()->text(), "");
    EXPECT_EQ(w->control("Label6")->geometry(), QRect(264, 8, 17, 17));
    EXPECT_EQ(w->control("Text2")->geometry(), QRect(16, 168, 257, 33));
    // Control names count from 1 and groups from 0, so Color3 is the swatch of group 2.
    EXPECT_EQ(w->control("Color3"), static_cast<QWidget*>(w->swatch(2)));
    EXPECT_EQ(TabChain(w.window.get()),
              (std::vector<std::string>{"red3", "green3", "blue3", "green2", "blue2", "red2",
                                        "Command1", "Text1", "red1", "green1", "blue1", "Text2",
                                        "Picture1", "Command2", "Command3", "Command4"}));
    EXPECT_EQ(QApplication::focusWidget(), w->control("red3"));
    for (const char* label : {"Label1", "Label2", "Label3", "Label5", "Label6", "color1"}) {
        EXPECT_EQ(w->control(label)->focusPolicy(), Qt::NoFocus) << label;
    }
}

TEST(FaderWindow, ImFaderOpensAsTabled) {
    Opened w(Form1Layout());
    EXPECT_EQ(w->objectName(), "Form1");
    EXPECT_EQ(w->windowTitle(), "Quarnel IM Fader");
    EXPECT_EQ(w->size(), QSize(288, 216));
    EXPECT_EQ(w->screenNameBox()->text(), "Screename");
    EXPECT_EQ(w->messageBox()->objectName(), "Text2");
    EXPECT_EQ(w->markupBox()->objectName(), "Text3");
    EXPECT_EQ(TabChain(w.window.get()),
              (std::vector<std::string>{"Command1", "blue1", "green1", "red1", "red2", "blue2",
                                        "green2", "blue3", "green3", "red3", "Text1", "Text2",
                                        "Command2", "Command3", "Picture1", "Text3"}));
    EXPECT_EQ(QApplication::focusWidget(), w->control("Command1"));
    for (int group = 0; group < 3; ++group) {
        EXPECT_EQ(w->swatch(group)->packedColor(), 0);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(w->slider(group, channel)->value(), 0);
        }
    }
}

TEST(FaderWindow, ScreenNameRefusesASeventeenthCharacter) {
    Opened w(Form1Layout());
    QLineEdit* box = w->screenNameBox();
    // The box opens with a text in it, which would count towards the 16 characters.
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, "abcdefghijklmnop");
    EXPECT_EQ(box->text(), "abcdefghijklmnop");
    QTest::keyClicks(box, "q");
    EXPECT_EQ(box->text(), "abcdefghijklmnop");
}

// Gives the rectangle of one part of a scroll bar, in the bar's own coordinates. The option is
// filled by hand because QScrollBar's own initStyleOption is protected. The style works out the
// thumb from the range, the page step and sliderPosition, so the result holds only until the
// slider next moves.
QRect SubControl(QScrollBar* bar, QStyle::SubControl which) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, which, bar);
}

// Presses a slider's thumb and drags it near the right end of its groove, still held;
// gives where the mouse stands.
QPoint DragThumbNearTheEnd(QScrollBar* slider) {
    const QPoint thumb = SubControl(slider, QStyle::SC_ScrollBarSlider).center();
    const QPoint end(SubControl(slider, QStyle::SC_ScrollBarGroove).right() - 3, thumb.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    // A move has no button of its own, but lists Left among the buttons held down; without that
    // the bar would not take it as a drag. sendEvent delivers it before returning, so the caller
    // can check the result at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(end), slider->mapToGlobal(QPointF(end)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(slider, &move);
    return end;
}

TEST(ColourPickers, ADraggedThumbChangesNothingUntilReleased) {
    Opened w(Form2Layout());
    QScrollBar* green2 = w->slider(1, 1);
    // Gives the group a colour other than black, so the checks show that red survives when green
    // changes: with green at 200 the swatch would be 10 + 256 * 200 = 51210.
    w->slider(1, 0)->setValue(10);
    const engine::PackedColor before = w->swatch(1)->packedColor();
    const QPoint end = DragThumbNearTheEnd(green2);
    EXPECT_GT(green2->sliderPosition(), 150) << "the thumb follows the mouse";
    EXPECT_EQ(green2->value(), 0);
    EXPECT_EQ(w->swatch(1)->packedColor(), before);
    QTest::mouseRelease(green2, Qt::LeftButton, {}, end);
    EXPECT_EQ(green2->value(), green2->sliderPosition());
    EXPECT_EQ(w->swatch(1)->packedColor(), 10 + 256 * green2->value());
}

TEST(ColourPickers, TipsNameTheValueAndFollowADraggedThumb) {
    Opened w(Form2Layout());
    QScrollBar* blue3 = w->slider(2, 2);
    EXPECT_EQ(blue3->toolTip(), "End colour, blue: 0");
    blue3->setValue(128);
    EXPECT_EQ(blue3->toolTip(), "End colour, blue: 128");
    // 128 is 80 in hexadecimal, and blue is the last pair.
    EXPECT_EQ(w->swatch(2)->toolTip(), "#000080");
    const QPoint end = DragThumbNearTheEnd(blue3);
    EXPECT_EQ(blue3->value(), 128) << "the colour waits for the release";
    EXPECT_EQ(blue3->toolTip(), QString("End colour, blue: %1").arg(blue3->sliderPosition()))
        << "the tip follows the thumb";
    QTest::mouseRelease(blue3, Qt::LeftButton, {}, end);
}

TEST(ColourPickers, TrackClicksAndKeysStepByOneWithinTheRange) {
    Opened w(Form2Layout());
    QScrollBar* red1 = w->slider(0, 0);
    const QPoint right = SubControl(red1, QStyle::SC_ScrollBarAddPage).center();
    QTest::mouseClick(red1, Qt::LeftButton, {}, right);
    EXPECT_EQ(red1->value(), 1);
    EXPECT_EQ(w->swatch(0)->packedColor(), 1);
    // Asked for again, since the thumb has moved and the track to its left has changed with it.
    const QPoint left = SubControl(red1, QStyle::SC_ScrollBarSubPage).center();
    // From 1, two steps to the left would give -1 without the lower limit.
    QTest::mouseClick(red1, Qt::LeftButton, {}, left);
    QTest::mouseClick(red1, Qt::LeftButton, {},
                      SubControl(red1, QStyle::SC_ScrollBarSubLine).center());
    EXPECT_EQ(red1->value(), 0) << "stops at 0";
    red1->setValue(254);
    QTest::mouseClick(red1, Qt::LeftButton, {},
                      SubControl(red1, QStyle::SC_ScrollBarAddPage).center());
    QTest::mouseClick(red1, Qt::LeftButton, {},
                      SubControl(red1, QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(red1->value(), 255) << "stops at 255";
    red1->setFocus();
    QTest::keyClick(red1, Qt::Key_Left);
    EXPECT_EQ(red1->value(), 254);
    // On a scroll bar Page Up lowers the value, and with a page step of 1 it does so by one.
    QTest::keyClick(red1, Qt::Key_PageUp);
    EXPECT_EQ(red1->value(), 253);
    EXPECT_EQ(w->swatch(0)->packedColor(), 253);
    EXPECT_EQ(w->swatch(1)->packedColor(), 0);
}

TEST(FadeButtons, AFreshWindowFadesSevenBlackTags) {
    Opened w(Form2Layout());
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command1")), Qt::LeftButton);
    QString expected;
    for (const QChar c : QStringLiteral("Message")) {
        expected += QStringLiteral("<Font Color=#000000>") + c;
    }
    EXPECT_EQ(w->markupBox()->text(), expected);
    // Twice gives the same, not twice as much.
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command1")), Qt::LeftButton);
    EXPECT_EQ(w->markupBox()->text(), expected);
}

// Rows that hold dark pixels in the preview between two x positions.
std::pair<int, int> InkRows(const QImage& image, int from, int to) {
    // Starting values that no row can have: a span with no dark pixel gives {height, -1}, and
    // callers test for the -1. The column given as to is not included.
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < to; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return {top, bottom};
}

TEST(FadeButtons, TheWavyPreviewRisesAndFalls) {
    Opened w(Form2Layout());
    w->messageBox()->setText("HHHHH");
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command2")), Qt::LeftButton);
    const QImage& image = w->preview()->image();
    // Has to match the font the preview draws with, as the letter columns below are computed from
    // its advance.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    const int advance = QFontMetrics(font).horizontalAdvance(QLatin1Char('H'));
    std::vector<int> bottoms;
    for (int i = 0; i < 5; ++i) {
        // The columns assume text that starts at x = 2. Each span drops a pixel at both edges so
        // that a neighbour's ink is not counted: with an advance of 10, letter 1 is searched from
        // 13 up to but not including 21.
        bottoms.push_back(InkRows(image, 2 + i * advance + 1, 2 + (i + 1) * advance - 1).second);
    }
    // Letter 1 is the level the others are measured from; without ink its row would be -1 and the
    // comparisons would mean nothing.
    ASSERT_GT(bottoms[1], 0);
    // Rows count downwards, so a raised letter ends on a smaller row. The pattern is up, level,
    // down, level, and then up again.
    EXPECT_EQ(bottoms[0], bottoms[1] - 1) << "raised";
    EXPECT_EQ(bottoms[2], bottoms[1] + 1) << "lowered";
    EXPECT_EQ(bottoms[3], bottoms[1]);
    EXPECT_EQ(bottoms[4], bottoms[1] - 1);
}

TEST(FadeButtons, AnEmptyMessageEmptiesBoxAndStrip) {
    Opened w(Form2Layout());
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command1")), Qt::LeftButton);
    // Shows that the first fade left ink, so that finding none later proves the strip was cleared.
    ASSERT_NE(InkRows(w->preview()->image(), 0, 60).second, -1);
    w->messageBox()->clear();
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command1")), Qt::LeftButton);
    EXPECT_EQ(w->markupBox()->text(), "");
    EXPECT_EQ(InkRows(w->preview()->image(), 0, w->preview()->image().width()).second, -1);
}

TEST(FaderWindow, OnlyBareBackgroundStartsADrag) {
    Opened w(Form2Layout());
    for (const char* name :
         {"Label1", "color1", "Picture1", "Text2", "Label6", "red1", "Text1", "Command1"}) {
        // Qt hands a mouse press that a child ignores on to its parent, so a label or strip that
        // did not accept it could start a drag of the window.
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(w->control(name), button, {}, QPoint(3, 3));
            EXPECT_FALSE(w->followingMouse()) << name << " " << button;
            QTest::mouseRelease(w->control(name), button, {}, QPoint(3, 3));
        }
    }
}

// Offscreen there is no move loop, so every button is followed by the window itself, and
// only until that button is let go.
TEST(FaderWindow, ABackgroundPressFollowsTheMouseUntilItsButtonIsReleased) {
    Opened w(Form2Layout());
    const QPoint start = w->pos();
    // Text2 covers x 16 to 272 and y 168 to 200, so (5, 205) is bare background below and to the
    // left of it.
    QTest::mousePress(w.window.get(), Qt::RightButton, {}, QPoint(5, 205));
    ASSERT_TRUE(w->followingMouse());
    // Taken in screen coordinates before the move, because the window shifts under the mouse and
    // its local coordinates change with it.
    const QPoint to = w->mapToGlobal(QPoint(5, 205)) + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(w->mapFromGlobal(to)), QPointF(to), Qt::NoButton,
                     Qt::RightButton, {});
    QApplication::sendEvent(w.window.get(), &move);
    EXPECT_EQ(w->pos(), start + QPoint(30, 20));
    QTest::mouseRelease(w.window.get(), Qt::LeftButton, {}, w->mapFromGlobal(to));
    EXPECT_TRUE(w->followingMouse()) << "another button's release";
    QTest::mouseRelease(w.window.get(), Qt::RightButton, {}, w->mapFromGlobal(to));
    EXPECT_FALSE(w->followingMouse());
}

TEST(FaderWindow, MarksButtonsAndTheWindowSystemsCloseReachTheForm) {
    Opened w(Form2Layout());
    QTest::mouseClick(w->control("Label6"), Qt::LeftButton);
    EXPECT_EQ(w.actions.closes, 1);
    // QWidget::close returns false when the close event was refused, so the window stays up and
    // the request is only recorded.
    EXPECT_TRUE(w->close() == false) << "the close sequence decides, not the window system";
    EXPECT_EQ(w.actions.closes, 2);
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command3")), Qt::LeftButton);
    ASSERT_EQ(w.actions.chat.size(), 1u);
    EXPECT_EQ(w.actions.chat[0], u"") << "an empty box sends an empty line";
    QTest::mouseClick(w->control("Label5"), Qt::LeftButton);
    EXPECT_TRUE(w->isMinimized());
}

// How the window draws a control, with and without the keyboard focus.
QImage Drawn(QWidget* control) {
    // Lets pending focus and repaint events run, so that the picture shows the control's present
    // state.
    QCoreApplication::processEvents();
    return control->grab().toImage();
}

TEST(FaderWindow, EveryControlThatTakesFocusShowsIt) {
    for (const FormLayout* layout : {&Form2Layout(), &core::Form1Layout()}) {
        Opened w(*layout);
        for (const core::ControlLayout& c : layout->controls) {
            QWidget* control = w->control(c.name);
            if (control->focusPolicy() == Qt::NoFocus) {
                continue;
            }
            // Takes the focus away from the control first, otherwise both pictures could show it
            // focused.
            w->setFocus();
            const QImage without = Drawn(control);
            // Some styles draw the focus mark only when the focus came by keyboard, hence the Tab
            // reason.
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus()) << c.name;
            EXPECT_NE(Drawn(control), without) << c.name << " looks the same with the focus";
        }
    }
}

// A focused slider's dotted rectangle shows whole in the window, though the table lays the
// sliders and the swatch a pixel into each other: two dotted rows within the slider.
TEST(FaderWindow, ASlidersFocusRectangleShowsWholeBesideItsNeighbours) {
    Opened w(Form2Layout());
    for (const char* name : {"red1", "green1", "blue1", "red2", "blue3"}) {
        SCOPED_TRACE(name);
        QWidget* slider = w->control(name);
        slider->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(slider->hasFocus());
        QCoreApplication::processEvents();
        const QImage window = w->grab().toImage();
        const double ratio = window.devicePixelRatio();
        const QRect r(slider->geometry().topLeft() * ratio, slider->geometry().size() * ratio);
        // Black dots over the groove, right of the thumb (at 0) and left of the right arrow.
        const auto dark = [&](int x, int y) { return qGray(window.pixel(x, y)) < 64; };
        const int from = r.left() + r.width() / 2;
        const int to = r.left() + 2 * r.width() / 3;
        int dotted = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            int alternations = 0;
            for (int x = from; x < to; ++x) {
                alternations += dark(x, y) != dark(x + 1, y) ? 1 : 0;
            }
            dotted += alternations > (to - from) * 3 / 4 ? 1 : 0;
        }
        EXPECT_EQ(dotted, 2);
    }
}

// Only the button with the keyboard is the default one, drawn with the default frame.
TEST(FaderWindow, TheDefaultFrameFollowsTheKeyboard) {
    Opened w(core::Form1Layout());
    const auto framed = [&] {
        std::vector<std::string> names;
        for (const char* name : {"Command1", "Command2", "Command3"}) {
            if (qobject_cast<QPushButton*>(w->control(name))->isDefault()) {
                names.emplace_back(name);
            }
        }
        return names;
    };
    EXPECT_EQ(framed(), std::vector<std::string>{"Command1"}) << "at the start";
    w->control("Command3")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(framed(), std::vector<std::string>{"Command3"});
    w->control("Text1")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(framed().empty()) << "the screen name's box has the keyboard";
    // Enter presses the framed button.
    w->control("Command3")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->control("Command3"), Qt::Key_Return);
    EXPECT_EQ(w.actions.ims.size(), 1u) << "Enter on Send 2 IM";
}

TEST(FaderWindow, CaptionsAndAScreenNameFitTheirBoxes) {
    for (const FormLayout* layout : {&Form2Layout(), &core::Form1Layout()}) {
        Opened w(*layout);
        for (const core::ControlLayout& c : layout->controls) {
            if (c.kind != core::ControlKind::PushButton) {
                continue;
            }
            auto* button = static_cast<QPushButton*>(w->control(c.name));
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), contents.width())
                << c.name << " \"" << button->text().toStdString() << "\" at "
                << button->devicePixelRatio() << "x";
        }
        if (QLineEdit* box = w->screenNameBox()) {
            // 16 characters of a typical screen name, wide letters and all.
            box->setText("Wendy Markowitz7");
            QStyleOptionFrame option;
            option.initFrom(box);
            // The style takes this frame width off the box to find the contents, so it must be set
            // before the call.
            option.lineWidth =
                box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
            const QRect contents =
                box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
            const QMargins margins = box->textMargins();
            // QLineEdit keeps a margin of 2 pixels inside its contents on each side.
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                      contents.width() - margins.left() - margins.right() - 4);
        }
    }
}

TEST(FaderWindow, EnterInTheMessageBoxFadesAndNeverSends) {
    for (const FormLayout* layout : {&Form2Layout(), &core::Form1Layout()}) {
        Opened w(*layout);
        w->messageBox()->setText("abc");
        w->messageBox()->setFocus();
        QTest::keyClick(w->messageBox(), Qt::Key_Return);
        EXPECT_EQ(w->markupBox()->text().count("<Font Color="), 3) << layout->name;
        EXPECT_TRUE(w.actions.chat.empty() && w.actions.ims.empty()) << layout->name;
    }
}

TEST(FaderWindow, AMessageIsNotCutAtTheLineEditsDefault) {
    Opened w(Form2Layout());
    // QLineEdit stops at 32767 characters unless told otherwise, so 40000 would come out shorter.
    const QString pasted(40000, QLatin1Char('x'));
    w->messageBox()->clear();
    w->messageBox()->insert(pasted);
    EXPECT_EQ(w->messageBox()->text().size(), 40000);
    EXPECT_EQ(w->screenNameBox(), nullptr);
    Opened im(core::Form1Layout());
    im->screenNameBox()->clear();
    // An insert keeps to the box's maximum length, so 16 of the 40000 characters remain.
    im->screenNameBox()->insert(pasted);
    EXPECT_EQ(im->screenNameBox()->text().size(), 16) << "the screen name keeps its limit";
}

TEST(MarkupBox, SelectingSetsThePrimarySelection) {
    Opened w(Form2Layout());
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        // Offscreen has none; the suite runs this test on X11, where it must work.
        ASSERT_NE(qgetenv("QT_QPA_PLATFORM"), "xcb");
        GTEST_SKIP() << "this platform has no primary selection";
    }
    w->messageBox()->setText("ab");
    QTest::keyClick(w->messageBox(), Qt::Key_Return);
    w->markupBox()->selectAll();
    EXPECT_EQ(clipboard->text(QClipboard::Selection), w->markupBox()->text());
}

TEST(FaderWindow, TypedTextReachesTheForm) {
    Opened w(Form1Layout());
    // QLineEdit::setText emits textChanged but not textEdited, so this covers text set by code,
    // not only typed text.
    w->screenNameBox()->setText("Pal");
    w->messageBox()->setText("hello");
    EXPECT_EQ(w.form->screenName(), u"Pal");
    EXPECT_EQ(w.form->message(), u"hello");
}

TEST(OwnWindow, KeepOnTopTwiceIsOnceAndKeepsTheWindow) {
    Opened w(Form1Layout());
    const WId id = w->winId();
    const QPoint place = w->pos();
    automation::KeepOnTop(w->ownWindow());
    const Qt::WindowFlags once = w->windowHandle()->flags();
    automation::KeepOnTop(w->ownWindow());
    EXPECT_TRUE(once & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowHandle()->flags(), once);
    EXPECT_TRUE(w->isVisible()) << "not hidden";
    EXPECT_EQ(w->winId(), id) << "not re-created";
    EXPECT_EQ(w->pos(), place) << "not moved";
}

TEST(OwnWindow, KeepsAHalfTwipBetweenMoves) {
    Opened w(Form2Layout());
    automation::OwnWindow& own = w->ownWindow();
    own.move(5520, 4147.5);
    EXPECT_EQ(own.left(), 5520);
    EXPECT_EQ(own.top(), 4147.5);
    EXPECT_EQ(own.width(), 4320);
    EXPECT_EQ(own.height(), 3225);
    // Moved by someone else (a drag): the window's own place counts again.
    w->move(10, 20);
    EXPECT_EQ(own.left(), 150);
    EXPECT_EQ(own.top(), 300);
}

struct Told {
    const char* control;
    const char* name;
    QAccessible::Role role;
    std::optional<QString> value;
};

// What a screen reader is told of every control of both windows, after the sliders were set
// and the message faded; the marks can be pressed, but take no keyboard.
TEST(Accessibility, EveryControlOfBothWindowsTellsItsNameRoleAndValue) {
    const QString markup = QString::fromUtf16(u"<Font Color=#000000>H<Font Color=#0000FF>\u00e9");
    const QString message = QString::fromUtf16(u"H\u00e9");
    using A = QAccessible;
    const std::vector<Told> chat = {
        {"Label5", "Minimise", A::Button, {}},     {"Label6", "Close", A::Button, {}},
        {"Label1", "Start", A::StaticText, {}},    {"Label3", "End", A::StaticText, {}},
        {"red1", "Start colour, red", A::Slider, "200"},
        {"green2", "Middle colour, green", A::Slider, "0"},
        {"blue3", "End colour, blue", A::Slider, "255"},
        {"color1", "Start colour", A::Graphic, "#C80000"},
        {"color2", "Middle colour", A::Graphic, "#000000"},
        {"Color3", "End colour", A::Graphic, "#0000FF"},
        {"Text1", "Message", A::EditableText, message},
        {"Command1", "Fade It", A::Button, {}},  {"Command3", "Send 2 Chat", A::Button, {}},
        {"Picture1", "Preview", A::StaticText, message},
        {"Text2", "Markup", A::EditableText, markup},
    };
    const std::vector<Told> im = {
        {"Label1", "Minimise", A::Button, {}},     {"Label2", "Close", A::Button, {}},
        {"Label4", "Middle", A::StaticText, {}},
        {"red1", "Start colour, red", A::Slider, "200"},
        {"Text1", "Screen name", A::EditableText, "Pal Two"},
        {"Text2", "Message", A::EditableText, message},
        {"Command3", "Send 2 IM", A::Button, {}},
        {"Picture1", "Preview", A::StaticText, message},
        {"Text3", "Markup", A::EditableText, markup},
    };
    for (const auto& [layout, table] : {std::pair{&Form2Layout(), &chat}, {&Form1Layout(), &im}}) {
        SCOPED_TRACE(layout->name);
        Opened w(*layout);
        w->slider(0, 0)->setValue(200);
        w->slider(2, 2)->setValue(255);
        w->messageBox()->setText(message);
        if (w->screenNameBox() != nullptr) {
            w->screenNameBox()->setText("Pal Two");
        }
        static_cast<QPushButton*>(w->control("Command1"))->click();
        for (const Told& e : *table) {
            SCOPED_TRACE(e.control);
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(w->control(e.control));
            ASSERT_NE(told, nullptr);
            EXPECT_EQ(told->text(QAccessible::Name), e.name);
            EXPECT_EQ(told->role(), e.role);
            if (e.value) {
                EXPECT_EQ(told->text(QAccessible::Value), *e.value);
            } else {
                EXPECT_EQ(told->text(QAccessible::Value), "");
            }
        }
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(w->slider(0, 0));
        ASSERT_NE(slider->valueInterface(), nullptr);
        EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 200);
        EXPECT_TRUE(slider->state().focusable);
        QAccessibleInterface* close = QAccessible::queryAccessibleInterface(
            w->control(layout == &Form2Layout() ? "Label6" : "Label2"));
        EXPECT_FALSE(close->state().focusable);
        ASSERT_NE(close->actionInterface(), nullptr);
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        EXPECT_EQ(w.actions.closes, 1);
    }
}

void Wheel(QWidget* over, int delta) {
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &event);
}

// A notch is a step of the slider under the pointer (a fine wheel's turns add up), or three
// lines of the markup box, whichever control has the keyboard.
TEST(FaderWindow, TheWheelStepsASliderOrScrollsTheMarkupBox) {
    Opened w(Form2Layout());
    w->messageBox()->setText(QString(400, 'x') + " y");
    static_cast<QPushButton*>(w->control("Command1"))->click();
    w->messageBox()->setFocus();
    Wheel(w->slider(1, 1), -120);
    Wheel(w->slider(1, 1), -240);
    EXPECT_EQ(w.form->slider(1, 1), 3);
    Wheel(w->slider(1, 1), 60);
    Wheel(w->slider(1, 1), 60);
    EXPECT_EQ(w.form->slider(1, 1), 2);
    ASSERT_GT(w->markupBox()->lineCount(), 8);
    Wheel(w->markupBox()->viewport(), -120);
    EXPECT_EQ(w->markupBox()->verticalScrollBar()->value(), 3);
    EXPECT_TRUE(w->messageBox()->hasFocus());
}

// The preview shows what the room gets in the client's code page; its tip names the rest.
TEST(FaderWindow, ThePreviewsTipNamesTheCharactersTheClientCannotTake) {
    Opened w(Form1Layout());
    w.actions.codePage = [](std::u16string_view text) {
        return standin::FromWindows1252(standin::ToWindows1252(text));
    };
    w->messageBox()->setText(QString::fromUtf16(u"Hi \u2192 \U0001F600 \u00e9"));
    static_cast<QPushButton*>(w->control("Command1"))->click();
    EXPECT_EQ(w->preview()->toolTip(),
              QString::fromUtf16(u"Will not reach the room as typed: \u2192 \U0001F600"));
    EXPECT_TRUE(w->markupBox()->text().contains(QString::fromUtf16(u"\U0001F600")));
    w->messageBox()->setText("plain");
    static_cast<QPushButton*>(w->control("Command1"))->click();
    EXPECT_EQ(w->preview()->toolTip(), "");
}

// A key shows the value below the slider's group, as a dragged thumb's tip does.
TEST(ColourPickers, AKeyShowsTheSlidersValue) {
    Opened w(Form2Layout());
    w->slider(1, 0)->setFocus();
    QTest::keyClick(w->slider(1, 0), Qt::Key_Right);
    QTest::keyClick(w->slider(1, 0), Qt::Key_Right);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Middle colour, red: 2");
    QToolTip::hideText();
}

}  // namespace
}  // namespace quarnel::qt
