// The transformer of a host that speaks UTF-8: received sequences of one to four bytes
// become characters, stored on the screen as bytes of the display code page; sent text
// is encoded as UTF-8.
#pragma once

#include <memory>

#include "terminal/session/encoding/code_page_characters.h"
#include "terminal/session/encoding/transformer_output.h"

// Received bytes are decoded strictly enough that nothing stalls or swallows text: a byte
// that cannot start a sequence (a stray continuation byte, 0xC0, 0xC1, 0xF5 to 0xFF) is a
// character U+FFFD of its own; a sequence whose bytes are all there but whose value is an
// overlong form, a surrogate or beyond U+10FFFF is one U+FFFD; a byte that cannot go on an
// unfinished sequence is refused, so that the caller drops the unfinished part and starts
// again with that byte. Sent text is standard UTF-8: a surrogate pair becomes one 4-byte
// sequence, a lone surrogate U+FFFD.
class UTF8Transformer : public TransformerWithOutput {
public:
    // With the ANSI code page as the display code page (its stand-in when it is UTF-8,
    // platform::CellCodePageOf).
    UTF8Transformer();

    // The display code page (its stand-in when it is UTF-8).
    bool SetCodePage(platform::UINT codePage) override;
    bool PushByte(platform::BYTE byte) override;
    bool GetChar(char32_t& ch) override;
    // False when the character is incomplete or its display bytes would be more than two.
    bool GetDisplayBytes(char* bytes, int& count) override;
    void ResetInput() override;
    int GetPassThroughLimit() const override;
    bool DecodesUtf8() const override { return true; }
    std::size_t ConvertRun(const platform::BYTE* bytes, std::size_t size, ConvertedChar* out,
                           std::size_t room) override;

    // The bytes are read in the display code page and sent as PutText sends their text.
    bool PutBytes(const char* bytes, std::size_t size) override;
    bool PutText(std::u16string_view text) override;
    std::unique_ptr<IEncodingTransformer> Clone() const override;

protected:
    // The display bytes of a decoded character as GetDisplayBytes and ConvertRun give them.
    void FillConverted(char32_t ch, int length, ConvertedChar& converted);

    DisplayBytesCache display_;
    bool passesAscii_;
    platform::BYTE pending_[4] = {};
    int length_ = 0;
    // The length of the sequence that the first pending byte starts.
    int need_ = 0;
};
