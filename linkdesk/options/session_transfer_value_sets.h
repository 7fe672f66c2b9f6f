// The named values of the file-transfer options that the FTP/SFTP page lists: the server's
// operating system and the case of uploaded file names. Their order is the stored value.
#pragma once

#include "linkdesk/options/option_value_sets.h"
#include "linkdesk/options/session_log_print_transfer_resources.h"

// "Operating System": the server's system, 0 to detect it.
inline constexpr NamedValue kServerOperatingSystems[] = {
    {0, IDS_SERVER_OS_AUTOMATIC},  {1, IDS_SERVER_OS_UNIX},  {2, IDS_SERVER_OS_VMS},
    {3, IDS_SERVER_OS_WINDOWS_NT}, {4, IDS_SERVER_OS_MSDOS}, {5, IDS_SERVER_OS_MACOS},
    {6, IDS_SERVER_OS_PSOS},       {7, IDS_SERVER_OS_MVS},   {8, IDS_SERVER_OS_NETWARE},
    {9, IDS_SERVER_OS_VOS},        {10, IDS_SERVER_OS_VM},   {11, IDS_SERVER_OS_OS400},
};

// "File System Case": how the names of uploaded files are converted.
inline constexpr NamedValue kFilenameCases[] = {
    {0, IDS_FILENAME_CASE_PRESERVE},
    {1, IDS_FILENAME_CASE_UPPER},
    {2, IDS_FILENAME_CASE_LOWER},
};
