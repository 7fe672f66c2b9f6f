// The Global Options pages of the file-transfer program: "File Transfer" (the default transfer
// type, what to do with existing files, resuming, retries and remote editing), its child
// "Options" (the local folders, the anonymous-login password and listing options) and that
// page's child "Advanced" (recycling, keep-alive, the transfer log, the permissions of
// uploaded files and folders, the queue).
//
// Leaving "Options" checks each local folder that is not empty: a relative one is offered in
// its full form and a missing one for creation (the folder is made at once, whatever the
// dialog's end). Leaving "Advanced" checks the two permissions as octal masks of at most 7777
// and, while logging is on, that the log file's folder exists and is writable and its name is
// a file name.
#pragma once

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kGlobalFileTransferPage;
extern const PageDescriptor kGlobalTransferOptionsPage;
extern const PageDescriptor kGlobalTransferAdvancedPage;
