// A stand-in for the SSH terminal program in the utility's program folder: its version
// note is all that makes the terminal count as installed; it is never run.
#include "platform/version_note.h"

DEFINE_VERSION_NOTE(gTerminalVersionNote, platform::VFT_APP, (6 << 16) | 1, (4 << 16) | 489,
                    (6 << 16) | 1, (4 << 16) | 489, "Yorlith Software, Inc.", "Quelltern");

int main() {
    return 0;
}
