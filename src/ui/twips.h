#pragma once

namespace quarnel::ui {

/// Twips in one pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

/// Converts twips to whole pixels.
constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

}  // namespace quarnel::ui
