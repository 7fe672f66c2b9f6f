// What the session database needs of a session's configuration: the counted interface
// ISessionConfig as far as the database calls it, and the factory that makes one from a
// session's key.
//
// The database stores, copies, renames and deletes sessions through the store's keys and
// never loads a session for that; it asks for a configuration object only where its
// callers hand one in or want one back (Lookup, GetSessionConfig, InsertSession, Save,
// EnumAndApplyDelta). The session configuration implements this interface and installs
// its factory when the library is set up; without a factory those operations find no
// session.
#pragma once

#include "foundation/strings.h"
#include "platform/unknown.h"

class YProfileKey;

class ISessionConfig : public platform::IUnknown {
public:
    virtual bool IsModified() const = 0;
    virtual void Checkpoint() = 0;
    virtual void Rollback() = 0;
    // Writes the session's values into the key (every value when forced).
    virtual bool Save(YProfileKey* key, bool force) = 0;
    // The path below "Sessions" (folders and name joined by backslashes).
    virtual const YUnicodeString& GetSessionPath() const = 0;
    virtual void SetSessionPath(const YUnicodeString& path) = 0;
    virtual const YUnicodeString& GetSessionName() const = 0;
    virtual void SetSessionName(const YUnicodeString& name) = 0;
    // A new, independent copy with a count of 1.
    virtual ISessionConfig* Clone() const = 0;
};

// Makes a configuration named `name` loaded from the key (null: every value its default),
// with a count of 1 that the caller releases.
using SessionConfigFactory = ISessionConfig* (*)(const char16_t* name, YProfileKey* key);

// Installs the factory (null removes it).
void SetSessionConfigFactory(SessionConfigFactory factory);
// A configuration from the installed factory; null without one.
ISessionConfig* MakeSessionConfig(const char16_t* name, YProfileKey* key);
