// What the session database needs of a session's configuration: the factory that makes
// one (a SessionConfig, session_config.h) from a session's key.
//
// The database stores, copies, renames and deletes sessions through the store's keys and
// never loads a session for that; it asks for a configuration object only where its
// callers hand one in or want one back (Lookup, GetSessionConfig, InsertSession, Save,
// EnumAndApplyDelta). Tests may install a factory of their own.
#pragma once

#include "linkdesk/config/session_config_interface.h"

// Makes a configuration named `name` loaded from the key (null: every value its default),
// with a count of 1 that the caller releases.
using SessionConfigFactory = ISessionConfig* (*)(const char16_t* name, YProfileKey* key);

// Installs the factory; null restores the default, which makes a SessionConfig.
void SetSessionConfigFactory(SessionConfigFactory factory);
// A configuration from the installed factory.
ISessionConfig* MakeSessionConfig(const char16_t* name, YProfileKey* key);
