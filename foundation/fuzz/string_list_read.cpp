// Fuzzes the reader of the string-list wire form, which arrives from another process.
//
// Checks: a list that reads back writes exactly the bytes it was read from; a malformed one
// leaves the array empty; nothing reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/basic_buffer.h"
#include "foundation/counted_object.h"
#include "foundation/string_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    YStringArray list;
    std::size_t used = 0;
    if (!list.ReadFrom(data, size, &used)) {
        if (list.GetSize() != 0 || used != 0) {
            std::abort();
        }
        return 0;
    }
    if (used < 4 || used > size) {
        std::abort();
    }
    YUnknownPointer<YBasicBuffer> buffer(new YBasicBuffer(0, false), true);
    if (!list.WriteTo(buffer.Get()) || buffer->GetLength() != used ||
        std::memcmp(buffer->GetData(), data, used) != 0) {
        std::abort();
    }
    return 0;
}
