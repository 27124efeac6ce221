#pragma once

#include <QString>
#include <string_view>

namespace quarnel::qt {

/// The 16-bit characters of a QString, without copying.
inline std::u16string_view View(const QString& text) {
    static_assert(sizeof(QChar) == sizeof(char16_t));
    return {reinterpret_cast<const char16_t*>(text.constData()),
            static_cast<std::size_t>(text.size())};
}

/// A QString of 16-bit characters.
inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

}  // namespace quarnel::qt
