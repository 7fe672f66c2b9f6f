// The transformer of a host that speaks KOI8-R (code page 20866): each received byte is a
// character, stored on the screen as bytes of the display code page; sent text is
// converted to KOI8-R.
#pragma once

#include "terminal/session/encoding/utf8_transformer.h"

// Shares the display code page and the reading of sent bytes with UTF8Transformer.
class Koi8Transformer final : public UTF8Transformer {
public:
    // Takes one byte: every byte is a whole character.
    bool PushByte(platform::BYTE byte) override;
    bool GetChar(char32_t& ch) override;
    bool GetDisplayBytes(char* bytes, int& count) override;
    // Its bytes are not UTF-8.
    bool DecodesUtf8() const override { return false; }
    std::size_t ConvertRun(const platform::BYTE* bytes, std::size_t size, ConvertedChar* out,
                           std::size_t room) override;

    // Characters that KOI8-R lacks are sent as '?', and the answer is false.
    bool PutText(std::u16string_view text) override;
    std::unique_ptr<IEncodingTransformer> Clone() const override;
};
