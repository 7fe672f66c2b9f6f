// Sound files named by the options ("Connect Sound File" and the like), played without
// waiting.
#pragma once

// Plays the file after expanding its variables (ExpandPath), asynchronously, and not when
// another sound still plays; nothing for a null or empty name or one whose expansion fails.
// With `noDefaultSound`, a file that cannot be played gives silence rather than the
// system's default sound.
void PlaySoundFile(const char16_t* file, bool noDefaultSound);
