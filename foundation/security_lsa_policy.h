// A policy handle of the local computer's security authority, closed with its holder.
// Failures leave their Win32 error in the thread's last error.
#pragma once

#include "platform/lsa.h"

class YLsaPolicy {
public:
    static constexpr platform::ACCESS_MASK kDefaultAccess =
        platform::POLICY_LOOKUP_NAMES | platform::POLICY_VIEW_LOCAL_INFORMATION;

    // Opens the local computer's policy; on failure the handle is null and the last error
    // holds the status as a Win32 error.
    explicit YLsaPolicy(platform::ACCESS_MASK access = kDefaultAccess);
    YLsaPolicy(const YLsaPolicy&) = delete;
    YLsaPolicy& operator=(const YLsaPolicy&) = delete;
    ~YLsaPolicy();

    bool IsOpen() const { return handle_ != nullptr; }
    platform::LSA_HANDLE GetHandle() const { return handle_; }
    // Closes the handle. A last error already set is kept; otherwise the last error
    // becomes the close's result.
    void Close();

private:
    platform::LSA_HANDLE handle_ = nullptr;
};
