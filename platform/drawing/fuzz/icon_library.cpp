// Fuzzes the reader of icon files and executables' icon groups, and the decoding of every
// image they list: files named by the class root or typed by the user.
//
// Checks: nothing reads out of bounds; every listed image lies inside the input; decoded
// images have as many pixels as their size says.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/drawing/icon_resources.h"
#include "platform/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::IconLibrary library;
    if (library.Parse(bytes)) {
        for (const platform::IconGroup& group : library.Groups()) {
            for (const platform::IconGroupEntry& entry : group.entries) {
                const std::string_view image = library.Image(entry);
                fuzz::Check(image.empty() || (image.data() >= bytes.data() &&
                                              image.data() + image.size() <= bytes.data() + size));
                if (auto decoded = platform::DecodeIconImage(image)) {
                    fuzz::Check(decoded->pixels.size() ==
                                static_cast<std::size_t>(decoded->width) *
                                    static_cast<std::size_t>(decoded->height));
                }
            }
        }
    }
    return 0;
}
