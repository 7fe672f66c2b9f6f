// The pass-through transformer: every received byte is a character of the ANSI code page
// stored as the byte itself, sent bytes go out unchanged and sent text in the ANSI code
// page.
#pragma once

#include <memory>

#include "terminal/session/encoding/transformer_output.h"

class NoopTransformer final : public TransformerWithOutput {
public:
    // Keeps nothing: the bytes are what the screen stores.
    bool SetCodePage(platform::UINT codePage) override;
    bool PushByte(platform::BYTE byte) override;
    bool GetChar(char32_t& ch) override;
    bool GetDisplayBytes(char* bytes, int& count) override;
    void ResetInput() override;
    int GetPassThroughLimit() const override;

    bool PutBytes(const char* bytes, std::size_t size) override;
    // '?' for the characters that the ANSI code page lacks.
    bool PutText(std::u16string_view text) override;
    std::unique_ptr<IEncodingTransformer> Clone() const override;

private:
    platform::BYTE byte_ = 0;
    bool pending_ = false;
};
