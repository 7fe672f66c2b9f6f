// Taking over the configuration of an older edition of the terminal program, whose
// installation and configuration folders the registry names: OndrelConfigExists finds it,
// and after the user agreed ImportOndrelConfigs copies it into the new configuration
// folder and points the paths the copied settings hold into the new folders.
//
// The older edition's key is the product key of "Ondrel" (GetProductRegistryKey):
// HKEY_LOCAL_MACHINE <key>\Install "Main Directory" is its installation folder, and
// HKEY_CURRENT_USER <key> "Config Path" (else <key>\Global "Config Path") its configuration
// folder. Both are outside input; nothing is ever written into the older folders.
#pragma once

#include "foundation/report.h"
#include "foundation/strings.h"
#include "linkdesk/values/legacy_paths.h"

// True when the older edition's installation folder is recorded and its configuration
// folder (the given one, else the recorded one) is an absolute folder the user owns or may
// write. Without it the configuration folder comes back empty.
bool OndrelConfigExists(YUnicodeString& installationFolder, YUnicodeString& configFolder);

// A path the imported settings hold, pointed into the new folders (MigratePath of
// legacy_paths.h: a path under the old configuration folder moves to the new one, a path
// under the old installation folder to the program's folder, where its file is copied;
// any other path stays). "." and ".." parts are resolved first, so no path reaches outside
// the new folders through them.
YUnicodeString RemapImportedPath(const PathMigration& map, const YUnicodeString& path);

// Copies the old configuration folder into the new one (files already there are kept),
// renames the recent-session list for this program ("Recent File List.ini", else
// "Recent File List Ondrel.ini", becomes "Recent File List <application>.ini"), points the
// global "Terminal Log File", "Last Script Run" and "Menu Toolbar File" into the new folders
// (in memory: the caller saves the global options) and every stored session's
// "Keymap Filename", "User Font Map", "Script Filename", "Upload Directory", "Download
// Directory" and "Log Filename", saving each session unforced. False when the copy failed
// (0xE1090043 with both folders and the reason) or a session could not be saved
// (0xE1090055); the rest is done nevertheless.
bool ImportOndrelConfigs(const char16_t* oldConfigFolder, const char16_t* newConfigFolder,
                         const char16_t* oldInstallationFolder, YReportMessageParams& report);
