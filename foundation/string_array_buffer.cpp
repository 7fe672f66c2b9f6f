// YStringArray::ReadFrom over a buffer: how the shared library reads back a list that the
// configuration model wrote into a buffer.
#include "foundation/interfaces.h"
#include "foundation/string_array.h"

bool YStringArray::ReadFrom(const IBuffer* buffer) {
    if (buffer == nullptr) {
        RemoveAll();
        return false;
    }
    return ReadFrom(buffer->GetData(), buffer->GetLength());
}
