#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "standin/chat_lines.h"
#include "standin/client_rules.h"
#include "standin/standin_settings.h"
#include "standin/transcript.h"
#include "win32_standin/client_window.h"
#include "winapi/subclass.h"

namespace quarnel::win32_standin {

// The child windows' numbers, as the client's windows have them.
constexpr int kToolbarId = 1;
constexpr int kKeywordId = 4;
constexpr int kSentImsId = 5;
constexpr int kRoomLogId = 101;
constexpr int kRoomInputId = 102;
constexpr int kPeopleId = 103;
constexpr int kRoomSendId = 104;
constexpr int kPeopleCountId = 105;
constexpr int kImTextId = 201;
constexpr int kFirstIconId = 301;
constexpr int kSendIconId = 309;
constexpr int kOpenRoomCommand = 100;

/// A line of a room or of the IM log: who wrote it (empty for the client's own notes) and
/// what, as the client's windows hold text.
struct Said {
    std::string speaker;
    std::string text;
};

/// The stand-in client: its windows' state and what it does when they are sent messages
/// (open a room or an Instant Message window, deliver, show a notice), and the transcript
/// of it all. It owns the objects of its windows (`ClientWindow`), each of which knows it.
/// The main window's property that counts the Send Instant Message windows opened.
inline constexpr const wchar_t* kImsOpenedProperty = L"QuarnelImWindowsOpened";

class StandinApp {
  public:
    explicit StandinApp(standin::StandinSettings settings);
    StandinApp(const StandinApp&) = delete;
    StandinApp& operator=(const StandinApp&) = delete;

    /// Makes the frame, the toolbar with its keyword box, the MDI area, the IM log and the
    /// first rooms, and shows them; false if the system refused the frame.
    bool createWindows();

    const standin::StandinSettings& settings() const { return settings_; }
    HWND mdi() const { return mdi_; }
    /// Pixels at 96 dots per inch, at the screen's.
    int scaled(int pixels) const;
    /// The font of the labels and icons.
    HFONT font() const { return font_; }

    /// A window's text: a text box's as kept here, another's as the system keeps it.
    std::string text(HWND window) const;
    /// What a text box holds; a room's lines each end in a line break, as in the client.
    std::string boxText(HWND box) const;
    /// The text a text box holds, to change.
    std::string& texts(HWND box) { return texts_[box]; }
    /// The newest of `lines` that can show in `box`, as the painter takes them: a line
    /// takes a row at least, and older ones are not converted.
    std::vector<standin::ChatLine> shown(HWND box, const std::vector<Said>& lines) const;
    const std::vector<Said>& roomLines(HWND room) { return roomLines_[room]; }
    const std::vector<Said>& sentIms() const { return sentIms_; }
    /// The addressee of an Instant Message window, or null for another window.
    const std::string* screenName(HWND im) const;
    /// Whether an icon is held down by the mouse.
    bool& pressed(HWND icon) { return pressed_[icon]; }

    /// Runs `action` after `delay`, from the message loop.
    void later(std::chrono::milliseconds delay, std::function<void()> action);
    /// Runs the action of a timer that went off.
    void timerFired(UINT_PTR id);
    /// Places a room's or an Instant Message window's children for its size.
    void layOut(HWND child);
    /// Places the frame's toolbar, MDI area and IM log for its client area's size.
    void layOutFrame(HWND frame, int width, int height);
    void openRoom();
    /// Opens the Instant Message window that a keyword typed into the keyword box links to.
    void openLink(const std::string& typed);
    /// The send icon of an Instant Message window was clicked.
    void sendIm(HWND im);
    /// Sends the line of a room's input box.
    void sendRoomLine(HWND input);
    /// A window is going: what was kept for it goes too.
    void forget(HWND window);
    /// A window has gone: its object goes too.
    void release(HWND window);

  private:
    void record(std::string kind, std::vector<std::string> fields);
    // The main window's toolbar with the keyword box, and the MDI area.
    void makeMainParts();
    // A window of `kind` and its object.
    HWND make(ClientWindow::Kind kind, HWND parent, const char* className, int id,
              const char* text = "");
    // A window of one of the client's tables.
    HWND child(HWND parent, const standin::ClientPart& part, int id);
    HWND mdiChild(const char* caption);
    // Enter in the keyword box opens what it holds; a typed character goes at the end.
    LRESULT keyword(const winapi::Subclass& box, UINT msg, WPARAM wParam, LPARAM lParam);
    void openIm(const std::string& screenName);
    void showNotice();
    void deliver(HWND im, const std::string& text);
    void addRoomLine(HWND room, Said line);

    standin::StandinSettings settings_;
    standin::Transcript transcript_;
    std::uint64_t started_;
    HINSTANCE instance_;
    int dpi_ = 96;
    HFONT font_;
    HWND main_ = nullptr;
    HWND mdi_ = nullptr;
    std::map<HWND, std::unique_ptr<ClientWindow>> windows_;
    std::unique_ptr<winapi::Subclass> keyword_;
    std::map<HWND, std::string> screenNames_;
    std::uintptr_t imsOpened_ = 0;
    std::map<UINT_PTR, std::function<void()>> timers_;
    UINT_PTR nextTimer_ = 1;
    std::map<HWND, bool> pressed_;
    // The text of each text box and the lines of each room, kept here rather than as
    // window text: the window system keeps a window's text in one piece, and under Wine a
    // text of a megabyte or more kills the program that sets it.
    std::map<HWND, std::string> texts_;
    std::map<HWND, std::vector<Said>> roomLines_;
    std::vector<Said> sentIms_;
    int roomsOpened_ = 0;
};

}  // namespace quarnel::win32_standin
