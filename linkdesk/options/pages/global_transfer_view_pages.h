// The Global Options pages of the file-transfer program's "View", "FTP" and "Sound":
//
// "View": what its windows show, the log window's buffer (50..32500 lines, with an
// accelerating up-down) and the transfer window's number style.
//
// "FTP": the receive and send socket buffers, each the system's default size (stored as -1;
// the disabled edit shows 8192) or a size of 1024..65536 bytes typed beside "Size (bytes):",
// passive data connections ("Data Connection Type" 2, active 1) and server-to-server
// transfers.
//
// "Sound": the sound files of four events, each with "..." to browse for a ".wav" file
// (starting from the edit's expanded text, or the system's sound folder) and a play button
// enabled while its edit holds a text. A text must expand to an existing file that is not a
// folder ("Invalid sound file."); one whose variables cannot be expanded is reported and
// kept. Texts are stored as typed.
#pragma once

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kGlobalViewPage;
extern const PageDescriptor kGlobalFtpPage;
extern const PageDescriptor kGlobalSoundPage;

// The folder a sound browse starts in when its edit is empty.
inline constexpr char16_t kSystemSoundFolder[] = u"/usr/share/sounds";
