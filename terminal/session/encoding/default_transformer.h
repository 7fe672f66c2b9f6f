// The transformer of a host that speaks the session's code page: the received bytes are
// the screen's bytes as they are (one byte, or a lead byte and its second byte in a
// double-byte page), and sent text is converted to the ANSI code page. In UTF-8 (the code
// page of a UTF-8 locale) received characters are read as the UTF-8 transformer reads them,
// sequences of up to four bytes, and stored as bytes of the screen's page for UTF-8
// (platform::CellCodePageOf).
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "terminal/session/encoding/transformer_output.h"
#include "terminal/session/encoding/utf8_transformer.h"

class DefaultTransformer final : public TransformerWithOutput {
public:
    // With the ANSI code page.
    DefaultTransformer();

    // Takes any code page; one that cannot convert reads bytes in the ANSI code page.
    bool SetCodePage(platform::UINT codePage) override;
    // Takes a byte while the pending bytes are not yet a character (a lone lead byte), and
    // after a lead byte only a byte that can be its second.
    bool PushByte(platform::BYTE byte) override;
    // The pending bytes read in the code page, else in the ANSI code page, else U+FFFD.
    bool GetChar(char32_t& ch) override;
    // The pending bytes themselves once they are a character.
    bool GetDisplayBytes(char* bytes, int& count) override;
    void ResetInput() override;
    int GetPassThroughLimit() const override;
    bool DecodesUtf8() const override;
    std::size_t ConvertRun(const platform::BYTE* bytes, std::size_t size, ConvertedChar* out,
                           std::size_t room) override;

    // Appends the bytes unchanged (in UTF-8: the screen's bytes, converted to UTF-8).
    bool PutBytes(const char* bytes, std::size_t size) override;
    // Converts with the ANSI code page (whatever the session's code page), '?' for
    // characters that it lacks.
    bool PutText(std::u16string_view text) override;
    std::unique_ptr<IEncodingTransformer> Clone() const override;

private:
    bool IsComplete() const;

    platform::UINT codePage_ = 0;
    // Whether the code page has lead bytes, which they are, and the character of each byte
    // on its own.
    bool doubleByte_ = false;
    std::array<bool, 256> leadBytes_{};
    std::array<char32_t, 256> byteCharacters_{};
    platform::BYTE pending_[2] = {};
    int length_ = 0;
    // The reading of received bytes while the code page is UTF-8.
    std::optional<UTF8Transformer> utf8_;
};
