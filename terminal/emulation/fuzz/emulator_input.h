// The layout of an input of the emulator fuzz target: a header of six bytes, then the body
// (the host output). The fuzz target reads it and the seed writer makes it from the case
// files, so both take its layout from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace emulator_input {

inline constexpr std::size_t kHeaderSize = 6;

// The header's bytes.
inline constexpr std::size_t kEmulationByte = 0;  // the emulation, modulo their number + 1
inline constexpr std::size_t kRowsByte = 1;       // rows - 1, modulo kMaxRows
inline constexpr std::size_t kColumnsByte = 2;    // columns - 1, modulo kMaxColumns; 0x80 traces
inline constexpr std::size_t kFlagsByte = 3;      // the flags below; bits 3-7 seed the splits
inline constexpr std::size_t kOptionsByte = 4;    // session options, one bit each
inline constexpr std::size_t kRepeatByte = 5;     // how many times the body repeats

inline constexpr int kMaxRows = 60;
inline constexpr int kMaxColumns = 200;

// Bits of the flags byte.
inline constexpr std::uint8_t kUtf8 = 0x01;
inline constexpr std::uint8_t kScrollback = 0x02;
inline constexpr std::uint8_t kNoColorArrays = 0x04;
inline constexpr unsigned kSplitSeedShift = 3;

}  // namespace emulator_input
