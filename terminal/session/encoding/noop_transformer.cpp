// Bytes passed through, read in the ANSI code page.
#include "terminal/session/encoding/noop_transformer.h"

#include <array>
#include <string>

#include "platform/text.h"
#include "terminal/session/encoding/code_page_characters.h"

namespace {

// Holds at most one received byte and hands it out unchanged for display, with its character
// looked up in a table of the ANSI code page built on first use. pending_ tells whether byte_
// counts: PushByte refuses a second byte until ResetInput, and GetChar and GetDisplayBytes leave
// their outputs untouched while nothing is held.
const std::array<char32_t, 256>& AnsiCharacters() {
    static const std::array<char32_t, 256> characters = DecodeEachByte(platform::CP_ACP);
    return characters;
}

}  // namespace

bool NoopTransformer::SetCodePage(platform::UINT /*codePage*/) {
    return true;
}

bool NoopTransformer::PushByte(platform::BYTE byte) {
    if (pending_) {
        return false;
    }
    byte_ = byte;
    pending_ = true;
    return true;
}

bool NoopTransformer::GetChar(char32_t& ch) {
    if (pending_) {
        ch = AnsiCharacters()[byte_];
    }
    return pending_;
}

bool NoopTransformer::GetDisplayBytes(char* bytes, int& count) {
    if (pending_) {
        bytes[0] = static_cast<char>(byte_);
        count = 1;
    }
    return pending_;
}

void NoopTransformer::ResetInput() {
    pending_ = false;
}

int NoopTransformer::GetPassThroughLimit() const {
    // Each byte value is a whole character here, so the limit covers the full range.
    return 0xFF;
}

bool NoopTransformer::PutBytes(const char* bytes, std::size_t size) {
    AppendBytes(bytes, size);
    return true;
}

bool NoopTransformer::PutText(std::u16string_view text) {
    return AppendText(text, platform::CP_ACP);
}

std::unique_ptr<IEncodingTransformer> NoopTransformer::Clone() const {
    return std::make_unique<NoopTransformer>(*this);
}
