#pragma once

#include <string>
#include <string_view>

namespace quarnel::winapi {

/// The UTF-16 text as the Windows API takes it, without copying.
inline const wchar_t* WideChars(std::u16string_view text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<const wchar_t*>(text.data());
}

/// A copy of UTF-16 text, or of ASCII text, as a wide string.
inline std::wstring Wide(std::u16string_view text) {
    return std::wstring(WideChars(text), text.size());
}
inline std::wstring Wide(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

}  // namespace quarnel::winapi
