// The run-level conversion of IEncodingTransformer built on its per-byte calls, for
// transformers that have no faster one.
#include "terminal/emulation/emulation_services.h"

namespace {

bool IsControlByte(platform::BYTE byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::size_t IEncodingTransformer::ConvertRun(const platform::BYTE* bytes, std::size_t size,
                                             ConvertedChar* out, std::size_t room) {
    std::size_t converted = 0;
    std::size_t at = 0;
    while (converted < room && at < size) {
        ConvertedChar& character = out[converted];
        std::size_t end = at;
        bool complete = false;
        // A character longer than its length field is left to the per-byte calls.
        while (!complete && end < size && end - at < 0xFF) {
            if (IsControlByte(bytes[end]) || !PushByte(bytes[end])) {
                break;
            }
            ++end;
            complete = GetChar(character.ch);
        }
        if (!complete) {
            ResetInput();
            break;
        }
        char display[4] = {};
        int count = 0;
        if (!GetDisplayBytes(display, count) || count < 1) {
            count = 0;
        }
        ResetInput();
        character.bytes[0] = display[0];
        character.bytes[1] = display[1];
        character.count = static_cast<std::uint8_t>(count > 2 ? 2 : count);
        character.length = static_cast<std::uint8_t>(end - at);
        at = end;
        ++converted;
    }
    return converted;
}
