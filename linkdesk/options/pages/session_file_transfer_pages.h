// The Session Options pages of the file-transfer program: "File Transfer" (the local and
// remote starting folders and three listing and transfer switches that may follow the
// global ones) and its child "FTP/SFTP" (the server's operating system and time zone, the
// case of uploaded names and the file creation mask).
//
// The FTP/SFTP page keeps a stored time zone that this machine does not know, as an extra
// entry of the list; the mask may be edited only for the FTP kinds of transfer, and its
// page follows a change of the transfer protocol on the connection page at once (the
// dialog refreshes it). A session whose connection settings are locked shows the system,
// the time zone and the mask disabled.
#pragma once

#include <string>
#include <vector>

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kSessionFileTransferPage;
extern const PageDescriptor kSessionFtpSftpPage;

// Whether the transfer protocol lets the user choose the mask of created files: "FTP",
// "FTP/SSL (implicit)" and "FTP/SSL (explicit)", ignoring case.
bool TransferProtocolHasCreationMask(std::u16string_view protocol);

// The time-zone list: "Automatic detect" (stored as empty), then each zone this machine
// knows by its display name (stored as its key name).
std::vector<PageListEntry> TimeZoneEntries();
