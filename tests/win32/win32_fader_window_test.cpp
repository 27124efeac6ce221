// The native fader windows, in-process under Wine: built from the tables, driven
// through their own messages.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "core/form_layouts.h"
#include "core/twips.h"
#include "engine/gradient.h"
#include "resource_ids.h"
#include "support/opened_fader_window.h"
#include "support/recording_actions.h"
#include "support/screenshot.h"
#include "automation/win32_window_operations.h"
#include "win32/fader_window.h"

namespace quarnel::win32 {
namespace {

using testing::Opened;

using winapi::GdiSurface;

using core::ControlKind;
using core::Form1Layout;
using core::Form2Layout;

// Opens real fader windows from the two layout tables, sends their controls the messages that a
// user's input causes, and reads back the form's values, the native controls and the pixels drawn.
// Opened ties the parts together: slide and click drive the controls, form holds the resulting
// values and markup, window holds the native side, and actions records what was asked of the
// program. A fade needs its message set before Command1 is clicked; markup, preview and markup box
// are read after it. Painting can lag behind a change, so tests that read a window's pixels make
// it paint first.
std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Makes room for the terminator, then shrinks to the count really copied, because the length
// Windows reports beforehand may be larger than the text. An empty window gives an empty string.
std::wstring Text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Starts at the control with the focus and follows the tab order until it returns there, noting
// layout names on the way. The first name is therefore the control focused at the call, and a
// broken ring ends at 40 names.
std::vector<std::string> TabChain(const Opened& w) {
    std::vector<std::string> names;
    HWND first = GetFocus();
    HWND at = first;
    do {
        for (const auto& c : w.form->layout().controls) {
            if (w(c.name) == at) {
                names.push_back(c.name);
            }
        }
        at = GetNextDlgTabItem(w.window->handle(), at, FALSE);
    } while (at != nullptr && at != first && names.size() < 40);
    return names;
}

TEST(FaderWindow, BothWindowsAreBuiltAsTabled) {
    // The tab lists begin with the control that has the focus when the window opens, so they check
    // the initial focus as well as the order.
    const struct {
        const core::FormLayout& layout;
        const wchar_t* title;
        std::vector<std::string> tabs;
    } cases[] = {
        {Form2Layout(),
         L"Quarnel Fader",
         {"red3", "green3", "blue3", "green2", "blue2", "red2", "Command1", "Text1", "red1",
          "green1", "blue1", "Text2", "Picture1", "Command2", "Command3", "Command4"}},
        {Form1Layout(),
         L"Quarnel IM Fader",
         {"Command1", "blue1", "green1", "red1", "red2", "blue2", "green2", "blue3", "green3",
          "red3", "Text1", "Text2", "Command2", "Command3", "Picture1", "Text3"}},
    };
    for (const auto& c : cases) {
        Opened w(c.layout);
        HWND window = w.window->handle();
        SCOPED_TRACE(c.layout.name);
        EXPECT_EQ(Text(window), c.title);
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        EXPECT_TRUE(style & WS_POPUP);
        // WS_CAPTION contains WS_BORDER, so this also rules out a window with only a thin border.
        EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME)) << "borderless, fixed size";
        RECT outer{};
        GetWindowRect(window, &outer);
        // The sizes are in twips, 1440 to the inch. At 96 dots per inch that makes 15 twips to a
        // pixel.
        EXPECT_EQ(outer.right - outer.left, c.layout.width / 15);
        EXPECT_EQ(outer.bottom - outer.top, c.layout.height / 15);
        for (const auto& control : c.layout.controls) {
            SCOPED_TRACE(control.name);
            HWND h = w(control.name);
            ASSERT_NE(h, nullptr);
            const std::wstring cls = ClassOf(h);
            switch (control.kind) {
                case ControlKind::Label:
                    // Windows may report its own class names in another case than they were asked
                    // for, so these are compared without case. The program's own classes are
                    // compared exactly.
                    EXPECT_EQ(_wcsicmp(cls.c_str(), L"Static"), 0);
                    break;
                case ControlKind::Slider:
                    EXPECT_EQ(_wcsicmp(cls.c_str(), L"ScrollBar"), 0);
                    break;
                case ControlKind::LineEdit:
                    EXPECT_EQ(_wcsicmp(cls.c_str(), L"Edit"), 0);
                    break;
                case ControlKind::MultiLineEdit:
                    EXPECT_EQ(cls, MarkupBox::kClassName);
                    break;
                case ControlKind::PushButton:
                    EXPECT_EQ(_wcsicmp(cls.c_str(), L"Button"), 0);
                    EXPECT_EQ(Text(h),
                              std::wstring(
                                  control.text,
                                  control.text + std::char_traits<char16_t>::length(control.text)));
                    break;
                case ControlKind::Picture:
                    EXPECT_EQ(cls, L"QuarnelPreview");
                    break;
            }
            RECT r{};
            GetWindowRect(h, &r);
            // Treats the rectangle as two points and moves both from screen to client coordinates,
            // the ones the layout uses.
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r.left, control.left / 15);
            EXPECT_EQ(r.top, control.top / 15);
            EXPECT_EQ(r.right - r.left, control.width / 15);
            EXPECT_EQ(r.bottom - r.top, control.height / 15);
        }
        EXPECT_EQ(TabChain(w), c.tabs);
    }
}

TEST(FaderWindow, TheScreenNameTakesSixteenCharactersAndTheMessageAnyNumber) {
    Opened w(Form1Layout());
    EXPECT_EQ(SendMessageW(w("Text1"), EM_GETLIMITTEXT, 0, 0), 16);
    EXPECT_GT(SendMessageW(w("Text2"), EM_GETLIMITTEXT, 0, 0), 1000000);
    SetWindowTextW(w("Text1"), L"Pal");
    SetWindowTextW(w("Text2"), L"typed");
    EXPECT_EQ(w.form->screenName(), u"Pal");
    EXPECT_EQ(w.form->message(), u"typed");
    // Ctrl+A selects all, as in text boxes everywhere.
    BYTE keys[256] = {};
    // A key message that is sent does not change the thread's key state, so Ctrl is marked as down
    // by hand; 0x80 is the bit for a held key. The current state is read first to leave the other
    // keys alone.
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(w("Text2"), WM_KEYDOWN, 'A', 0);
    // Let go again, or later key messages on this thread would still count as Ctrl combinations.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // Both start at values the checks reject, so a message that fills in nothing cannot pass. The
    // five characters of "typed" must give 0 and 5.
    DWORD from = 1;
    DWORD to = 0;
    SendMessageW(w("Text2"), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 5u);
}

TEST(FaderWindow, ASliderChangesItsSwatchOnceTheThumbIsLetGo) {
    Opened w(Form2Layout());
    w.slide("red1", SB_THUMBTRACK, 120);
    EXPECT_EQ(w.form->swatch(0), 0) << "a dragged thumb changes nothing yet";
    w.slide("red1", SB_THUMBPOSITION, 200);
    // Blue goes up by a line and then a page, and ends at 2, so a page is a single step here.
    // Green jumps to 255 and steps back to 254.
    w.slide("blue1", SB_LINERIGHT);
    w.slide("blue1", SB_PAGERIGHT);
    w.slide("green1", SB_RIGHT);
    w.slide("green1", SB_LINELEFT);
    EXPECT_EQ(GetScrollPos(w("red1"), SB_CTL), 200);
    // Red is in the lowest byte, green in the next and blue above it, the order a COLORREF uses.
    EXPECT_EQ(w.form->swatch(0), 200 + 256 * 254 + 65536 * 2);
    w.slide("green1", SB_LEFT);
    w.slide("green1", SB_LINELEFT);
    EXPECT_EQ(GetScrollPos(w("green1"), SB_CTL), 0) << "stops at 0";
    UpdateWindow(w.window->handle());
    // GetPixel reads what is on the screen, so the swatch has to be painted before its pixel is
    // taken.
    RedrawWindow(w("color1"), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(w("color1"));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(200, 0, 2)) << "the swatch shows it";
    ReleaseDC(w("color1"), dc);
}

// The preview's pixels between two x positions, as colours.
std::vector<COLORREF> Ink(const GdiSurface& s, int from, int to) {
    std::vector<COLORREF> found;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < s.size().cy; ++y) {
            const COLORREF c = GetPixel(s.dc(), x, y);
            // White counts as paper and is left out, so text drawn in pure white would not be
            // found.
            if (c != RGB(255, 255, 255)) {
                found.push_back(c);
            }
        }
    }
    return found;
}

// The colour of the tag before character `index` of plain markup, as the screen shows it.
COLORREF TagColour(const std::u16string& markup, std::size_t index) {
    // Each character takes 21 units: 13 for the opening up to the hash, 6 hexadecimal digits, the
    // closing bracket and the character itself. For index 3 the digits are units 76 to 81. Wavy
    // markup has other tags and does not fit this sum.
    const std::string text(markup.begin() + static_cast<std::ptrdiff_t>(index * 21 + 13),
                           markup.begin() + static_cast<std::ptrdiff_t>(index * 21 + 19));
    const unsigned long rgb = std::stoul(text, nullptr, 16);
    // The tag writes red first but a COLORREF keeps red lowest, so the parts are taken out and put
    // together again: C80000 gives 200, 0, 0.
    return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

TEST(GdiSurface, ACharacterBeyondSixteenBitsIsOneBoxWide) {
    GdiSurface s(200, 40, 96);
    engine::Font font;
    font.points = 12;
    s.setFont(font);
    // The hollow square is the measure: an emoji, two UTF-16 units, must take the room of one such
    // box, alone and between letters.
    const int box = s.textWidth(u"\u25A1");
    EXPECT_GT(box, 0);
    EXPECT_EQ(s.textWidth(u"\U0001F600"), box);
    EXPECT_EQ(s.textWidth(u"a\U0001F600b"), s.textWidth(u"a\u25A1b"));
    s.drawText(0, 0, u"\U0001F600");
    EXPECT_FALSE(Ink(s, 0, box).empty());
    EXPECT_TRUE(Ink(s, box, 200).empty()) << "one box, not two";
}

TEST(FaderWindow, FadeItFillsTheMarkupBoxWholeAndDrawsThePreview) {
    Opened w(Form2Layout());
    w.slide("red1", SB_THUMBPOSITION, 255);
    w.slide("blue3", SB_THUMBPOSITION, 255);
    SetWindowTextW(w("Text1"), L"WWWW");
    w.click("Command1");
    // The first and the last character, each in its tag's colour.
    const std::u16string& four = w.form->markup();
    const std::vector<COLORREF> first = Ink(w.window->preview(), 0, 12);
    const std::vector<COLORREF> last = Ink(w.window->preview(), 36, 60);
    // One pixel of the exact tag colour is enough, since smoothed edges may hold blends of it with
    // the paper.
    EXPECT_NE(std::count(first.begin(), first.end(), TagColour(four, 0)), 0);
    EXPECT_NE(std::count(last.begin(), last.end(), TagColour(four, 3)), 0);
    // Without this the two checks above could both be met by a preview drawn in one colour.
    EXPECT_NE(TagColour(four, 0), TagColour(four, 3));
    std::wstring message;
    // A space at each seventh place gives ordinary words; the rest are letters, so each character
    // can be told from its neighbours when the text is compared.
    for (int i = 0; message.size() < 32767; ++i) {
        message += i % 7 == 6 ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
    }
    SetWindowTextW(w("Text1"), message.c_str());
    w.click("Command1");
    UpdateWindow(w.window->handle());
    const std::u16string& markup = w.form->markup();
    // 32767 characters at 21 units each make 688107 units. A shorter markup would mean that
    // something was cut on the way.
    ASSERT_EQ(markup.size(), 32767u * 21);
    // More than 16383 lines for 32767 characters means fewer than two tagged characters a line on
    // average, which only wrapping can give.
    EXPECT_GT(w.window->markupBox().lineCount(), 32767u / 2) << "wrapped";
    const std::wstring shown = Text(w("Text2"));
    EXPECT_EQ(shown.size(), markup.size());
    // wchar_t and char16_t are distinct types of the same width on Windows, so the texts are
    // compared unit by unit.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), markup.begin())) << "whole, unchanged";
    const std::vector<COLORREF> ink = Ink(w.window->preview(), 0, 8);
    EXPECT_NE(std::count(ink.begin(), ink.end(), TagColour(markup, 0)), 0);
}

// The colours of a window's own pixels in a rectangle of its client area, as drawn now.
std::vector<COLORREF> WindowInk(HWND window, RECT r) {
    // Paints anything still pending first, so the pixels show the present state. Unlike Ink, this
    // keeps the background's pixels too, and callers compare them with the paper colour.
    UpdateWindow(window);
    std::vector<COLORREF> found;
    HDC dc = GetDC(window);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            found.push_back(GetPixel(dc, x, y));
        }
    }
    ReleaseDC(window, dc);
    return found;
}

// Fades a message into many lines of markup in the chat fader's markup box.
const MarkupBox& FadeALongMessage(Opened& w) {
    SetWindowTextW(w("Text1"), L"A message long enough to wrap into many lines of markup");
    w.click("Command1");
    // The box belongs to the window inside w, so the reference is good only while w lives.
    return w.window->markupBox();
}

TEST(FaderWindow, TheMarkupBoxShowsWholeLinesAndAScrollBarWithAThumb) {
    for (const int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(::testing::Message() << dpi << " dpi");
        Opened w(Form2Layout(), dpi);
        const MarkupBox& box = FadeALongMessage(w);
        HWND window = box.handle();
        EXPECT_EQ(box.visibleLines(), 2) << "as high as the table makes it";
        // At least five lines, with two shown, let the top line reach 3. The presses below go that
        // far, and with less text they would stop early at the end.
        ASSERT_GT(static_cast<int>(box.lineCount()), box.visibleLines() + 2);
        RECT inside{};
        GetClientRect(window, &inside);
        const RECT bar = box.barRect();
        // Keeps clear of the box's edge and of the scroll bar, so that what is found there is
        // text.
        const RECT text{2, 2, bar.left - 2, inside.bottom - 2};
        const std::vector<COLORREF> shown = WindowInk(window, text);
        const COLORREF paper = GetSysColor(COLOR_WINDOW);
        EXPECT_NE(std::count_if(shown.begin(), shown.end(), [&](COLORREF c) { return c != paper; }),
                  0);
        // A line cut in half leaves ink on the box's last row; a whole line of tags, none
        // (the row is in its descent).
        const std::vector<COLORREF> bottom =
            WindowInk(window, RECT{text.left, inside.bottom - 1, text.right, inside.bottom});
        EXPECT_EQ(std::count(bottom.begin(), bottom.end(), paper),
                  static_cast<std::ptrdiff_t>(bottom.size()))
            << "no half line at the bottom";
        const std::vector<COLORREF> barInk = WindowInk(window, bar);
        EXPECT_NE(std::count(barInk.begin(), barInk.end(), RGB(88, 88, 88)), 0) << "a thumb";

        // A press on the track below the thumb pages down; on the down arrow, one line.
        const core::SliderGeometry g = box.bar();
        const int x = (bar.left + bar.right) / 2;
        // Each press is followed by its release, so no held button or drag carries over into the
        // next step.
        const auto press = [&](int y) {
            SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        };
        press(bar.top + g.thumbLeft(0) + g.thumbWidth() + 1);
        EXPECT_EQ(box.topLine(), box.visibleLines());
        press(bar.bottom - 1);
        EXPECT_EQ(box.topLine(), box.visibleLines() + 1);
        press(bar.top);
        EXPECT_EQ(box.topLine(), box.visibleLines());
        // The thumb dragged to the bottom shows the last lines.
        const int grab = bar.top + g.thumbLeft(box.topLine()) + 1;
        // Pressed one pixel inside the thumb where it now stands, which makes this a drag and not
        // a page.
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, grab));
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, bar.bottom + 50));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, bar.bottom + 50));
        EXPECT_EQ(box.topLine(), static_cast<int>(box.lineCount()) - box.visibleLines());
    }
}

// The width of text in the box's own font, measured apart from the box.
int TextWidth(HWND box, std::u16string_view text) {
    HDC dc = GetDC(box);
    // Measures in the font the box itself reports, so the widths match its drawing at each scale.
    // The old font is selected again before the device context is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SIZE size{};
    // The length is passed because a view into the markup has no terminator of its own.
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()),
                          static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    return static_cast<int>(size.cx);
}

// Copies the text while the clipboard is open. The memory belongs to the clipboard, so it is
// unlocked and never freed here. A clipboard that cannot be opened, or holds no text, gives an
// empty string.
std::u16string ClipboardText() {
    std::u16string text;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const char16_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return text;
}

// Sets Shift in this thread's key state, where code handling a sent key message finds it. It stays
// set until called with false, so calls come in pairs.
void HoldShift(bool held) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST(FaderWindow, ADragAcrossTheMarkupBoxsLinesCopiesExactlyThatPart) {
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(::testing::Message() << dpi << " dpi");
        Opened w(Form2Layout(), dpi);
        const MarkupBox& box = FadeALongMessage(w);
        HWND window = box.handle();
        const std::u16string& markup = box.text();
        const std::u16string_view first = box.model().lineText(0);
        const std::u16string_view second = box.model().lineText(1);
        // From after the third character of the first line to after the fourth of the
        // second, each point on the boundary between two characters.
        const int row = box.lineHeight();
        // A character boundary is the margin plus the width of the text before it, so the press
        // falls exactly between the third and fourth characters.
        const int fromX = MarkupBox::kMargin + TextWidth(window, first.substr(0, 3));
        const int toX = MarkupBox::kMargin + TextWidth(window, second.substr(0, 4));
        // The middle of the first row, and below it the middle of the second, so rounding cannot
        // put the point on another line.
        const int fromY = MarkupBox::kTopMargin + row / 2;
        const int toY = MarkupBox::kTopMargin + row + row / 2;
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, fromY));
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(toX, toY));
        SendMessageW(window, WM_COPY, 0, 0);
        // The rest of the first line and four characters of the second. For a first line of 20
        // units that is 17 + 4 = 21 units, taken straight from the markup, so a break added or a
        // character lost at the wrap would show.
        const std::u16string expected = markup.substr(3, first.size() - 3 + 4);
        EXPECT_EQ(ClipboardText(), expected);
        // Shift with the arrow keys moves the end of the selection.
        HoldShift(true);
        SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
        SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
        HoldShift(false);
        SendMessageW(window, WM_COPY, 0, 0);
        // Two presses of the arrow add two characters at the moving end, while the start stays at
        // the third.
        EXPECT_EQ(ClipboardText(), markup.substr(3, expected.size() + 2));
        // A press elsewhere ends the selection; nothing is then copied over the clipboard.
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, fromY));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(fromX, fromY));
        SendMessageW(window, WM_COPY, 0, 0);
        EXPECT_EQ(ClipboardText(), markup.substr(3, expected.size() + 2));
    }
}

// The pixels of a bitmap, top row first, as 0x00RRGGBB.
std::vector<std::uint32_t> PixelsOf(HDC dc, HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for the top row first; otherwise rows would come bottom up. At 32
    // bits a row needs no padding, so pixel x of row y is at y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

TEST(FaderWindow, TheBackgroundPictureIsDrawnUnscaledAndCutByTheWindow) {
    for (const core::FormLayout* layout : {&Form2Layout(), &Form1Layout()}) {
        SCOPED_TRACE(layout->name);
        Opened w(*layout);
        RECT inside{};
        GetClientRect(w.window->handle(), &inside);
        const int width = inside.right;
        const int height = inside.bottom;
        ASSERT_EQ(width, 288);
        // The picture is 288 by 216, so the chat window, one row shorter, cuts off its last row,
        // while the IM window shows it whole.
        ASSERT_EQ(height, layout == &Form2Layout() ? 215 : 216);
        // The window's background as it paints it, and the picture itself.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP shot = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = SelectObject(dc, shot);
        // Has the window paint its background into a bitmap of ours, so no child control and no
        // other window covers any of it.
        SendMessageW(w.window->handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // GetDIBits needs a bitmap that is not selected into a device context, so the shot is
        // taken out before it is read.
        SelectObject(dc, old);
        const std::vector<std::uint32_t> drawn = PixelsOf(dc, shot, width, height);
        auto* picture = static_cast<HBITMAP>(LoadImageW(
            GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_BACKGROUND), IMAGE_BITMAP, 0, 0, 0));
        ASSERT_NE(picture, nullptr);
        const std::vector<std::uint32_t> original = PixelsOf(dc, picture, 288, 216);
        DeleteObject(picture);
        DeleteObject(shot);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // One index serves both arrays because both rows are 288 pixels wide; the shorter
                // window just ends a row sooner.
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                // The top byte of a 32-bit pixel carries no colour and may differ, so it is masked
                // off.
                differing += (drawn[i] & 0xFFFFFF) != (original[i] & 0xFFFFFF);
            }
        }
        EXPECT_EQ(differing, 0) << "of " << width * height << " pixels";
    }
}

// The text a tooltip shows for a control, as it asks the window for it.
std::wstring TipOf(const Opened& w, HWND control) {
    // Zeroed, so a tool without text reads as an empty string. The size sent with the message must
    // match this buffer.
    wchar_t text[128] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = w.window->handle();
    // A tool is found by its owner window and id together, and for hover tips the id is the
    // control's own handle.
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageW(w.window->tips(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST(FaderWindow, TipsNameEachSlidersValueAndEachSwatchsColour) {
    Opened w(Form2Layout());
    w.slide("blue3", SB_THUMBPOSITION, 128);
    EXPECT_EQ(TipOf(w, w("blue3")), L"End colour, blue: 128");
    EXPECT_EQ(TipOf(w, w("red1")), L"Start colour, red: 0");
    // Blue 128 is 80 in hexadecimal, written last, as in the markup.
    EXPECT_EQ(TipOf(w, w("Color3")), L"#000080");
}

// The text of the tip of its own that follows a dragged thumb (or shows a key's value).
std::wstring TrackedTip(const Opened& w) {
    wchar_t text[128] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = w.window->handle();
    // The tracked tip is a single tool with the fixed id 1, whichever slider it speaks for, so its
    // text has to name the slider.
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(w.window->dragTip(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// A dragged thumb's tip is a tooltip window of its own, and no hover tip shows meanwhile: it
// names the value under the thumb while the slider keeps its value until the release, and
// then the slider's tip names the new one.
TEST(FaderWindow, ADraggedThumbsTipNamesTheValueUnderTheThumb) {
    Opened w(Form2Layout());
    // A start at 10 makes the kept value differ both from the untouched 0 and from the 200 under
    // the thumb.
    w.slide("red1", SB_THUMBPOSITION, 10);
    w.slide("red1", SB_THUMBTRACK, 200);
    ASSERT_NE(w.window->dragTip(), w.window->tips());
    EXPECT_EQ(TrackedTip(w), L"Start colour, red: 200");
    EXPECT_TRUE(IsWindowVisible(w.window->dragTip()));
    EXPECT_EQ(GetScrollPos(w("red1"), SB_CTL), 10);
    EXPECT_EQ(TipOf(w, w("red1")), L"") << "no hover tip while a thumb is dragged";
    w.slide("red1", SB_THUMBPOSITION, 200);
    // The end of the scroll, sent after the final position, hides the tracked tip and brings the
    // hover tip back.
    w.slide("red1", SB_ENDSCROLL);
    EXPECT_FALSE(IsWindowVisible(w.window->dragTip()));
    EXPECT_EQ(TipOf(w, w("red1")), L"Start colour, red: 200");
}

// A held arrow steps the value on a timer: no hover tip shows meanwhile (it would keep the
// value it showed first), and once it is let go the tip names the value reached.
TEST(FaderWindow, NoHoverTipShowsWhileAnArrowIsHeld) {
    Opened w(Form2Layout());
    HWND red = w("red1");
    RECT r{};
    GetClientRect(red, &r);
    // Two pixels in from the right edge and halfway down, which is on the arrow.
    const LPARAM rightArrow = MAKELPARAM(r.right - 2, r.bottom / 2);
    POINT pointer{r.right - 2, r.bottom / 2};  // a held arrow steps while the pointer is on it
    ClientToScreen(red, &pointer);
    SetCursorPos(pointer.x, pointer.y);
    SendMessageW(red, WM_LBUTTONDOWN, MK_LBUTTON, rightArrow);
    // The press has returned with the mouse still captured, so the hold goes on without a loop of
    // its own, and the test can send the repeat and the release itself.
    ASSERT_EQ(GetCapture(), red);
    EXPECT_EQ(GetScrollPos(red, SB_CTL), 1);
    EXPECT_EQ(TipOf(w, red), L"") << "held";
    // Sent by hand and not waited for, so exactly one repeat happens and the value goes from 1 to
    // 2.
    SendMessageW(red, WM_TIMER, 1, 0);  // the repeat
    EXPECT_EQ(GetScrollPos(red, SB_CTL), 2);
    EXPECT_EQ(TipOf(w, red), L"") << "still held";
    SendMessageW(red, WM_LBUTTONUP, 0, rightArrow);
    EXPECT_NE(GetCapture(), red);
    EXPECT_EQ(TipOf(w, red), L"Start colour, red: 2") << "let go";
}

TEST(FaderWindow, EnterInTheMessageBoxFadesAndNeverSends) {
    for (const core::FormLayout* layout : {&Form2Layout(), &Form1Layout()}) {
        Opened w(*layout);
        HWND message = w(layout == &Form2Layout() ? "Text1" : "Text2");
        SetWindowTextW(message, L"abc");
        SetFocus(message);
        // As the dialog manager delivers a key: asked whether the box wants it, then sent.
        MSG key{message, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        // A dialog would otherwise take Enter for its default button. By claiming the key the box
        // gets it as a character, which is what starts the fade.
        EXPECT_TRUE(
            SendMessageW(message, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&key)) &
            DLGC_WANTALLKEYS);
        SendMessageW(message, WM_CHAR, VK_RETURN, 0);
        // Three characters with a tag of 20 units each make 63.
        EXPECT_EQ(w.window->markupBox().text().size(), 3 * 20 + 3) << layout->name;
        EXPECT_TRUE(w.actions.chat.empty() && w.actions.ims.empty()) << layout->name;
    }
}

// The buttons that wear the default frame.
std::vector<std::string> Framed(const Opened& w) {
    std::vector<std::string> names;
    for (const auto& c : w.form->layout().controls) {
        // Button types are numbers in one field and not separate bits, so the field is masked out
        // and compared whole.
        if (c.kind == ControlKind::PushButton &&
            (GetWindowLongW(w(c.name), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            names.emplace_back(c.name);
        }
    }
    return names;
}

TEST(FaderWindow, AfterAClickTheKeyboardIsOnTheButtonUsedAndOnlyItIsFramed) {
    // Another program's window: the client's, made active while the send drives it.
    HWND client = CreateWindowExW(0, L"STATIC", L"client", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(client, nullptr);
    // Each way of losing the activation or the focus is tried with each button below, in a fresh
    // window: twelve runs.
    const struct {
        const char* what;
        std::function<void()> duringSend;
    } cases[] = {
        {"the window active throughout", [] {}},
        {"another window made active", [&] { SetForegroundWindow(client); }},
        {"the focus taken to nothing", [] { SetFocus(nullptr); }},
    };
    const struct {
        const core::FormLayout* layout;
        const char* button;
        const char* before;  // where the keyboard was before the click
    } buttons[] = {
        {&Form2Layout(), "Command3", "Text1"},     // Send 2 Chat
        {&Form2Layout(), "Command1", "red1"},      // Fade It
        {&Form1Layout(), "Command3", "Command1"},  // Send 2 IM
        {&Form1Layout(), "Command2", "Text2"},     // Fade It Wavy
    };
    for (const auto& b : buttons) {
        for (const auto& c : cases) {
            const std::string what = std::string(b.layout->name) + " " + b.button + ", " + c.what;
            Opened w(*b.layout);
            HWND button = w(b.button);
            SetForegroundWindow(w.window->handle());
            SetFocus(w(b.before));
            w.pump.processEvents();
            // A precondition: if the window never became active, the checks after the click would
            // say nothing about getting back.
            ASSERT_EQ(GetForegroundWindow(), w.window->handle()) << what;
            // As a mouse press gives the button the keyboard before its click.
            SetFocus(button);
            // Runs while the click is still being handled. The pump inside it lets the loss of
            // activation or focus take full effect before the send goes on.
            w.actions.duringSend = [&] {
                c.duringSend();
                w.pump.processEvents();
            };
            w.click(b.button);
            // Lets anything posted during the click be handled before the end state is judged.
            w.pump.processEvents();
            EXPECT_EQ(GetForegroundWindow(), w.window->handle()) << what;
            EXPECT_EQ(GetFocus(), button) << what;
            EXPECT_EQ(Framed(w), std::vector<std::string>{b.button}) << what;
        }
    }
    DestroyWindow(client);
}

TEST(FaderWindow, TheDefaultFrameFollowsTheKeyboard) {
    Opened w(Form1Layout());
    EXPECT_EQ(Framed(w), std::vector<std::string>{"Command1"}) << "at the start";
    // Tab from button to button as the dialog manager moves it.
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // Twenty steps bound the walk, so a broken tab order fails at the check below and does not
    // hang.
    for (int i = 0; i < 20 && GetFocus() != w("Command2"); ++i) {
        // The focus has moved since the last step, and the message must name the control that has
        // it now.
        tab.hwnd = GetFocus();
        IsDialogMessageW(w.window->handle(), &tab);
        if (GetFocus() == w("red1")) {
            // The frame goes away on a control that is not a button; it does not fall back to a
            // default one.
            EXPECT_TRUE(Framed(w).empty()) << "on a slider";
        }
    }
    ASSERT_EQ(GetFocus(), w("Command2"));
    EXPECT_EQ(Framed(w), std::vector<std::string>{"Command2"}) << "tabbed onto Fade It Wavy";
    SetFocus(w("Text1"));
    EXPECT_TRUE(Framed(w).empty()) << "the screen name's box has the keyboard";
    SetFocus(w("Command3"));
    EXPECT_EQ(Framed(w), std::vector<std::string>{"Command3"});
    // Enter presses the framed button, as the dialog manager delivers it.
    MSG enter{w("Command3"), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    // Given to the dialog manager and not to the button, because it is the manager that turns
    // Enter into a press.
    IsDialogMessageW(w.window->handle(), &enter);
    w.pump.processEvents();
    EXPECT_EQ(w.actions.ims.size(), 1u) << "Enter on Send 2 IM";
}

TEST(FaderWindow, FocusIsAlwaysShown) {
    Opened w(Form1Layout());
    for (const auto& c : w.form->layout().controls) {
        // Windows can hide focus marks until the keyboard is used. Each window keeps that state
        // for itself, so each control is asked.
        const auto state = SendMessageW(w(c.name), WM_QUERYUISTATE, 0, 0);
        EXPECT_EQ(state & UISF_HIDEFOCUS, 0) << c.name;
    }
}

TEST(FaderWindow, CaptionsAndAScreenNameFitTheirBoxesAt96And192Dpi) {
    for (const int dpi : {96, 192}) {
        for (const core::FormLayout* layout : {&Form2Layout(), &Form1Layout()}) {
            Opened w(*layout, dpi);
            HDC dc = GetDC(w.window->handle());
            // Measures with the font the control itself reports and puts the old one back, so the
            // device context can serve the next control.
            const auto widthOf = [dc](HWND control, const std::wstring& text) {
                HGDIOBJ old = SelectObject(
                    dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
                SIZE size{};
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
                SelectObject(dc, old);
                return size.cx;
            };
            for (const auto& c : layout->controls) {
                if (c.kind != ControlKind::PushButton) {
                    continue;
                }
                HWND button = w(c.name);
                RECT inside{};
                GetClientRect(button, &inside);
                // The button's edges and the focus rectangle inside them, both sides.
                const int room = inside.right - 2 * GetSystemMetrics(SM_CXEDGE) - 4;
                // For a button 80 pixels wide and edges of 2, the caption has 80 - 4 - 4 = 72
                // pixels.
                EXPECT_LE(widthOf(button, Text(button)), room) << c.name << " at " << dpi;
            }
            if (layout == &Form1Layout()) {
                HWND box = w("Text1");
                RECT inside{};
                GetClientRect(box, &inside);
                // The left margin is in the low word and the right in the high word; the text has
                // what lies between them.
                const auto margins = SendMessageW(box, EM_GETMARGINS, 0, 0);
                const int room = inside.right - LOWORD(margins) - HIWORD(margins);
                // The sample is sixteen characters long, the most the box accepts.
                EXPECT_LE(widthOf(box, L"Wendy Markowitz7"), room) << "screen name at " << dpi;
            }
            ReleaseDC(w.window->handle(), dc);
        }
    }
}

TEST(FaderWindow, TheWindowSystemsCloseGoesTheCloseMarksWay) {
    Opened w(Form1Layout());
    SendMessageW(w.window->handle(), WM_CLOSE, 0, 0);
    const int label = FaderWindow::ControlId(Form1Layout(), "Label2");
    // The message a label sends its parent when it is clicked, built by hand from the label's id
    // and handle.
    SendMessageW(w.window->handle(), WM_COMMAND, MAKEWPARAM(label, STN_CLICKED),
                 reinterpret_cast<LPARAM>(w("Label2")));
    // One for each way. By default WM_CLOSE would destroy the window, so its survival shows that
    // the request was only passed on.
    EXPECT_EQ(w.actions.closes, 2);
    EXPECT_TRUE(IsWindow(w.window->handle())) << "the close sequence decides";
}

}  // namespace
}  // namespace quarnel::win32

namespace quarnel::win32 {
namespace {

using testing::Opened;

// Gives screen coordinates, which is what a wheel message carries, unlike the client coordinates
// of the other mouse messages.
POINT CentreOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// As the system sends it: to the control with the keyboard, the pointer where it is.
void Wheel(HWND focus, int delta, POINT at) {
    // The turn travels in the high word as a signed 16-bit number, so a negative one survives the
    // packing.
    SendMessageW(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(at.x, at.y));
}

TEST(FaderWindow, TheWheelMovesTheSliderOrScrollsTheMarkupUnderThePointer) {
    Opened w(Form2Layout());
    HWND message = w("Text1");
    // 402 characters, enough markup to scroll by several notches.
    SetWindowTextW(message, std::wstring(400, L'x').append(L" y").c_str());
    w.click("Command1");
    SetFocus(message);
    // Towards the user, a step up each notch; away, down; a fine wheel's turns add up.
    Wheel(message, -120, CentreOf(w("green2")));
    // Two notches in one message count as two steps: 1 and then 2 more make 3.
    Wheel(message, -240, CentreOf(w("green2")));
    EXPECT_EQ(GetScrollPos(w("green2"), SB_CTL), 3);
    EXPECT_EQ(w.form->slider(1, 1), 3) << "the swatch follows";
    // Half a notch each time. Only the sum, 120, moves the slider, one step down from 3 to 2.
    Wheel(message, 60, CentreOf(w("green2")));
    Wheel(message, 60, CentreOf(w("green2")));
    EXPECT_EQ(w.form->slider(1, 1), 2);
    EXPECT_EQ(GetFocus(), message) << "the keyboard stays";

    const MarkupBox& box = w.window->markupBox();
    ASSERT_GT(static_cast<int>(box.lineCount()), 8);
    Wheel(message, -120, CentreOf(box.handle()));
    // One notch scrolls three lines, so a single notch back returns to the top.
    EXPECT_EQ(box.topLine(), 3);
    // Whoever has the keyboard: a slider, the box itself.
    SetFocus(w("red1"));
    Wheel(w("red1"), 120, CentreOf(box.handle()));
    EXPECT_EQ(box.topLine(), 0);
    // The slider with the keyboard stays at 0, since the pointer is over the box.
    EXPECT_EQ(w.form->slider(0, 0), 0);
    SetFocus(box.handle());
    Wheel(box.handle(), -120, CentreOf(w("blue1")));
    // The first index is the colour and the second its part, so 0 and 2 mean the start colour's
    // blue.
    EXPECT_EQ(w.form->slider(0, 2), 1);
    EXPECT_EQ(box.topLine(), 0);
    // Over a button or the background, nothing.
    Wheel(box.handle(), -120, CentreOf(w("Command2")));
    EXPECT_EQ(box.topLine(), 0);
}

// The preview draws what the room gets in the system's code page, and its tip names what
// will not arrive; the markup box keeps the markup.
TEST(FaderWindow, ThePreviewsTipNamesTheCharactersTheClientCannotTake) {
    Opened w(Form2Layout());
    w.actions.codePage = [](std::u16string_view text) {
        // Asks the real system for its conversion, so the result depends on a code page that has
        // the accented e but neither of the other two characters.
        automation::Win32WindowOperations system;
        return system.asTheClientGetsIt(text);
    };
    SetWindowTextW(w("Text1"), L"Hi \u2192 \u4E2D \u00E9");
    w.click("Command1");
    EXPECT_EQ(TipOf(w, w("Picture1")), L"Will not reach the room as typed: \u2192 \u4E2D");
    EXPECT_NE(w.window->markupBox().text().find(u"\u2192"), std::u16string::npos);
    SetWindowTextW(w("Text1"), L"caf\u00E9");
    // A second fade with nothing lost has to clear the tip, or the old warning would stay.
    w.click("Command1");
    EXPECT_EQ(TipOf(w, w("Picture1")), L"");
}

// A key shows the value beside the slider until the keyboard leaves it.
TEST(FaderWindow, AKeyOnASliderShowsItsValueBesideIt) {
    Opened w(Form1Layout());
    HWND red = w("red2");
    SetFocus(red);
    SendMessageW(red, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(red, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_TRUE(IsWindowVisible(w.window->dragTip()));
    EXPECT_EQ(TrackedTip(w), L"Middle colour, red: 2");
    RECT tip{};
    RECT slider{};
    GetWindowRect(w.window->dragTip(), &tip);
    GetWindowRect(red, &slider);
    RECT window{};
    // The tip must lie wholly outside the window, because inside it would cover a neighbouring
    // control.
    GetWindowRect(w.window->handle(), &window);
    RECT over{};
    EXPECT_FALSE(IntersectRect(&over, &tip, &window)) << "over none of the window's controls";
    EXPECT_LE(tip.left - slider.left, 4);
    // The same tip is updated in place, without the focus having to leave and return.
    SendMessageW(red, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(TrackedTip(w), L"Middle colour, red: 255");
    SetFocus(w("Text2"));
    EXPECT_FALSE(IsWindowVisible(w.window->dragTip()));
}

// Alt+Space gives the window's menu: Minimise runs the mark's sequence, Close the mark's.
TEST(FaderWindow, TheWindowMenuMinimisesAndClosesAsTheMarksDo) {
    Opened w(Form1Layout());
    // FALSE asks for the window's own menu, not for a reset to the standard one.
    HMENU menu = GetSystemMenu(w.window->handle(), FALSE);
    ASSERT_NE(menu, nullptr);
    // GetMenuState answers with all bits set when the item does not exist, so unequal means
    // present and, below, equal means absent.
    EXPECT_NE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), 0xFFFFFFFFu) << "no frame to size";
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), 0xFFFFFFFFu);
    SendMessageW(w.window->handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(w.window->handle()));
    SendMessageW(w.window->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Exactly one, so minimising did not count as a close.
    EXPECT_EQ(w.actions.closes, 1);
}

// A monitor of another scale: every control at its twips at the new dots per inch, in fonts
// of the new size, the markup box's bar and the preview's picture with them.
TEST(FaderWindow, ADpiChangeLaysEveryControlOutAgainFromItsTwips) {
    for (const core::FormLayout* layout : {&Form2Layout(), &Form1Layout()}) {
        SCOPED_TRACE(layout->name);
        Opened w(*layout);
        SetWindowTextW(w("Text1"), L"Hi");
        w.click("Command1");
        SetFocus(w("Text1"));
        if (layout == &Form2Layout()) {
            RECT outer{};
            GetWindowRect(w.window->handle(), &outer);
            RedrawWindow(w.window->handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            w.pump.processEvents();
            quarnel::testing::Shoot("win32-dpi-change-96", outer);
        }
        // The second change starts from 144, not 96, so a layout that scaled its present pixels
        // would carry rounding errors along and miss the expected places.
        for (const int dpi : {144, 120}) {
            SCOPED_TRACE(dpi);
            // Far too small on purpose: only the position may be taken from it, while the size has
            // to come from the layout.
            RECT suggested{50, 60, 50 + 10, 60 + 10};
            SendMessageW(w.window->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                         reinterpret_cast<LPARAM>(&suggested));
            EXPECT_EQ(w.window->dpi(), dpi);
            RECT outer{};
            GetWindowRect(w.window->handle(), &outer);
            EXPECT_EQ(outer.left, 50);
            EXPECT_EQ(outer.top, 60);
            EXPECT_EQ(outer.right - outer.left, core::TwipsToPixels(layout->width, dpi));
            EXPECT_EQ(outer.bottom - outer.top, core::TwipsToPixels(layout->height, dpi));
            for (const core::ControlLayout& c : layout->controls) {
                SCOPED_TRACE(c.name);
                HWND control = w(c.name);
                RECT r{};
                GetWindowRect(control, &r);
                MapWindowPoints(nullptr, w.window->handle(), reinterpret_cast<POINT*>(&r), 2);
                const core::PixelRect expected = core::ControlPixels(c, dpi);
                EXPECT_EQ(r.left, expected.left);
                EXPECT_EQ(r.top, expected.top);
                EXPECT_EQ(r.right - r.left, expected.width);
                EXPECT_EQ(r.bottom - r.top, expected.height);
                // The preview draws in the engine's fonts, sized with its picture.
                if (c.look.points > 0 && c.kind != ControlKind::Picture) {
                    LOGFONTW font{};
                    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                               sizeof font, &font);
                    // A negative height means the size of the characters without extra leading.
                    // There are 72 points to the inch, so 12 points at 144 dots per inch give -24.
                    EXPECT_EQ(font.lfHeight, -static_cast<LONG>(std::lround(c.look.points * dpi / 72)));
                }
            }
            const MarkupBox& box = w.window->markupBox();
            const RECT bar = box.barRect();
            // The bar is 17 pixels wide at 96 dots per inch. MulDiv rounds to the nearest, so it
            // is 26 at 144 and 21 at 120.
            EXPECT_EQ(bar.right - bar.left, MulDiv(17, dpi, 96));
            RECT strip{};
            GetClientRect(w("Picture1"), &strip);
            const SIZE picture = w.window->preview().size();
            // The picture must match the strip exactly, which means it was made anew at the new
            // size and is not the old one stretched or cut.
            EXPECT_EQ(picture.cx, strip.right);
            EXPECT_EQ(picture.cy, strip.bottom);
            EXPECT_EQ(GetFocus(), w("Text1")) << "the keyboard stays";
            if (layout == &Form2Layout()) {
                RedrawWindow(w.window->handle(), nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                w.pump.processEvents();
                quarnel::testing::Shoot(("win32-dpi-change-" + std::to_string(dpi)).c_str(), outer);
            }
        }
    }
}

}  // namespace
}  // namespace quarnel::win32
