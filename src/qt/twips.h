#pragma once

namespace quarnel::qt {

/// Twips in one pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

/// Converts twips to whole pixels.
constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

}  // namespace quarnel::qt
