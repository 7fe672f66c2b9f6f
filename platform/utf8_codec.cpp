// UTF-8 (code page 65001): our own codec, so that its handling of bad input is fixed.
//
// Decoding accepts only well-formed sequences (no overlong forms, no encoded surrogates,
// nothing above U+10FFFF); every byte that does not start one becomes U+FFFD, so the
// text after a bad byte is never swallowed. Encoding joins surrogate pairs into four-byte
// sequences and writes a lone surrogate as U+FFFD (EF BF BD).
#include "platform/code_page_codec.h"

namespace platform {
namespace {

// The length of the sequence that lead starts, and the range its second byte must lie
// in (which is what rules out overlong forms, surrogates and values above U+10FFFF).
struct SequenceShape {
    int length;  // 0: lead is not the first byte of a sequence
    BYTE secondFirst = 0x80;
    BYTE secondLast = 0xBF;
};

SequenceShape ShapeOf(BYTE lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4};
    }
    return {0};
}

// The code point of the well-formed sequence at bytes[index], or 0 when there is none
// there (a NUL is never part of a multi-byte sequence, so 0 is free to mean that).
char32_t SequenceAt(std::string_view bytes, std::size_t index, int& length) {
    auto byteAt = [&](std::size_t i) { return static_cast<BYTE>(bytes[i]); };
    const SequenceShape shape = ShapeOf(byteAt(index));
    length = shape.length;
    if (length == 0 || bytes.size() - index < static_cast<std::size_t>(length)) {
        return 0;
    }
    const BYTE second = byteAt(index + 1);
    if (second < shape.secondFirst || second > shape.secondLast) {
        return 0;
    }
    char32_t c = byteAt(index) & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const BYTE next = byteAt(index + i);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

void PutUtf8(char32_t c, EncodeOutput& out) {
    auto put = [&](char32_t byte) { out.Put(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

class Utf8 final : public CodePageCodec {
public:
    void Decode(std::string_view bytes, DecodeOutput& out) const override {
        std::size_t index = 0;
        while (index < bytes.size()) {
            const BYTE lead = static_cast<BYTE>(bytes[index]);
            if (lead < 0x80) {
                out.Put(lead);
                ++index;
                continue;
            }
            int length = 0;
            const char32_t c = SequenceAt(bytes, index, length);
            if (c == 0) {
                out.PutInvalid();
                ++index;
            } else {
                out.PutCodePoint(c);
                index += length;
            }
        }
    }

    void Encode(std::u16string_view text, EncodeOutput& out) const override {
        std::size_t index = 0;
        while (index < text.size()) {
            const char32_t c = NextCodePoint(text, index);
            PutUtf8(IsSurrogate(c) ? kReplacementCharacter : c, out);
        }
    }

    bool AcceptsDefaultChar() const override { return false; }
};

}  // namespace

const CodePageCodec& Utf8Codec() {
    static const Utf8 codec;
    return codec;
}

}  // namespace platform
