// An iconv converter owned by one object, and the UTF-32 form our iconv converters use
// on the Unicode side.
#pragma once

#include <iconv.h>

#include <bit>

namespace platform {

// UTF-32 in the machine's byte order, so converted text can be read as char32_t.
constexpr const char* kIconvUtf32 =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

class IconvConverter {
public:
    IconvConverter(const char* toCode, const char* fromCode)
        : handle_(iconv_open(toCode, fromCode)) {}
    ~IconvConverter() {
        if (IsOpen()) {
            iconv_close(handle_);
        }
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return handle_; }
    // Back to the initial shift state, dropping any partial input.
    void Reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t handle_;
};

}  // namespace platform
