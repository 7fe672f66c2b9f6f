// Decoding of the host's text through the session's encoding transformer.
#include "terminal/emulation/host_text.h"

// Each byte is pushed singly and the transformer is asked for a character after it; until one is
// complete, nothing is added to the text.
std::u16string DecodeHostText(IEncodingTransformer& transformer, std::string_view bytes) {
    transformer.ResetInput();
    std::u16string text;
    for (char byte : bytes) {
        const auto b = static_cast<platform::BYTE>(byte);
        // A refused byte breaks off the character in progress, whose bytes are dropped; the same
        // byte is then tried again as the start of a new character, so it is not lost with them.
        if (!transformer.PushByte(b)) {
            transformer.ResetInput();
            transformer.PushByte(b);
        }
        char32_t ch = 0;
        if (!transformer.GetChar(ch)) {
            continue;
        }
        // U+1F600 becomes 0xF600 here, which splits into 0xD83D and 0xDE00.
        if (ch > 0xFFFF) {
            ch -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (ch >> 10));
            text += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
        } else {
            text += static_cast<char16_t>(ch);
        }
        transformer.ResetInput();
    }
    transformer.ResetInput();
    return text;
}
