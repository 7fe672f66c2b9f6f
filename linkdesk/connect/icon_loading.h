// Loading the icons of file types: an icon group of an icon file or executable picked by
// position or by resource id, its images picked by colour depth, and icons from the
// program's resources. Icons returned belong to the caller, who destroys each once.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

// The sides of the large and the small icons of file types, in pixels.
constexpr int kLargeIconSide = 32;
constexpr int kSmallIconSide = 16;

// The large (32 x 32) and small (16 x 16) icons of the icon group at position `index` of
// `file` (an icon file is one group), or of the group with resource id -index for a
// negative index. Of the group's entries 16 and 32 pixels wide (and at least as high) the
// one with the most bits per pixel not above `maxDepth` is taken for each size (the first
// of equal depths); a size without an entry takes the other's image, scaled. False when the
// file cannot be read, holds no such group, or no entry fits.
bool LoadIconsByColourDepth(const char16_t* file, int index, platform::HICON* large,
                            platform::HICON* small, int maxDepth);

// The position among the file's icon groups of the group with resource id `id`; -1 when
// none has it or the file cannot be read.
int FindIconGroupPosition(const char16_t* file, int id);

// The icon resource `name` (MAKEINTRESOURCEW) of `module` (null: any registered module) made
// at width x height; null when there is no such icon.
platform::HICON LoadIconResource(platform::HINSTANCE module, const char16_t* name, int width,
                                 int height);
