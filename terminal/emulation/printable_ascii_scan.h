// The end of a run of printable ASCII bytes (0x20 to 0x7E), found sixteen bytes at a time
// where the processor has SSE2 and one byte at a time elsewhere. The plain-text path of
// the interpreter uses it to find where a run of text ends, which is most of its work; the
// path of multi-byte text copies the short runs between its other characters while it
// finds their end.
#pragma once

#include <cstddef>

#include "platform/types.h"

// The index of the first byte of data[from, to) outside 0x20-0x7E, or `to`. Bytes up to
// data[readable - 1] (readable >= to) may be read: a range shorter than sixteen bytes is
// scanned at once where sixteen are readable.
std::size_t EndOfPrintableAscii(const platform::BYTE* data, std::size_t from, std::size_t to,
                                std::size_t readable);
// The same end, with data[from, end) copied to out. Bytes of out past the copied ones, up to
// out[to - from - 1], may be overwritten too (the copy goes sixteen bytes at a time).
std::size_t CopyPrintableAscii(const platform::BYTE* data, std::size_t from, std::size_t to,
                               platform::BYTE* out);
