#pragma once

// The chat client's rules as both stand-ins play them: the model inside the program and the
// Windows stand-in program. The automation keeps its own copies of the client's names on
// purpose: were they shared, a typo in one would be a typo in both and go unnoticed.

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quarnel::standin {

/// Window class of the notice dialog.
inline constexpr std::string_view kNoticeClass = "#32770";
/// Caption of the notice dialog.
inline constexpr std::string_view kNoticeCaption = "America Online";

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

}  // namespace quarnel::standin
