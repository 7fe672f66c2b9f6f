// YBase64: the Base64 coder (standard alphabet, '=' padding, no line breaks) for binary
// values in XML documents and for proxy credentials.
//
// Every operation takes the source as an in/out pointer and length, advanced past what
// was consumed, so that a long input can be coded in pieces.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"

class YBase64 {
public:
    // Builds the decoding table (once per process).
    YBase64();

    // Replaces `out` with the encoding of the whole source, padding included. False when
    // the encoding would not fit a string.
    bool Encode(YString& out, const platform::BYTE*& source, platform::DWORD& sourceLength);

    // Encodes whole groups of three bytes while four more characters fit into the
    // destination; fewer than three bytes are left in the source. The destination size
    // becomes the characters written.
    void EncodeBlocks(char* destination, platform::DWORD& destinationSize,
                      const platform::BYTE*& source, platform::DWORD& sourceLength);

    // EncodeBlocks, then the last one or two bytes with their padding. False when the
    // destination was too small for all of it (the source keeps what was not encoded).
    bool EncodeFinal(char* destination, platform::DWORD& destinationSize,
                     const platform::BYTE*& source, platform::DWORD& sourceLength);

    // Decodes groups of four characters while at least four remain and the destination has
    // room. Characters outside the alphabet (white space, bytes from 0x80 up) are skipped;
    // '=' counts as 0 and marks the end of the data in its group. Decoding stops at a
    // group whose bytes do not all fit into the rest of the destination: none of its bytes
    // are stored, its characters stay in the source and the result is false. Characters of
    // an incomplete last group stay in the source too. The destination size becomes the
    // bytes written.
    bool Decode(platform::BYTE* destination, platform::DWORD& destinationSize, const char*& source,
                platform::DWORD& sourceLength);
};
