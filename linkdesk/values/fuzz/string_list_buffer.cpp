// Fuzzes YStringArray::ReadFrom over a buffer, the form in which the shared library reads
// back a list: every length is checked without wrap-around, a malformed list leaves the
// array empty, and a list that reads back writes the bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/basic_buffer.h"
#include "foundation/counted_object.h"
#include "foundation/string_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    YUnknownPointer<YBasicBuffer> input(
        new YBasicBuffer(data, static_cast<platform::DWORD>(size), false), true);
    YStringArray list;
    if (!list.ReadFrom(input.Get())) {
        if (list.GetSize() != 0) {
            std::abort();
        }
        return 0;
    }
    YUnknownPointer<YBasicBuffer> output(new YBasicBuffer(0, false), true);
    if (!list.WriteTo(output.Get()) || output->GetLength() > size ||
        std::memcmp(output->GetData(), data, output->GetLength()) != 0) {
        std::abort();
    }
    return 0;
}
