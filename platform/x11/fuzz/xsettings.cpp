// Fuzzes the reading of the desktop's XSETTINGS record, which another client of the X
// server writes: nothing may crash or read past the bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/x11/x11_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, long> integers;
    platform::x11::ParseXSettings(data, size, &integers);
    return 0;
}
