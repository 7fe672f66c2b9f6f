// The encoding transformer: the conversion between a session's connection bytes and the
// program's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/types.h"

// One whole character of a run converted by IEncodingTransformer::ConvertRun (which fills
// every field; left uninitialised, since callers keep arrays of them on the stack).
struct ConvertedChar {
    char32_t ch;          // its code point, as GetChar gives it
    char bytes[2];        // its bytes in the display code page, as GetDisplayBytes gives them
    std::uint8_t count;   // their number (1 or 2); 0 when GetDisplayBytes gave none
    std::uint8_t length;  // the received bytes that it took
};

// Conversion between the bytes of a session's connection and the program's text, both
// ways: received bytes become characters and the bytes that the screen stores (the display
// code page), one character at a time or a run at a time; outgoing bytes and texts become
// the bytes to send. A session holds one and shares it with its connection.
class IEncodingTransformer {
public:
    virtual ~IEncodingTransformer() = default;

    // The code page the transformer converts with (its meaning depends on the kind: the
    // received bytes' page, or the display code page); false when the kind refuses it.
    virtual bool SetCodePage(platform::UINT codePage) = 0;

    // Takes one byte; false when the transformer refuses it because its pending sequence
    // is full (the caller resets it and gives the byte again).
    virtual bool PushByte(platform::BYTE byte) = 0;
    // True when the bytes given since the last reset form a complete character, which
    // `ch` receives (a code point; U+FFFD or the byte's own reading for a malformed one).
    virtual bool GetChar(char32_t& ch) = 0;
    // True when a character is complete; `bytes` (room for 4) receives its bytes in the
    // display code page and `count` their number (1 or 2).
    virtual bool GetDisplayBytes(char* bytes, int& count) = 0;
    // Forgets any pending partial character.
    virtual void ResetInput() = 0;
    // The highest byte value that, with nothing pending, is a whole character stored as the
    // byte itself: 0xFF when the session's code page is the display code page, 0x7F for
    // UTF-8 and multi-byte pages, -1 when no byte passes through unchanged. The interpreter
    // copies such bytes to the screen without calling the transformer.
    virtual int GetPassThroughLimit() const = 0;
    // True when every well-formed UTF-8 character (WellFormedUtf8At) is read as its own
    // code point, one byte at a time and by ConvertRun: the interpreter may then decode such
    // characters itself and ask only for the display bytes of those it has not met.
    virtual bool DecodesUtf8() const { return false; }
    // Converts the whole characters at the front of the size bytes into out (room for
    // `room`) exactly as PushByte, GetChar and GetDisplayBytes would one at a time, and returns how
    // many. Stops before a character that holds a control byte (below 0x20, or 0x7F), that
    // the bytes hold only part of, or that PushByte would refuse a byte of: those are left
    // to the per-byte calls. Needs nothing pending and leaves nothing pending. The default
    // goes through the per-byte calls; a transformer may decode whole runs faster.
    virtual std::size_t ConvertRun(const platform::BYTE* bytes, std::size_t size,
                                   ConvertedChar* out, std::size_t room);

    // Converts bytes to send (in the display code page) and appends them to the output;
    // false when they do not convert (what converted before the failure stays).
    virtual bool PutBytes(const char* bytes, std::size_t size) = 0;
    // Converts a text to send and appends it to the output; false, appending nothing, when
    // it does not convert.
    virtual bool PutText(std::u16string_view text) = 0;
    // Appends the output to `out`; the output stays until ClearBytes.
    virtual bool TakeBytes(std::string& out) = 0;
    virtual void ClearBytes() = 0;
    // A copy with the same code page, pending input and output.
    virtual std::unique_ptr<IEncodingTransformer> Clone() const = 0;
};
