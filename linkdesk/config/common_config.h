// The per-session object that the configurations of all protocols of one session share:
// the session's remote host settings (host, firewall, user), so that they survive a change
// of protocol, and two further objects that plug-in configurations may keep for each other.
//
// The session owns its CommonConfig; every object it hands out is counted and AddRef'd for
// the caller. A copy of a session copies its CommonConfig, which clones what it holds.
#pragma once

#include "foundation/counted_object.h"
#include "linkdesk/config/remote_host_config.h"

class YProfileKey;

// A shared object of a plug-in: counted, and cloned when the session is copied.
class ICommonSharedObject : public platform::IUnknown, public IClonable {
public:
    ICommonSharedObject* Clone() override = 0;

protected:
    ~ICommonSharedObject() = default;
};

// Makes a shared object from the value and choice GetSharedObject was given; a new object
// with one reference, or null.
using CommonSharedObjectFactory = ICommonSharedObject* (*)(void* value, bool choice);

class ICommonConfig {
public:
    // The session's remote host settings, made from `key` on the first call and kept; every
    // call returns them with a reference for the caller (the key matters only the first
    // time).
    virtual IRemoteHostConfig* GetRemoteHostConfig(YProfileKey* key) = 0;
    // One of two shared objects, chosen by `choice`: the first call for a choice makes it by
    // calling the factory with the value and the choice; every call returns it with a
    // reference for the caller (null when the factory gave none).
    virtual ICommonSharedObject* GetSharedObject(void* value, bool choice,
                                                 CommonSharedObjectFactory factory) = 0;
    virtual ~ICommonConfig() = default;
};

class CommonConfig : public ICommonConfig {
public:
    CommonConfig() = default;
    // Clones the remote host settings and each shared object that exists.
    CommonConfig(const CommonConfig& other);
    CommonConfig& operator=(const CommonConfig&) = delete;
    ~CommonConfig() override;

    IRemoteHostConfig* GetRemoteHostConfig(YProfileKey* key) override;
    ICommonSharedObject* GetSharedObject(void* value, bool choice,
                                         CommonSharedObjectFactory factory) override;

private:
    YUnknownPointer<RemoteHostConfig> remoteHost_;
    YUnknownPointer<ICommonSharedObject> shared_[2];
};
