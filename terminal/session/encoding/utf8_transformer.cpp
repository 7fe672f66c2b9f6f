// UTF-8 on the connection: decoding one byte at a time or a run at a time (the two agree
// byte for byte), and encoding sent text.
#include "terminal/session/encoding/utf8_transformer.h"

#include "platform/text.h"

using platform::BYTE;

namespace {

// The length of the sequence that a byte starts; 1 for a byte that starts none (decoded
// as U+FFFD).
int Utf8SequenceLength(BYTE lead) {
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    // F4 can still lead past U+10FFFF, as F4 90 80 80 does; DecodeUtf8Sequence catches that by
    // value.
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

bool IsUtf8Continuation(BYTE byte) {
    return (byte & 0xC0) == 0x80;
}

// The character of a whole sequence of `length` bytes (Utf8SequenceLength of its first,
// then continuation bytes).
char32_t DecodeUtf8Sequence(const BYTE* bytes, int length) {
    if (length == 1) {
        return bytes[0] < 0x80 ? bytes[0] : 0xFFFD;
    }
    // The shift leaves the lead byte's payload bits. For E2 82 AC the mask is 0x0F, so value goes
    // 0x2, 0x82, 0x20AC.
    char32_t value = bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    // Indexed by length, to reject overlong forms: E0 80 AF decodes to 0x2F, below 0x800, and
    // becomes U+FFFD.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        return 0xFFFD;
    }
    return value;
}

bool IsControlOrDelete(BYTE byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

// passesAscii_ is computed from display_, so display_ has to be declared before it in the class.
UTF8Transformer::UTF8Transformer()
    : display_(platform::CellCodePageOf(platform::GetACP())),
      passesAscii_(KeepsPrintableAscii(display_.GetCodePage())) {}

// Changes only the display side; pending input and queued output stay. passesAscii_ must be
// refreshed together with display_.
bool UTF8Transformer::SetCodePage(platform::UINT codePage) {
    display_.SetCodePage(platform::CellCodePageOf(codePage));
    passesAscii_ = KeepsPrintableAscii(display_.GetCodePage());
    return true;
}

// A refusal leaves the pending bytes as they were. The caller has to call ResetInput and push the
// same byte again, or that byte is lost: after E2, a C3 is refused and then starts its own
// character.
bool UTF8Transformer::PushByte(BYTE byte) {
    if (length_ == 0) {
        pending_[0] = byte;
        length_ = 1;
        need_ = Utf8SequenceLength(byte);
        return true;
    }
    if (length_ >= need_ || !IsUtf8Continuation(byte)) {
        return false;
    }
    pending_[length_++] = byte;
    return true;
}

bool UTF8Transformer::GetChar(char32_t& ch) {
    // The test for zero matters after ResetInput, when need_ is 0 as well and the second
    // comparison alone would let an empty input through.
    if (length_ == 0 || length_ < need_) {
        return false;
    }
    ch = DecodeUtf8Sequence(pending_, length_);
    return true;
}

bool UTF8Transformer::GetDisplayBytes(char* bytes, int& count) {
    char32_t ch = 0;
    return GetChar(ch) && display_.Find(ch, bytes, count);
}

void UTF8Transformer::ResetInput() {
    length_ = 0;
    need_ = 0;
}

int UTF8Transformer::GetPassThroughLimit() const {
    return passesAscii_ ? 0x7F : -1;
}

// A count of 0 tells the caller that display_ found no bytes for the character; ch and length are
// still valid.
void UTF8Transformer::FillConverted(char32_t ch, int length, ConvertedChar& converted) {
    converted.ch = ch;
    int count = 0;
    if (!display_.Find(ch, converted.bytes, count)) {
        count = 0;
    }
    converted.count = static_cast<std::uint8_t>(count);
    converted.length = static_cast<std::uint8_t>(length);
}

// Converts as many whole characters as fit in room and returns their number; the bytes used are
// the sum of their length fields. It neither reads nor changes pending_, so a character already
// begun with PushByte must be finished or reset first.
std::size_t UTF8Transformer::ConvertRun(const BYTE* bytes, std::size_t size, ConvertedChar* out,
                                        std::size_t room) {
    std::size_t converted = 0;
    std::size_t at = 0;
    while (converted < room && at < size) {
        const BYTE lead = bytes[at];
        if (lead >= 0x20 && lead < 0x7F && passesAscii_) {
            ConvertedChar& character = out[converted++];
            character.ch = lead;
            character.bytes[0] = static_cast<char>(lead);
            character.bytes[1] = 0;
            character.count = 1;
            character.length = 1;
            ++at;
            continue;
        }
        // Controls and DEL end the run unconverted, so the caller must deal with them.
        if (IsControlOrDelete(lead)) {
            break;
        }
        const int length = Utf8SequenceLength(lead);
        // A sequence cut off by the end of the run is left unconverted, so that its bytes can go
        // through PushByte and wait for the rest.
        if (size - at < static_cast<std::size_t>(length)) {
            break;
        }
        bool whole = true;
        for (int i = 1; i < length && whole; ++i) {
            whole = IsUtf8Continuation(bytes[at + static_cast<std::size_t>(i)]);
        }
        if (!whole) {
            break;
        }
        FillConverted(DecodeUtf8Sequence(bytes + at, length), length, out[converted++]);
        at += static_cast<std::size_t>(length);
    }
    return converted;
}

bool UTF8Transformer::PutBytes(const char* bytes, std::size_t size) {
    if (size == 0) {
        return true;
    }
    // Goes by way of UTF-16: with display page 1252, byte 80 becomes U+20AC and is sent as E2 82
    // AC. Empty text here means that the conversion failed, which is why size 0 is answered
    // earlier.
    const std::u16string text =
        platform::ToUtf16(std::string_view(bytes, size), display_.GetCodePage());
    return !text.empty() && PutText(text);
}

bool UTF8Transformer::PutText(std::u16string_view text) {
    output_ += platform::FromUtf16(text, platform::CP_UTF8);
    return true;
}

// The copy takes pending input, display page and unsent output along.
std::unique_ptr<IEncodingTransformer> UTF8Transformer::Clone() const {
    return std::make_unique<UTF8Transformer>(*this);
}
