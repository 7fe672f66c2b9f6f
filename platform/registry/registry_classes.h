// What an installation puts in the classes hive (HKEY_CLASSES_ROOT): the file types of the
// script files and the script engine each runs with, as the script host looks them up
// (the default value of "\<extension>" names a file type, the default value of
// "\<file type>\ScriptEngine" the engine's language):
//
//     .vbs -> VBSFile, VBSFile\ScriptEngine -> VBScript
//     .js  -> JSFile,  JSFile\ScriptEngine  -> JScript
//
// and the desktop's file types (registry_classes_desktop.h). The hive holds this tree until
// its file exists; the first change saves it with the file.
#pragma once

#include "platform/registry/registry_hive.h"

namespace platform {

RegistryKeyNode DefaultClassesTree();

}  // namespace platform
