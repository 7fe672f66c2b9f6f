// Encoding transformers for tests and tools.
#include "terminal/emulation/testing/fake_encodings.h"

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/utf8.h"
#include "platform/text.h"
#include "terminal/emulation/testing/receive_only_transformer.h"
#include "terminal/emulation/utf8_well_formed.h"

using platform::BYTE;

namespace {

// Two transformers turn received bytes into a character and its bytes in the display code page.
// PushByte takes a byte, GetChar and GetDisplayBytes can then be asked repeatedly without using it
// up, and ResetInput must clear it before the next character. A false from PushByte means that the
// byte was not taken. One transformer converts every byte on its own; the other gathers UTF-8
// sequences and can also convert a whole run at once. MakeTestTransformer picks between them.
class DisplayPageTransformer final : public ReceiveOnlyTransformer {
public:
    bool PushByte(BYTE byte) override {
        if (pending_) {
            return false;
        }
        byte_ = byte;
        pending_ = true;
        return true;
    }
    bool GetChar(char32_t& ch) override {
        if (!pending_) {
            return false;
        }
        // The byte's own value stands as the character if the conversion writes nothing.
        char16_t unit = byte_;
        const char source = static_cast<char>(byte_);
        platform::MultiByteToWideChar(TestDisplayCodePage(), 0, &source, 1, &unit, 1);
        ch = unit;
        return true;
    }
    bool GetDisplayBytes(char* bytes, int& count) override {
        if (!pending_) {
            return false;
        }
        bytes[0] = static_cast<char>(byte_);
        count = 1;
        return true;
    }
    void ResetInput() override { pending_ = false; }
    int GetPassThroughLimit() const override { return 0xFF; }

private:
    BYTE byte_ = 0;
    bool pending_ = false;
};

// Holds one character at a time: length_ bytes gathered out of need_, with length_ 0 when idle.
// The character is ready once length_ reaches need_.
class Utf8Transformer final : public ReceiveOnlyTransformer {
public:
    bool PushByte(BYTE byte) override {
        decoded_ = kNotDecoded;
        if (length_ == 0) {
            bytes_[0] = static_cast<char>(byte);
            length_ = 1;
            // The lead byte fixes the length: 0xE2 waits for three bytes. Bytes that cannot lead a
            // sequence, such as 0x80, 0xC1 or 0xF5, get 1, so they complete at once instead of
            // waiting for more.
            need_ = byte >= 0xC2 && byte <= 0xDF   ? 2
                    : byte >= 0xE0 && byte <= 0xEF ? 3
                    : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                   : 1;
            return true;
        }
        // A refusal leaves the gathered bytes in place, so the same byte is refused again until
        // ResetInput is called.
        if (length_ >= need_ || (byte & 0xC0) != 0x80) {
            // Complete already, or not a continuation: the partial character is dropped.
            return false;
        }
        bytes_[length_++] = static_cast<char>(byte);
        return true;
    }
    bool GetChar(char32_t& ch) override {
        if (length_ == 0 || length_ < need_) {
            return false;
        }
        if (decoded_ != kNotDecoded) {
            ch = decoded_;
            return true;
        }
        const Utf8Decoded decoded = DecodeUtf8Char(std::string_view(bytes_, length_));
        // A decode that does not use exactly the gathered bytes counts as malformed, and the whole
        // group becomes a single U+FFFD.
        if (decoded.bytesUsed != length_) {
            ch = 0xFFFD;
        } else if (decoded.unitCount == 2) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            ch = 0x10000 + ((decoded.units[0] - 0xD800) << 10) + (decoded.units[1] - 0xDC00);
        } else {
            ch = decoded.units[0];
        }
        decoded_ = ch;
        return true;
    }
    bool GetDisplayBytes(char* bytes, int& count) override {
        char32_t ch = 0;
        // Going through GetChar keeps both answers about the same character, including a
        // replacement character.
        if (!GetChar(ch)) {
            return false;
        }
        DisplayBytes(ch, bytes, count);
        return true;
    }
    void ResetInput() override {
        length_ = need_ = 0;
        decoded_ = kNotDecoded;
    }
    int GetPassThroughLimit() const override { return 0x7F; }
    bool DecodesUtf8() const override { return true; }

    // Well-formed characters decoded here; a control, a malformed or a partial character
    // ends the run and is left to PushByte, which decides what it becomes.
    std::size_t ConvertRun(const BYTE* bytes, std::size_t size, ConvertedChar* out,
                           std::size_t room) override {
        // Uses only the bytes passed in and leaves the gathered state alone, so a character begun
        // with PushByte must be completed or reset first.
        std::size_t converted = 0;
        std::size_t at = 0;
        while (converted < room && at < size) {
            const BYTE lead = bytes[at];
            // Printable ASCII is its own display byte, so it needs neither the decoder nor the
            // cache.
            if (lead >= 0x20 && lead < 0x7F) {
                ConvertedChar& character = out[converted++];
                character.ch = lead;
                character.bytes[0] = static_cast<char>(lead);
                character.count = 1;
                character.length = 1;
                ++at;
                continue;
            }
            char32_t ch = 0;
            const int length = WellFormedUtf8At(bytes + at, size - at, ch);
            // The run stops here instead of skipping, so the converted characters cover the start
            // of the input without a gap and their lengths add up to the bytes used.
            if (length == 0) {
                break;
            }
            ConvertedChar& character = out[converted++];
            character.ch = ch;
            int count = 1;
            DisplayBytes(ch, character.bytes, count);
            character.count = static_cast<std::uint8_t>(count);
            // length counts received bytes and count counts display bytes; the two can differ for
            // the same character.
            character.length = static_cast<std::uint8_t>(length);
            at += static_cast<std::size_t>(length);
        }
        return converted;
    }

private:
    // The bytes of a character in the display code page ('?' where it has none).
    void DisplayBytes(char32_t ch, char* bytes, int& count) {
        // The ASCII and '?' paths rely on this count. The caller's buffer needs room for two
        // bytes, as the other paths write both.
        count = 1;
        if (ch < 0x80) {
            bytes[0] = static_cast<char>(ch);
            return;
        }
        if (ch <= 0xFFFF) {
            // The high byte picks the page and the low byte the entry: U+20AC is entry 0xAC of
            // page 0x20.
            const CachePage* page = cache_[ch >> 8].get();
            const std::uint32_t cached = page != nullptr ? (*page)[ch & 0xFF] : 0;
            // Zero can mark an empty entry because a stored one has a count of 1 or 2 in its upper
            // half.
            if (cached != 0) {
                count = static_cast<int>(cached >> 16);
                bytes[0] = static_cast<char>(cached & 0xFF);
                bytes[1] = static_cast<char>((cached >> 8) & 0xFF);
                return;
            }
        }
        char16_t units[2];
        int unitCount = 1;
        if (ch > 0xFFFF) {
            units[0] = static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            units[1] = static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
            unitCount = 2;
        } else {
            units[0] = static_cast<char16_t>(ch);
        }
        char out[4] = {};
        const int written = platform::WideCharToMultiByte(
            TestDisplayCodePage(), 0, units, unitCount, out, sizeof out, nullptr, nullptr);
        // A failed conversion is not cached, so it is tried again the next time the character
        // appears.
        if (written < 1) {
            bytes[0] = '?';
            return;
        }
        // A cache entry has room for two bytes, so the count is held to that.
        count = written > 2 ? 2 : written;
        bytes[0] = out[0];
        bytes[1] = out[1];
        // The 256 pages reach only up to U+FFFF; a higher character would index past them and is
        // converted each time. Two bytes 0x81 0x40 are stored as 0x00024081.
        if (ch <= 0xFFFF) {
            std::unique_ptr<CachePage>& page = cache_[ch >> 8];
            if (page == nullptr) {
                page = std::make_unique<CachePage>();
            }
            (*page)[ch & 0xFF] =
                (static_cast<std::uint32_t>(count) << 16) |
                (static_cast<std::uint32_t>(static_cast<unsigned char>(out[1])) << 8) |
                static_cast<unsigned char>(out[0]);
        }
        return;
    }
    // The character of the complete bytes once decoded (the interpreter asks for it and
    // for its display bytes).
    static constexpr char32_t kNotDecoded = 0xFFFFFFFF;
    // PushByte and ResetInput both clear this, since it belongs to the bytes held at the time. The
    // mark lies above the last Unicode character, so no decoded value can equal it.
    char32_t decoded_ = kNotDecoded;
    char bytes_[4] = {};
    int length_ = 0;
    int need_ = 0;
    // The display bytes of the characters of the basic plane met so far: count << 16,
    // second byte << 8, first byte (0: not converted yet), in pages of 256 characters made
    // with the first character of each page, so that a session pays only for the pages of
    // the characters that it shows (a fresh session per fuzz input, for one).
    using CachePage = std::array<std::uint32_t, 256>;
    std::array<std::unique_ptr<CachePage>, 256> cache_;
};

}  // namespace

// The code page is expected to stay the same while a transformer lives, as its cached bytes do not
// record which page they came from.
platform::UINT TestDisplayCodePage() {
    return platform::CellCodePageOf(platform::GetACP());
}

// Case is ignored, and an unknown name leaves the caller's encoding unchanged.
bool ParseTestEncoding(std::string_view name, TestEncoding& encoding) {
    if (platform::CompareNoCase(name, "ANSI") == 0) {
        encoding = TestEncoding::Ansi;
        return true;
    }
    if (platform::CompareNoCase(name, "UTF-8") == 0 || platform::CompareNoCase(name, "UTF8") == 0) {
        encoding = TestEncoding::Utf8;
        return true;
    }
    return false;
}

std::unique_ptr<IEncodingTransformer> MakeTestTransformer(TestEncoding encoding) {
    if (encoding == TestEncoding::Utf8) {
        return std::make_unique<Utf8Transformer>();
    }
    return std::make_unique<DisplayPageTransformer>();
}
