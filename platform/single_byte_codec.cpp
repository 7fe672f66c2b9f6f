// Code pages of one byte per character, as tables read once from iconv.
//
// Each byte is decoded by iconv once, when the page is first used; from then on a
// conversion is a table look-up in each direction. A byte that the page leaves undefined
// decodes to the code point of the same value and encodes back to that byte, so such bytes
// pass through a round trip unchanged.
#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/code_page_codec.h"
#include "platform/iconv_converter.h"

namespace platform {
namespace {

// NotSingleByte: the byte starts a longer character, or shifts into another character
// set (stateful pages); either way the page has more than one byte per character.
enum class ByteMeaning { Character, Undefined, NotSingleByte };

// What iconv makes of one byte on its own; flushing afterwards, since some converters hold
// a character back to see whether a combining mark follows.
ByteMeaning DecodeByteAlone(IconvConverter& converter, BYTE byte, char16_t& unit) {
    converter.Reset();
    char input = static_cast<char>(byte);
    char* in = &input;
    std::size_t inLeft = 1;
    char32_t decoded[4] = {};
    char* out = reinterpret_cast<char*>(decoded);
    std::size_t outLeft = sizeof decoded;
    if (iconv(converter.Get(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        return errno == EINVAL ? ByteMeaning::NotSingleByte : ByteMeaning::Undefined;
    }
    if (iconv(converter.Get(), nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        return ByteMeaning::Undefined;
    }
    const std::size_t count = (sizeof decoded - outLeft) / sizeof(char32_t);
    if (count == 0) {
        return ByteMeaning::NotSingleByte;
    }
    if (count != 1 || decoded[0] > 0xFFFF || IsSurrogate(decoded[0])) {
        return ByteMeaning::Undefined;
    }
    unit = static_cast<char16_t>(decoded[0]);
    return ByteMeaning::Character;
}

class SingleByte final : public CodePageCodec {
public:
    // decode[b] is the character of byte b; defined[b] says whether the page defines it.
    SingleByte(const std::array<char16_t, 256>& decode, const std::array<bool, 256>& defined)
        : decode_(decode) {
        // Defined bytes first, so that an undefined byte never takes the place of a
        // defined one whose character has the same value.
        for (bool definedPass : {true, false}) {
            for (int byte = 0; byte < 256; ++byte) {
                if (defined[byte] == definedPass) {
                    encode_.emplace_back(decode[byte], static_cast<BYTE>(byte));
                }
            }
        }
        std::stable_sort(encode_.begin(), encode_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        encode_.erase(std::unique(encode_.begin(), encode_.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      encode_.end());
    }

    void Decode(std::string_view bytes, DecodeOutput& out) const override {
        for (char byte : bytes) {
            out.Put(decode_[static_cast<BYTE>(byte)]);
        }
    }

    void Encode(std::u16string_view text, EncodeOutput& out) const override {
        std::size_t index = 0;
        while (index < text.size()) {
            const char32_t c = NextCodePoint(text, index);
            const auto found = std::lower_bound(encode_.begin(), encode_.end(), c,
                                                [](const std::pair<char16_t, BYTE>& entry,
                                                   char32_t value) { return entry.first < value; });
            if (found != encode_.end() && found->first == c) {
                out.Put(static_cast<char>(found->second));
            } else {
                out.PutDefault();
            }
        }
    }

private:
    std::array<char16_t, 256> decode_;
    // Character to byte, sorted by character.
    std::vector<std::pair<char16_t, BYTE>> encode_;
};

}  // namespace

std::unique_ptr<CodePageCodec> MakeSingleByteCodec(const char* iconvName) {
    IconvConverter converter(kIconvUtf32, iconvName);
    if (!converter.IsOpen()) {
        return nullptr;
    }
    std::array<char16_t, 256> decode{};
    std::array<bool, 256> defined{};
    for (int byte = 0; byte < 256; ++byte) {
        char16_t unit = 0;
        switch (DecodeByteAlone(converter, static_cast<BYTE>(byte), unit)) {
            case ByteMeaning::Character:
                decode[byte] = unit;
                defined[byte] = true;
                break;
            case ByteMeaning::Undefined:
                decode[byte] = static_cast<char16_t>(byte);
                break;
            case ByteMeaning::NotSingleByte:
                return nullptr;
        }
    }
    return std::make_unique<SingleByte>(decode, defined);
}

}  // namespace platform
