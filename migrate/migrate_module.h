// The utility's module: its message table (facility 0x10D) with the foundation's texts
// (facility 0x104) and the wizard's page templates, registered when the library is loaded.
#pragma once

#include "platform/module.h"

platform::HMODULE GetMigrateModule();
