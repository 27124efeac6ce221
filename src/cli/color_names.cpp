/*
 * Finds the colour of a CSS colour name, whatever its case, and suggests close names for a
 * misspelt one, both from a single table fixed at compile time. The table keeps each colour red
 * first, as CSS writes it, while packed colours have red in the low byte, so a lookup converts its
 * hit with RgbToPacked on the way out. A caller asks FindColorName first and turns to
 * NearestColorNames only when that gives nothing, as ParseColorArgument does for a single word.
 * Nothing here changes at run time, so there is no set-up and no order of calls to keep.
 */
#include "cli/color_names.h"

#include <algorithm>
#include <array>

#include "cli/nearest_names.h"

namespace quarnel::cli {

namespace {

// The CSS colour names, in alphabetical order.
constexpr std::array kColorNames = {
    ColorName{"aliceblue", 0xF0F8FF},
    ColorName{"antiquewhite", 0xFAEBD7},
    ColorName{"aqua", 0x00FFFF},
    ColorName{"aquamarine", 0x7FFFD4},
    ColorName{"azure", 0xF0FFFF},
    ColorName{"beige", 0xF5F5DC},
    ColorName{"bisque", 0xFFE4C4},
    ColorName{"black", 0x000000},
    ColorName{"blanchedalmond", 0xFFEBCD},
    ColorName{"blue", 0x0000FF},
    ColorName{"blueviolet", 0x8A2BE2},
    ColorName{"brown", 0xA52A2A},
    ColorName{"burlywood", 0xDEB887},
    ColorName{"cadetblue", 0x5F9EA0},
    ColorName{"chartreuse", 0x7FFF00},
    ColorName{"chocolate", 0xD2691E},
    ColorName{"coral", 0xFF7F50},
    ColorName{"cornflowerblue", 0x6495ED},
    ColorName{"cornsilk", 0xFFF8DC},
    ColorName{"crimson", 0xDC143C},
    ColorName{"cyan", 0x00FFFF},
    ColorName{"darkblue", 0x00008B},
    ColorName{"darkcyan", 0x008B8B},
    ColorName{"darkgoldenrod", 0xB8860B},
    ColorName{"darkgray", 0xA9A9A9},
    ColorName{"darkgreen", 0x006400},
    ColorName{"darkgrey", 0xA9A9A9},
    ColorName{"darkkhaki", 0xBDB76B},
    ColorName{"darkmagenta", 0x8B008B},
    ColorName{"darkolivegreen", 0x556B2F},
    ColorName{"darkorange", 0xFF8C00},
    ColorName{"darkorchid", 0x9932CC},
    ColorName{"darkred", 0x8B0000},
    ColorName{"darksalmon", 0xE9967A},
    ColorName{"darkseagreen", 0x8FBC8F},
    ColorName{"darkslateblue", 0x483D8B},
    ColorName{"darkslategray", 0x2F4F4F},
    ColorName{"darkslategrey", 0x2F4F4F},
    ColorName{"darkturquoise", 0x00CED1},
    ColorName{"darkviolet", 0x9400D3},
    ColorName{"deeppink", 0xFF1493},
    ColorName{"deepskyblue", 0x00BFFF},
    ColorName{"dimgray", 0x696969},
    ColorName{"dimgrey", 0x696969},
    ColorName{"dodgerblue", 0x1E90FF},
    ColorName{"firebrick", 0xB22222},
    ColorName{"floralwhite", 0xFFFAF0},
    ColorName{"forestgreen", 0x228B22},
    ColorName{"fuchsia", 0xFF00FF},
    ColorName{"gainsboro", 0xDCDCDC},
    ColorName{"ghostwhite", 0xF8F8FF},
    ColorName{"gold", 0xFFD700},
    ColorName{"goldenrod", 0xDAA520},
    ColorName{"gray", 0x808080},
    ColorName{"green", 0x008000},
    ColorName{"greenyellow", 0xADFF2F},
    ColorName{"grey", 0x808080},
    ColorName{"honeydew", 0xF0FFF0},
    ColorName{"hotpink", 0xFF69B4},
    ColorName{"indianred", 0xCD5C5C},
    ColorName{"indigo", 0x4B0082},
    ColorName{"ivory", 0xFFFFF0},
    ColorName{"khaki", 0xF0E68C},
    ColorName{"lavender", 0xE6E6FA},
    ColorName{"lavenderblush", 0xFFF0F5},
    ColorName{"lawngreen", 0x7CFC00},
    ColorName{"lemonchiffon", 0xFFFACD},
    ColorName{"lightblue", 0xADD8E6},
    ColorName{"lightcoral", 0xF08080},
    ColorName{"lightcyan", 0xE0FFFF},
    ColorName{"lightgoldenrodyellow", 0xFAFAD2},
    ColorName{"lightgray", 0xD3D3D3},
    ColorName{"lightgreen", 0x90EE90},
    ColorName{"lightgrey", 0xD3D3D3},
    ColorName{"lightpink", 0xFFB6C1},
    ColorName{"lightsalmon", 0xFFA07A},
    ColorName{"lightseagreen", 0x20B2AA},
    ColorName{"lightskyblue", 0x87CEFA},
    ColorName{"lightslategray", 0x778899},
    ColorName{"lightslategrey", 0x778899},
    ColorName{"lightsteelblue", 0xB0C4DE},
    ColorName{"lightyellow", 0xFFFFE0},
    ColorName{"lime", 0x00FF00},
    ColorName{"limegreen", 0x32CD32},
    ColorName{"linen", 0xFAF0E6},
    ColorName{"magenta", 0xFF00FF},
    ColorName{"maroon", 0x800000},
    ColorName{"mediumaquamarine", 0x66CDAA},
    ColorName{"mediumblue", 0x0000CD},
    ColorName{"mediumorchid", 0xBA55D3},
    ColorName{"mediumpurple", 0x9370DB},
    ColorName{"mediumseagreen", 0x3CB371},
    ColorName{"mediumslateblue", 0x7B68EE},
    ColorName{"mediumspringgreen", 0x00FA9A},
    ColorName{"mediumturquoise", 0x48D1CC},
    ColorName{"mediumvioletred", 0xC71585},
    ColorName{"midnightblue", 0x191970},
    ColorName{"mintcream", 0xF5FFFA},
    ColorName{"mistyrose", 0xFFE4E1},
    ColorName{"moccasin", 0xFFE4B5},
    ColorName{"navajowhite", 0xFFDEAD},
    ColorName{"navy", 0x000080},
    ColorName{"oldlace", 0xFDF5E6},
    ColorName{"olive", 0x808000},
    ColorName{"olivedrab", 0x6B8E23},
    ColorName{"orange", 0xFFA500},
    ColorName{"orangered", 0xFF4500},
    ColorName{"orchid", 0xDA70D6},
    ColorName{"palegoldenrod", 0xEEE8AA},
    ColorName{"palegreen", 0x98FB98},
    ColorName{"paleturquoise", 0xAFEEEE},
    ColorName{"palevioletred", 0xDB7093},
    ColorName{"papayawhip", 0xFFEFD5},
    ColorName{"peachpuff", 0xFFDAB9},
    ColorName{"peru", 0xCD853F},
    ColorName{"pink", 0xFFC0CB},
    ColorName{"plum", 0xDDA0DD},
    ColorName{"powderblue", 0xB0E0E6},
    ColorName{"purple", 0x800080},
    ColorName{"rebeccapurple", 0x663399},
    ColorName{"red", 0xFF0000},
    ColorName{"rosybrown", 0xBC8F8F},
    ColorName{"royalblue", 0x4169E1},
    ColorName{"saddlebrown", 0x8B4513},
    ColorName{"salmon", 0xFA8072},
    ColorName{"sandybrown", 0xF4A460},
    ColorName{"seagreen", 0x2E8B57},
    ColorName{"seashell", 0xFFF5EE},
    ColorName{"sienna", 0xA0522D},
    ColorName{"silver", 0xC0C0C0},
    ColorName{"skyblue", 0x87CEEB},
    ColorName{"slateblue", 0x6A5ACD},
    ColorName{"slategray", 0x708090},
    ColorName{"slategrey", 0x708090},
    ColorName{"snow", 0xFFFAFA},
    ColorName{"springgreen", 0x00FF7F},
    ColorName{"steelblue", 0x4682B4},
    ColorName{"tan", 0xD2B48C},
    ColorName{"teal", 0x008080},
    ColorName{"thistle", 0xD8BFD8},
    ColorName{"tomato", 0xFF6347},
    ColorName{"turquoise", 0x40E0D0},
    ColorName{"violet", 0xEE82EE},
    ColorName{"wheat", 0xF5DEB3},
    ColorName{"white", 0xFFFFFF},
    ColorName{"whitesmoke", 0xF5F5F5},
    ColorName{"yellow", 0xFFFF00},
    ColorName{"yellowgreen", 0x9ACD32},
};

// The names without their colours, which is the form NearestNames searches. They are taken from
// the table at compile time, so a name added there is also offered as a suggestion.
constexpr auto kNames = NamesOf(kColorNames);

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run. Its values are
// red first and must go through RgbToPacked before they serve as packed colours.
std::span<const ColorName> ColorNames() {
    return kColorNames;
}

// The whole name has to match: "darkre" or "dark red" finds nothing. Spaces around the name are
// not trimmed here; ParseColorArgument has removed them before it asks.
std::optional<engine::PackedColor> FindColorName(std::string_view name) {
    // A plain scan that does not rely on the alphabetical order, so an entry out of place would
    // still be found. Pairs such as gray and grey, or aqua and cyan, are separate entries with
    // equal values.
    const auto found =
        std::find_if(kColorNames.begin(), kColorNames.end(),
                     [&](const ColorName& c) { return EqualIgnoringCase(c.name, name); });
    // An unknown name is an ordinary result, not an error: the caller words the message and adds
    // the suggestions.
    if (found == kColorNames.end()) {
        return std::nullopt;
    }
    // The conversion matters for any colour whose red and blue differ: navy, 0x000080 in the
    // table, leaves here as 0x800000.
    return RgbToPacked(found->rgb);
}

std::vector<std::string_view> NearestColorNames(std::string_view text) {
    // The 3 is the limit the header promises, and it keeps the "did you mean" sentence short.
    return NearestNames(text, kNames, 3);
}

// Swaps the red and blue bytes and leaves green in place. Anything above the low 24 bits is
// dropped. Since it is a plain swap, applying it to its own result gives the written form back.
engine::PackedColor RgbToPacked(std::uint32_t rgb) {
    // The shift binds tighter than the mask, so the first term is red moved down to the low byte.
    // For orange, 0xFFA500, the three terms are 0xFF, 0xA500 and 0, which join to 0x00A5FF. The
    // masks keep the terms from overlapping.
    return static_cast<engine::PackedColor>((rgb >> 16 & 0xFFu) | (rgb & 0xFF00u) |
                                            (rgb & 0xFFu) << 16);
}

}  // namespace quarnel::cli
