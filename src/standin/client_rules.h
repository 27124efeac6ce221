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

/// Caption of an Instant Message window.
inline constexpr std::string_view kImCaption = "Send Instant Message";
/// One child of an Instant Message window.
struct ImPart {
    std::string_view className;
    std::string_view caption;
    bool text;  ///< the text box the message is typed into
    bool send;  ///< the icon that sends
};
/// An Instant Message window's children in the order the client adds them: the text box,
/// then nine icons, the ninth the send icon. As the client may, it adds them one by one
/// after the window, a step apart, so that a sender can come upon a window without its
/// send icon.
inline constexpr std::array<ImPart, 10> kImParts{{
    {"RICHCNTL", "", true, false},
    {"_AOL_Icon", "", false, false},
    {"_AOL_Icon", "", false, false},
    {"_AOL_Icon", "", false, false},
    {"_AOL_Icon", "", false, false},
    {"_AOL_Icon", "", false, false},
    {"_AOL_Icon", "", false, false},
    {"_AOL_Icon", "", false, false},
    {"_AOL_Icon", "", false, false},
    {"_AOL_Icon", "Send", false, true},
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
