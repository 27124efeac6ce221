// Fuzzes the gradient: any colours, any 16-bit text, plain and wavy.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fade/gradient.h"
#include "fade/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 13) {
        return 0;
    }
    std::int32_t colors[3];
    std::memcpy(colors, data, sizeof(colors));
    const bool wavy = (data[12] & 1) != 0;
    data += 13;
    size -= 13;
    std::u16string message(size / 2, u'\0');
    std::memcpy(message.data(), data, message.size() * sizeof(char16_t));

    const std::u16string markup =
        quarnel::fade::FadeThreeColors(colors[0], colors[1], colors[2], message, wavy);

    // Every character has its tag; the text comes through whole and in order.
    const std::size_t n = quarnel::fade::CharacterCount(message);
    std::size_t tags = 0;
    std::u16string copied;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup.compare(i, 13, u"<Font Color=#") != 0) {
            std::abort();
        }
        i += 20;
        ++tags;
        if (wavy) {
            i = markup.find(u'>', i) + 1;
        }
        const std::size_t units = quarnel::fade::CharacterUnits(markup, i);
        copied.append(markup, i, units);
        i += units;
    }
    if (tags != n || copied != message) {
        std::abort();
    }
    return 0;
}
