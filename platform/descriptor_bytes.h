// Whole runs of bytes through an open file descriptor: written all, or read to the end of
// the file, trying again after an interruption.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Writes all of `bytes`; false (errno set) when a write fails.
bool WriteAllBytes(int descriptor, std::string_view bytes);

// Reads into `bytes` (replacing what it held) until the end of the file, or until it holds
// more than `limit` bytes, which tells the caller that the file is larger than it takes;
// false (errno set) when a read fails.
bool ReadAllBytes(int descriptor, std::size_t limit, std::string& bytes);

}  // namespace platform
