// The session's own code page on the connection.
#include "terminal/session/encoding/default_transformer.h"

#include <string>

#include "platform/text.h"
#include "terminal/session/encoding/code_page_characters.h"

using platform::BYTE;

namespace {

// Splits received bytes into characters of one code page and converts sent bytes and text for the
// connection. SetCodePage rebuilds the decoding state: for UTF-8 it creates an inner reader that
// the input calls are handed to, otherwise bytes gather in pending_ under a table of lead bytes. A
// caller pushes bytes until GetChar succeeds, then calls ResetInput before the next character.
constexpr BYTE kLowestSecondByte = 0x40;

}  // namespace

DefaultTransformer::DefaultTransformer() {
    SetCodePage(platform::GetACP());
}

bool DefaultTransformer::SetCodePage(platform::UINT codePage) {
    codePage_ = codePage;
    length_ = 0;
    if (codePage == platform::CP_UTF8) {
        // emplace replaces any earlier reader, so a sequence it had half received is dropped, just
        // as length_ = 0 drops this class's own.
        utf8_.emplace();
        utf8_->SetCodePage(codePage);
    } else {
        utf8_.reset();
    }
    doubleByte_ = false;
    for (int byte = 0; byte < 256; ++byte) {
        const bool lead = platform::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte));
        leadBytes_[static_cast<std::size_t>(byte)] = lead;
        doubleByte_ = doubleByte_ || lead;
    }
    byteCharacters_ = DecodeEachByte(codePage);
    return true;
}

bool DefaultTransformer::IsComplete() const {
    // In code page 932 the byte 0x41 is complete at once, while 0x82 is a lead byte and waits
    // until length_ is 2.
    return length_ == 2 || (length_ == 1 && !leadBytes_[pending_[0]]);
}

bool DefaultTransformer::PushByte(BYTE byte) {
    if (utf8_) {
        return utf8_->PushByte(byte);
    }
    // No double-byte page has second bytes below 0x40: such a byte (a control, a space, a
    // digit) after a lead byte starts a character of its own.
    if (IsComplete() || (length_ == 1 && byte < kLowestSecondByte)) {
        // The refused byte is not stored: the caller has to call ResetInput and push it again. In
        // page 932, 0x1B after 0x82 ends here and so is not swallowed as a second byte.
        return false;
    }
    pending_[length_++] = byte;
    return true;
}

bool DefaultTransformer::GetChar(char32_t& ch) {
    if (utf8_) {
        return utf8_->GetChar(ch);
    }
    if (!IsComplete()) {
        return false;
    }
    if (length_ == 1) {
        ch = byteCharacters_[pending_[0]];
    } else {
        const char pair[2] = {static_cast<char>(pending_[0]), static_cast<char>(pending_[1])};
        ch = DecodeOneCharacter(codePage_, std::string_view(pair, 2));
    }
    return true;
}

bool DefaultTransformer::GetDisplayBytes(char* bytes, int& count) {
    if (utf8_) {
        return utf8_->GetDisplayBytes(bytes, count);
    }
    if (!IsComplete()) {
        return false;
    }
    bytes[0] = static_cast<char>(pending_[0]);
    bytes[1] = static_cast<char>(pending_[1]);
    count = length_;
    return true;
}

void DefaultTransformer::ResetInput() {
    if (utf8_) {
        utf8_->ResetInput();
    }
    length_ = 0;
    // GetDisplayBytes copies both bytes even for a single-byte character, so the second must not
    // survive from an earlier pair.
    pending_[1] = 0;
}

int DefaultTransformer::GetPassThroughLimit() const {
    if (utf8_) {
        return utf8_->GetPassThroughLimit();
    }
    // In a double-byte page a byte above 0x7F may be a lead byte, which is no character on its
    // own.
    return doubleByte_ ? 0x7F : 0xFF;
}

bool DefaultTransformer::DecodesUtf8() const {
    return utf8_ && utf8_->DecodesUtf8();
}

std::size_t DefaultTransformer::ConvertRun(const BYTE* bytes, std::size_t size, ConvertedChar* out,
                                           std::size_t room) {
    if (utf8_) {
        return utf8_->ConvertRun(bytes, size, out, room);
    }
    return IEncodingTransformer::ConvertRun(bytes, size, out, room);
}

bool DefaultTransformer::PutBytes(const char* bytes, std::size_t size) {
    // Empty input has to skip this branch, because an empty text is taken below for a failed
    // conversion.
    if (utf8_ && size != 0) {
        const std::u16string text = platform::ToUtf16(std::string_view(bytes, size),
                                                      platform::CellCodePageOf(platform::CP_UTF8));
        return !text.empty() && AppendText(text, platform::CP_UTF8);
    }
    AppendBytes(bytes, size);
    return true;
}

bool DefaultTransformer::PutText(std::u16string_view text) {
    return AppendText(text, platform::CP_ACP);
}

std::unique_ptr<IEncodingTransformer> DefaultTransformer::Clone() const {
    return std::make_unique<DefaultTransformer>(*this);
}
