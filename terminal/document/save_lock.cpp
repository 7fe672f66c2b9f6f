// The lock around every save of settings files.
#include "terminal/document/save_lock.h"

#include "foundation/security_descriptor.h"
#include "platform/errors.h"
#include "platform/synch.h"

namespace {

// The descriptor allows the current user alone; its SID names the lock.
YUnicodeString SaveLockName(YSecurityDescriptor& descriptor) {
    YUnicodeString userSid;
    descriptor.AllowCurrentUserOnly(userSid);
    YUnicodeString name(SaveLock::kNamePrefix);
    name += userSid;
    return name;
}

}  // namespace

YUnicodeString SaveLock::GetName() {
    YSecurityDescriptor descriptor;
    return SaveLockName(descriptor);
}

SaveLock::SaveLock(platform::DWORD waitMilliseconds) {
    YSecurityDescriptor descriptor;
    // The name has to be built first, because SaveLockName also restricts the descriptor that the
    // next line hands to the mutex.
    const YUnicodeString name = SaveLockName(descriptor);
    mutex_.Attach(new YMutex(static_cast<const char16_t*>(name), descriptor.GetDescriptor()));
    if (!mutex_->IsValid()) {
        report_.Reset(platform::GetLastError());
        return;
    }
    const platform::DWORD result =
        platform::WaitForSingleObject(mutex_->GetHandle(), waitMilliseconds);
    // An abandoned wait also grants the mutex: its last owner ended without releasing it. It
    // counts as held, so the destructor releases it.
    held_ = result == platform::WAIT_OBJECT_0 || result == platform::WAIT_ABANDONED;
    if (!held_) {
        report_.Reset(kTimedOutReport);
        // Whole seconds go into the report: the default wait of 10000 ms is shown as 10.
        report_.AddFormattedInsert(u"%1!d!", static_cast<int>(waitMilliseconds / 1000));
    }
}

SaveLock::~SaveLock() {
    // After a failed creation or a timeout this thread does not own the mutex, so there is nothing
    // to release.
    if (held_) {
        mutex_->Unlock();
    }
}
