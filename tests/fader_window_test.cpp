#include "ui/fader_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "ui/form_layouts.h"

namespace quarnel::ui {
namespace {

struct Opened {
    std::unique_ptr<FaderWindow> window;

    explicit Opened(const FormLayout& layout) : window(std::make_unique<FaderWindow>(layout)) {
        window->show();
        window->activateWindow();
        window->firstInTabOrder()->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    FaderWindow* operator->() const { return window.get(); }
};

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
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, "abcdefghijklmnop");
    EXPECT_EQ(box->text(), "abcdefghijklmnop");
    QTest::keyClicks(box, "q");
    EXPECT_EQ(box->text(), "abcdefghijklmnop");
}

TEST(ColourPickers, FullChannelsPackAsTheWindowSystemDoes) {
    const struct {
        int red, green, blue;
        fade::PackedColor packed;
    } cases[] = {
        {255, 0, 0, 255},
        {0, 255, 0, 65280},
        {0, 0, 255, 16711680},
        {255, 255, 255, 16777215},
    };
    for (const auto& c : cases) {
        Opened w(Form2Layout());
        w->slider(0, 0)->setValue(c.red);
        w->slider(0, 1)->setValue(c.green);
        w->slider(0, 2)->setValue(c.blue);
        EXPECT_EQ(w->swatch(0)->packedColor(), c.packed);
        EXPECT_EQ(w->swatch(1)->packedColor(), 0) << "other groups stay black";
        EXPECT_EQ(w->swatch(2)->packedColor(), 0);
    }
}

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

TEST(ColourPickers, ADraggedThumbChangesNothingUntilReleased) {
    Opened w(Form2Layout());
    QScrollBar* green2 = w->slider(1, 1);
    w->slider(1, 0)->setValue(10);
    const fade::PackedColor before = w->swatch(1)->packedColor();
    const QPoint thumb = SubControl(green2, QStyle::SC_ScrollBarSlider).center();
    const QRect groove = SubControl(green2, QStyle::SC_ScrollBarGroove);
    QTest::mousePress(green2, Qt::LeftButton, {}, thumb);
    QMouseEvent move(QEvent::MouseMove, QPointF(groove.right() - 3, thumb.y()),
                     green2->mapToGlobal(QPointF(groove.right() - 3, thumb.y())), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(green2, &move);
    EXPECT_GT(green2->sliderPosition(), 150) << "the thumb follows the mouse";
    EXPECT_EQ(green2->value(), 0);
    EXPECT_EQ(w->swatch(1)->packedColor(), before);
    QTest::mouseRelease(green2, Qt::LeftButton, {}, QPoint(groove.right() - 3, thumb.y()));
    EXPECT_EQ(green2->value(), green2->sliderPosition());
    EXPECT_EQ(w->swatch(1)->packedColor(), 10 + 256 * green2->value());
}

TEST(ColourPickers, TrackClicksAndKeysStepByOneWithinTheRange) {
    Opened w(Form2Layout());
    QScrollBar* red1 = w->slider(0, 0);
    const QPoint right = SubControl(red1, QStyle::SC_ScrollBarAddPage).center();
    QTest::mouseClick(red1, Qt::LeftButton, {}, right);
    EXPECT_EQ(red1->value(), 1);
    EXPECT_EQ(w->swatch(0)->packedColor(), 1);
    const QPoint left = SubControl(red1, QStyle::SC_ScrollBarSubPage).center();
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

TEST(FadeButtons, FadeTheImFadersOwnMessage) {
    Opened w(Form1Layout());
    w->screenNameBox()->setText("not faded");
    w->messageBox()->setText("ab");
    w->slider(2, 2)->setValue(255);
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command2")), Qt::LeftButton);
    EXPECT_EQ(w->markupBox()->text(), "<Font Color=#000000><sup>a<Font Color=#0000FF></sup>b");
}

// Rows that hold dark pixels in the preview between two x positions.
std::pair<int, int> InkRows(const QImage& image, int from, int to) {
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
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    const int advance = QFontMetrics(font).horizontalAdvance(QLatin1Char('H'));
    std::vector<int> bottoms;
    for (int i = 0; i < 5; ++i) {
        bottoms.push_back(InkRows(image, 2 + i * advance + 1, 2 + (i + 1) * advance - 1).second);
    }
    ASSERT_GT(bottoms[1], 0);
    EXPECT_EQ(bottoms[0], bottoms[1] - 1) << "raised";
    EXPECT_EQ(bottoms[2], bottoms[1] + 1) << "lowered";
    EXPECT_EQ(bottoms[3], bottoms[1]);
    EXPECT_EQ(bottoms[4], bottoms[1] - 1);
}

TEST(FadeButtons, AnEmptyMessageEmptiesBoxAndStrip) {
    Opened w(Form2Layout());
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command1")), Qt::LeftButton);
    ASSERT_NE(InkRows(w->preview()->image(), 0, 60).second, -1);
    w->messageBox()->clear();
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command1")), Qt::LeftButton);
    EXPECT_EQ(w->markupBox()->text(), "");
    EXPECT_EQ(InkRows(w->preview()->image(), 0, w->preview()->image().width()).second, -1);
}

TEST(FaderWindow, OnlyBareBackgroundStartsADrag) {
    Opened w(Form2Layout());
    QSignalSpy pressed(w.window.get(), &FaderWindow::backgroundPressed);
    for (const char* name :
         {"Label1", "color1", "Picture1", "Text2", "Label6", "red1", "Text1", "Command1"}) {
        for (const QPoint at : {QPoint(0, 0), QPoint(3, 3)}) {
            QTest::mousePress(w->control(name), Qt::LeftButton, {}, at);
            QTest::mouseRelease(w->control(name), Qt::LeftButton, {}, at);
            EXPECT_EQ(pressed.count(), 0) << name;
        }
    }
    QTest::mousePress(w.window.get(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(w.window.get(), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
}

TEST(FaderWindow, MarksAndButtonsReportTheirClicks) {
    Opened w(Form2Layout());
    QSignalSpy close(w.window.get(), &FaderWindow::closeRequested);
    QSignalSpy minimize(w.window.get(), &FaderWindow::minimizeRequested);
    QSignalSpy chat(w.window.get(), &FaderWindow::sendChatRequested);
    QTest::mouseClick(w->control("Label6"), Qt::LeftButton);
    QTest::mouseClick(w->control("Label5"), Qt::LeftButton);
    QTest::mouseClick(static_cast<QPushButton*>(w->control("Command3")), Qt::LeftButton);
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(minimize.count(), 1);
    ASSERT_EQ(chat.count(), 1);
    EXPECT_EQ(chat.at(0).at(0).toString(), "") << "an empty box sends an empty line";
}

}  // namespace
}  // namespace quarnel::ui
