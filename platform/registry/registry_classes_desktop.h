// The desktop's file types in the classes hive: what the freedesktop databases say about
// file extensions, written in the layout of the shell's associations, so that readers of
// the classes hive find the desktop's types as they would an installation's:
//
//     .<ext>                        default value: the MIME type; "Content Type": the same
//     <MIME type>                   default value: the type's description
//     <MIME type>\shell\open\command default value: the default application's command line
//     <MIME type>\DefaultIcon       default value: "<the theme's PNG icon>",0
//
// The sources: extensions from shared-mime-info's "mime/globs2" in the data folders (the
// first folder and the heaviest glob win) and then "/etc/mime.types"; descriptions from
// "mime/<type>.xml" (the untranslated comment); the default application from
// "mimeapps.list" ([Default Applications], in the configuration folders and then in
// "applications/" of the data folders) or else "applications/mimeinfo.cache", whose desktop
// entry's Exec line becomes the command with "%1" for the file; icons from the icon themes
// (Adwaita, then hicolor) by the type's icon name, its generic icon, or "<media>-x-generic".
// Keys that exist already are left as they are. Every file read is bounded in size, and
// the number of types added is bounded so that the hive stays within its limits.
#pragma once

#include <string>
#include <vector>

#include "platform/registry/registry_hive.h"

namespace platform {

struct DesktopDatabases {
    // Folders holding mime/, applications/ and icons/, the most important first.
    std::vector<std::string> dataFolders;
    // Folders holding mimeapps.list, the most important first.
    std::vector<std::string> configFolders;
    // The system's list of MIME types and their extensions.
    std::string mimeTypesFile;
};

// $XDG_DATA_HOME and $XDG_DATA_DIRS, $XDG_CONFIG_HOME and $XDG_CONFIG_DIRS (with their
// defaults) and /etc/mime.types.
DesktopDatabases SystemDesktopDatabases();

// Adds the desktop's file types below `root` (a classes hive's root).
void AddDesktopFileTypes(RegistryKeyNode& root, const DesktopDatabases& sources);

}  // namespace platform
