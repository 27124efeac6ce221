#pragma once

// The chat client's rules as both stand-ins play them: the model inside the program and the
// Windows stand-in program. The automation keeps its own copies of the client's names on
// purpose: were they shared, a typo in one would be a typo in both and go unnoticed.

#include <array>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::standin {

/// Window class of the notice dialog.
inline constexpr std::string_view kNoticeClass = "#32770";
/// Caption of the notice dialog.
inline constexpr std::string_view kNoticeCaption = "America Online";
/// What the notice says.
inline constexpr std::string_view kNoticeText = "The screen name is not signed on.";

/// What a window of the client's is, as both stand-ins build it: the model gives each its
/// role, the Windows stand-in its control number and its procedure.
enum class Part {
    Toolbar,      ///< the toolbar, and the boxes within it that hold the keyword box
    Keyword,      ///< the keyword box, where links are typed
    Mdi,          ///< the area of the rooms and the Instant Message windows
    RoomLog,      ///< a room's lines
    RoomInput,    ///< the box a room's line is typed into
    People,       ///< the room's list of people
    RoomSend,     ///< the icon that sends a room's line
    PeopleCount,  ///< "People Here: 1"
    ImText,       ///< the text box an Instant Message is typed into
    ImIcon,       ///< one of an Instant Message window's icons
    ImSend,       ///< the icon that sends it
};

/// One child window of the client's: its class, caption and part, and its depth below the
/// window its table is for (0: a child of that window; 1: of the last part before it at
/// depth 0; and so on).
struct ClientPart {
    std::string_view className;
    std::string_view caption;
    Part part;
    int depth = 0;
};

/// The client's main window, and the windows it holds: the toolbar with the keyword box
/// three deep within it, and the MDI area.
inline constexpr std::string_view kMainClass = "AOL Frame25";
inline constexpr std::string_view kMainCaption = "America  Online";
inline constexpr std::array<ClientPart, 5> kMainParts{{
    {"AOL Toolbar", "", Part::Toolbar, 0},
    {"_AOL_Toolbar", "", Part::Toolbar, 1},
    {"_AOL_Combobox", "", Part::Toolbar, 2},
    {"Edit", "", Part::Keyword, 3},
    {"MDIClient", "", Part::Mdi, 0},
}};

/// The class of a room or an Instant Message window, children of the MDI area.
inline constexpr std::string_view kChildClass = "AOL Child";
/// A room's caption, before its number.
inline constexpr std::string_view kRoomCaption = "Town Square - Lobby ";
/// A room's children.
inline constexpr std::array<ClientPart, 5> kRoomParts{{
    {"RICHCNTL", "", Part::RoomLog},
    {"RICHCNTL", "", Part::RoomInput},
    {"_AOL_Listbox", "", Part::People},
    {"_AOL_Icon", "Send", Part::RoomSend},
    {"_AOL_Static", "People Here: 1", Part::PeopleCount},
}};

/// Caption of an Instant Message window.
inline constexpr std::string_view kImCaption = "Send Instant Message";
/// An Instant Message window's children in the order the client adds them: the text box,
/// then nine icons, the ninth the send icon. As the client may, it adds them one by one
/// after the window, a step apart, so that a sender can come upon a window without its
/// send icon.
inline constexpr std::array<ClientPart, 10> kImParts{{
    {"RICHCNTL", "", Part::ImText},
    {"_AOL_Icon", "", Part::ImIcon},
    {"_AOL_Icon", "", Part::ImIcon},
    {"_AOL_Icon", "", Part::ImIcon},
    {"_AOL_Icon", "", Part::ImIcon},
    {"_AOL_Icon", "", Part::ImIcon},
    {"_AOL_Icon", "", Part::ImIcon},
    {"_AOL_Icon", "", Part::ImIcon},
    {"_AOL_Icon", "", Part::ImIcon},
    {"_AOL_Icon", "Send", Part::ImSend},
}};
/// The time between two of those children.
inline constexpr std::chrono::milliseconds kImBuildStep{15};

/// A screen name as the service compares it: lower case, without spaces.
std::string ScreenNameKey(std::string_view name);

/// Whether a screen name is among `offline` (compared as the service compares them).
bool IsOffline(std::string_view screenName, const std::set<std::string>& offline);

/// The screen name an Instant Message link typed into the keyword box is for: the text
/// less surrounding spaces must start with "aol://9293:" (in any case); nothing otherwise.
std::optional<std::string> ImLinkScreenName(std::string_view typed);

/// What a sent Instant Message meets: delivery, or the notice for a screen name that is
/// empty or offline.
enum class Delivery { Delivered, Notice };

/// How an Instant Message to `screenName` ends.
Delivery DeliveryTo(std::string_view screenName, const std::set<std::string>& offline);

/// The transcript's line for an Instant Message that ended so: its kind ("im" or
/// "notice") and fields, from the screen name and text in UTF-8.
struct TranscriptLine {
    std::string kind;
    std::vector<std::string> fields;
};
TranscriptLine DeliveryLine(Delivery delivery, std::string screenName, std::string text);

}  // namespace quarnel::standin
