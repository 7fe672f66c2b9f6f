// KOI8-R on the connection, one byte per character.
#include "terminal/session/encoding/koi8_transformer.h"

#include <array>
#include <string>

#include "platform/text.h"

using platform::BYTE;

namespace {

// Treats each received byte as one KOI8-R character, looked up in a table that is decoded once and
// shared. PushByte holds a single byte for GetChar and GetDisplayBytes, in fields inherited from
// UTF8Transformer. ConvertRun does the same lookup for many bytes without looking at the held one,
// so it is for use only when nothing is pending.
constexpr platform::UINT kKoi8CodePage = 20866;

const std::array<char32_t, 256>& Koi8Characters() {
    static const std::array<char32_t, 256> characters = DecodeEachByte(kKoi8CodePage);
    return characters;
}

}  // namespace

bool Koi8Transformer::PushByte(BYTE byte) {
    if (length_ != 0) {
        return false;
    }
    pending_[0] = byte;
    length_ = 1;
    need_ = 1;
    return true;
}

bool Koi8Transformer::GetChar(char32_t& ch) {
    if (length_ != 1) {
        return false;
    }
    ch = Koi8Characters()[pending_[0]];
    return true;
}

bool Koi8Transformer::GetDisplayBytes(char* bytes, int& count) {
    char32_t ch = 0;
    // The answer is also false when Find fails, although GetChar alone would succeed.
    return GetChar(ch) && display_.Find(ch, bytes, count);
}

std::size_t Koi8Transformer::ConvertRun(const BYTE* bytes, std::size_t size, ConvertedChar* out,
                                        std::size_t room) {
    const std::array<char32_t, 256>& characters = Koi8Characters();
    std::size_t converted = 0;
    while (converted < room && converted < size) {
        const BYTE byte = bytes[converted];
        // A control ends the run uncounted and is left for the caller to push by itself: 0xC1 0xD7
        // 0x1B gives 2.
        if (byte < 0x20 || byte == 0x7F) {
            break;
        }
        FillConverted(characters[byte], 1, out[converted]);
        ++converted;
    }
    return converted;
}

bool Koi8Transformer::PutText(std::u16string_view text) {
    // WideCharToMultiByte fails for a length of zero, so empty text has to be answered before it.
    if (text.empty()) {
        return true;
    }
    const int units = static_cast<int>(text.size());
    const int size = platform::WideCharToMultiByte(kKoi8CodePage, 0, text.data(), units, nullptr, 0,
                                                   nullptr, nullptr);
    if (size <= 0) {
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    platform::BOOL usedDefault = platform::FALSE;
    platform::WideCharToMultiByte(kKoi8CodePage, 0, text.data(), units, bytes.data(), size, nullptr,
                                  &usedDefault);
    // The bytes are appended even when some characters were replaced, so false here reports a loss
    // and not that the output was held back.
    output_ += bytes;
    return usedDefault == platform::FALSE;
}

std::unique_ptr<IEncodingTransformer> Koi8Transformer::Clone() const {
    return std::make_unique<Koi8Transformer>(*this);
}
