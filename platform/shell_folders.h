// The user's special folders, as the shell names them.
//
// CSIDL_APPDATA, the roaming application-data folder, is the XDG configuration folder
// (XdgConfigHome). The environment is read on every call. Other folder ids are not offered.
#pragma once

#include <string>

#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

constexpr int CSIDL_APPDATA = 0x001A;
// Or'ed into the folder id: create the folder (mode 0700) when it does not exist.
constexpr int CSIDL_FLAG_CREATE = 0x8000;

constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// The user's home folder: $HOME when it is an absolute path, else the home folder of
// passwd; empty when neither is known.
std::string UserHomeFolder();
// The user's XDG base folders: the variable's value when it is an absolute path, else the
// folder below the home folder ($XDG_DATA_HOME or ".local/share", $XDG_CONFIG_HOME or
// ".config"); empty when no home folder is known.
std::string XdgDataHome();
std::string XdgConfigHome();

// The folder's path. The token must be null (the calling user); the type flag changes
// nothing here. S_OK on success; E_INVALIDARG for another folder id or a token; E_FAIL
// when no home folder is known or the folder cannot be created. The path has no length
// limit, so it is returned as a string rather than into a buffer of MAX_PATH characters.
HRESULT SHGetFolderPathW(int folder, HANDLE token, DWORD flags, std::u16string& path);

}  // namespace platform
