// The transformer of a host that speaks EUC-JP while the program works in Shift-JIS (code
// page 932): received EUC-JP characters become their Shift-JIS bytes on the screen, and
// Shift-JIS bytes and text to send become EUC-JP.
#pragma once

#include <memory>

#include "terminal/session/encoding/transformer_output.h"

// Received: an ASCII byte is a character and ends whatever was pending; two bytes with the
// top bit set are a JIS X 0208 character; SS2 (0x8E) and a byte are a half-width katakana;
// SS3 (0x8F) and two bytes are a JIS X 0212 character, which Shift-JIS lacks: it shows as
// the geta mark U+3013, two cells wide like the character. Bytes outside the rows and cells
// of the sets give U+FFFD as wide as their sequence.
class EucToSJisTransformer final : public TransformerWithOutput {
public:
    // Keeps nothing; true only for code page 932.
    bool SetCodePage(platform::UINT codePage) override;
    bool PushByte(platform::BYTE byte) override;
    bool GetChar(char32_t& ch) override;
    // The character's Shift-JIS bytes.
    bool GetDisplayBytes(char* bytes, int& count) override;
    void ResetInput() override;
    int GetPassThroughLimit() const override;

    // Takes Shift-JIS bytes; false when the last byte is a lead byte without its second
    // byte (what came before it is appended).
    bool PutBytes(const char* bytes, std::size_t size) override;
    // Converts the text to Shift-JIS, then as PutBytes.
    bool PutText(std::u16string_view text) override;
    std::unique_ptr<IEncodingTransformer> Clone() const override;

private:
    bool IsComplete() const;
    // Works out the character and its Shift-JIS bytes once the pending bytes are complete.
    void Complete();

    // The pending bytes with their top bits cleared; `euc_` when they began with a byte
    // with its top bit set.
    platform::BYTE pending_[3] = {};
    int length_ = 0;
    bool euc_ = false;
    // The complete character.
    char32_t ch_ = 0;
    char sjis_[2] = {};
    int sjisCount_ = 0;
};
