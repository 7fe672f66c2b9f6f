// Test hooks of the registry: what tests need to stand in for a user without rights and to
// point the registry at a folder of their own.
#pragma once

#include <string>

#include "platform/registry/registry.h"

namespace platform {

// Makes `hive` (one of the predefined hive handles) behave as for a user who may not write
// its folder: opening or creating a key with any write right (KEY_SET_VALUE,
// KEY_CREATE_SUB_KEY, WRITE_DAC, ...) fails with ERROR_ACCESS_DENIED, and so does every
// change through a handle of that hive; KEY_READ opens keep working. False undoes it.
// Returns false for a handle that is not a predefined hive.
bool SimulateReadOnlyHive(HKEY hive, bool readOnly);

// Drops every cached hive and every simulated read-only state, and forgets the registry
// root, so that the next call reads ONDREL_REGISTRY_ROOT (or the default folder) again and
// loads the hives from there. Handles opened before become invalid (ERROR_INVALID_HANDLE).
void ResetRegistryForTesting();

// The folder that holds the hive's file, as the registry resolves it now (empty for a
// handle that is not a predefined hive, or when no root folder is known).
std::string GetHiveFolderForTesting(HKEY hive);

}  // namespace platform
