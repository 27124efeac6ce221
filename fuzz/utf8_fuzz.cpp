// Fuzzes the UTF-8 code on arbitrary bytes: checking and decoding agree on where the
// first bad byte is and how many characters there are, and so does the check of the bytes in
// pieces (cut where the input says); valid input comes back whole from encoding; and the
// streamed UTF-8 markup is byte for byte the in-memory markup encoded.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/byte_sink.h"
#include "engine/format_writer.h"
#include "engine/gradient.h"
#include "engine/text.h"
#include "engine/utf8.h"
#include "fuzz_check.h"

namespace {

class StringSink : public quarnel::engine::ByteSink {
  public:
    void write(std::string_view bytes) override {
        FUZZ_CHECK(!bytes.empty() && bytes.size() <= quarnel::engine::kOutputPiece);
        text += bytes;
    }
    std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) {
        return 0;
    }
    std::int32_t colors[2];
    std::memcpy(colors, data, sizeof colors);
    const bool wavy = (data[8] & 1) != 0;
    // Now and then the text is repeated past one piece of streamed output.
    const std::size_t length = size - 10;
    const std::size_t copies = data[9] == 0xFF && length > 0 ? 4000 / length + 1 : 1;
    std::string bytes;
    for (std::size_t i = 0; i < copies; ++i) {
        bytes.append(reinterpret_cast<const char*>(data + 10), size - 10);
    }

    const quarnel::engine::Utf8Check check = quarnel::engine::CheckUtf8(bytes);
    const quarnel::engine::Utf8Decoded decoded = quarnel::engine::DecodeUtf8(bytes);
    FUZZ_CHECK(check.errorOffset == decoded.errorOffset);
    // The same bytes in pieces of 1 to 8 bytes, the lengths taken from the colours' bits.
    quarnel::engine::Utf8Stream stream;
    std::uint64_t cuts = 0;
    std::memcpy(&cuts, data, sizeof cuts);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t piece = 1 + (cuts & 7u);
        cuts = cuts >> 3 | cuts << 61;
        stream.check(std::string_view(bytes).substr(at, piece));
        at += piece;
    }
    stream.finish();
    FUZZ_CHECK(stream.errorOffset() == check.errorOffset);
    FUZZ_CHECK(check.errorOffset || stream.characters() == check.characters);
    if (check.errorOffset) {
        FUZZ_CHECK(*check.errorOffset < bytes.size());
        return 0;
    }
    FUZZ_CHECK(check.characters == quarnel::engine::CharacterCount(decoded.text));
    FUZZ_CHECK(quarnel::engine::EncodeUtf8(decoded.text) == bytes);

    StringSink streamed;
    quarnel::engine::FadeUtf8(colors[0], colors[1], colors[0] ^ colors[1], bytes, check.characters,
                              wavy, streamed);
    const std::u16string markup = quarnel::engine::FadeThreeColors(
        colors[0], colors[1], colors[0] ^ colors[1], decoded.text, wavy);
    FUZZ_CHECK(streamed.text == quarnel::engine::EncodeUtf8(markup));
    return 0;
}
