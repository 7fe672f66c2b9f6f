// Writing a new file below a folder without ever leaving it: every folder on the way is
// opened by name from the one before it and never through a link, so a link planted as one
// of the folders (or at the file's name) cannot lead the file elsewhere, whatever the path
// looked like as text.
#pragma once

#include <string>
#include <string_view>

#include "platform/security_attributes.h"
#include "platform/types.h"

namespace platform {

// Creates the file `relative` (names joined by '/', none of them empty, "." or "..") below
// the folder `folder` and writes `bytes` into it. The file is made exclusively, with the
// default mode under the umask; missing folders on the way are made with the mode the
// attributes give (null: the default). Errors:
// - ERROR_PATH_NOT_FOUND: a name on the way is a link, no folder, or a folder that cannot
//   be made; nothing is written;
// - ERROR_FILE_EXISTS: something is at the file's name already (a link too); it is left as
//   it is;
// - any other error of making the file (`created` false) or of writing it (`created` true:
//   the file stays with what was written).
DWORD WriteNewFileBelow(const std::string& folder, std::string_view relative,
                        std::string_view bytes, const SECURITY_ATTRIBUTES* folderAttributes,
                        bool& created);

}  // namespace platform
