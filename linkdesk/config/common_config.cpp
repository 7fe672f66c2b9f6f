// The objects a session's protocol configurations share.
#include "linkdesk/config/common_config.h"

namespace {

// A new reference to the held object, or null.
template <class T>
T* CommonConfigAddRef(const YUnknownPointer<T>& held) {
    // The reference added here belongs to the caller, who must release it; the holder keeps its
    // own.
    if (held.IsValid()) {
        held->AddRef();
    }
    return held.Get();
}

}  // namespace

CommonConfig::CommonConfig(const CommonConfig& other) : ICommonConfig(other) {
    if (other.remoteHost_.IsValid()) {
        remoteHost_.Attach(other.remoteHost_->Clone());
    }
    for (std::size_t i = 0; i < std::size(shared_); ++i) {
        if (other.shared_[i].IsValid()) {
            shared_[i].Attach(other.shared_[i]->Clone());
        }
    }
}

CommonConfig::~CommonConfig() = default;

IRemoteHostConfig* CommonConfig::GetRemoteHostConfig(YProfileKey* key) {
    if (!remoteHost_.IsValid()) {
        // The key is used here alone: a later call with another key still returns the settings
        // made from the first one.
        remoteHost_.Attach(new RemoteHostConfig(key));
    }
    return CommonConfigAddRef(remoteHost_);
}

ICommonSharedObject* CommonConfig::GetSharedObject(void* value, bool choice,
                                                   CommonSharedObjectFactory factory) {
    // False selects slot 0 and true slot 1.
    YUnknownPointer<ICommonSharedObject>& held = shared_[choice ? 1 : 0];
    // A null from the factory is not remembered, so the next call for that choice runs its factory
    // again.
    if (!held.IsValid() && factory != nullptr) {
        held.Attach(factory(value, choice));
    }
    return CommonConfigAddRef(held);
}
