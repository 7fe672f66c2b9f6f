// YHandle: the owner of one system handle.
#pragma once

#include "platform/handles.h"

// Owns one handle. Valid when it is neither 0 nor INVALID_HANDLE_VALUE. Destroying a valid
// handle closes it and keeps the thread's last error, so that clean-up on an error path
// does not disturb the error being reported.
class YHandle {
public:
    YHandle() = default;
    explicit YHandle(platform::HANDLE handle) : handle_(handle) {}
    YHandle(const YHandle&) = delete;
    YHandle& operator=(const YHandle&) = delete;
    YHandle(YHandle&& other) noexcept : handle_(other.Detach()) {}
    YHandle& operator=(YHandle&& other) noexcept;
    ~YHandle();

    bool IsValid() const { return IsValidHandle(handle_); }
    platform::HANDLE Get() const { return handle_; }
    operator platform::HANDLE() const { return handle_; }

    // Closes the handle (when valid) and takes ownership of another.
    void Attach(platform::HANDLE handle);
    // Gives up ownership without closing.
    platform::HANDLE Detach();
    // Closes the handle and sets it to INVALID_HANDLE_VALUE; the close's result (FALSE for
    // an invalid handle, with ERROR_INVALID_HANDLE).
    platform::BOOL Close();

    static bool IsValidHandle(platform::HANDLE handle) {
        return handle != nullptr && handle != platform::INVALID_HANDLE_VALUE;
    }

private:
    platform::HANDLE handle_ = platform::INVALID_HANDLE_VALUE;
};
