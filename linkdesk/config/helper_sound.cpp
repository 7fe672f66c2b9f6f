// Playing the sound files of the options.
#include "linkdesk/config/helper_sound.h"

#include "foundation/path_variables.h"
#include "platform/sound.h"

// Turns an option's sound file name into an asynchronous play request; a name that is empty before
// or after expansion returns early, so the platform is never asked to play nothing.
void PlaySoundFile(const char16_t* file, bool noDefaultSound) {
    if (file == nullptr || *file == u'\0') {
        return;
    }
    const YUnicodeString expanded = ExpandPath(YUnicodeString(file));
    if (expanded.IsEmpty()) {
        return;
    }
    platform::DWORD flags = platform::SND_ASYNC | platform::SND_FILENAME | platform::SND_NOWAIT;
    if (noDefaultSound) {
        flags |= platform::SND_NODEFAULT;
    }
    platform::PlaySoundW(expanded, nullptr, flags);
}
