// The end of printer-controller mode as the printer streams find it in what they print:
// for the emulations named exactly "WYSE50" and "WYSE60" the byte DC4 (0x14); for every
// other emulation CSI 4 i, in its 7-bit (ESC [ 4 i) and 8-bit (0x9B 4 i) forms.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

class ControllerEnd {
public:
    explicit ControllerEnd(std::string_view emulation);

    // The length of the end sequence the characters end with; 0 when they end with none.
    std::size_t EndingAt(std::u16string_view characters) const;
    std::size_t EndingAt(std::span<const platform::BYTE> bytes) const;

    struct Match {
        std::size_t position;  // the bytes' size when there is none
        std::size_t length;
    };
    // The first end sequence in the bytes.
    Match Find(std::span<const platform::BYTE> bytes) const;
    // The length of the longest tail of the bytes that is the start of an end sequence
    // (and may complete with the next bytes); 0 when none.
    std::size_t PartialTail(std::span<const platform::BYTE> bytes) const;

private:
    std::vector<std::string> sequences_;
};
