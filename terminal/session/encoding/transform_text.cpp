// Whole strings through an encoding transformer.
#include "terminal/session/encoding/transform_text.h"

#include "terminal/emulation/host_text.h"

// Converts a whole string in one call: received bytes are cut at the first NUL and decoded by
// DecodeHostText, and sent text goes through the transformer's own output.
std::u16string TransformBytesToText(IEncodingTransformer& transformer, std::string_view bytes) {
    return DecodeHostText(transformer, bytes.substr(0, bytes.find('\0')));
}

std::string TransformTextToBytes(IEncodingTransformer& transformer, std::u16string_view text) {
    transformer.ClearBytes();
    transformer.PutText(text);
    std::string bytes;
    transformer.TakeBytes(bytes);
    // TakeBytes copies without emptying, so these bytes would otherwise stay queued.
    transformer.ClearBytes();
    return bytes;
}
