#pragma once

#include <QFont>
#include <QString>
#include <string_view>

#include "engine/drawing_surface.h"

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

/// `base` with the name, size and styles of `font`.
inline QFont ToQFont(const engine::Font& font, QFont base) {
    base.setFamily(ToQString(font.name));
    base.setPointSizeF(font.points);
    base.setBold(font.bold);
    base.setItalic(font.italic);
    base.setUnderline(font.underline);
    base.setStrikeOut(font.strikeThrough);
    return base;
}

}  // namespace quarnel::qt
