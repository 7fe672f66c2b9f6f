// How the Global Options dialog's Default Session page picks sessions and folders to open at
// start-up: the connect dialog in its multi-select browse mode, which the connect dialog's
// side installs when the library loads (tests install their own). IDOK with the picked
// paths appended to `paths`.
#pragma once

#include <functional>

#include "foundation/string_array.h"

using AutoSessionPicker = std::function<int(const char16_t* caption, YStringArray& paths)>;
// Installs the picker; returns the previous one.
AutoSessionPicker SetAutoSessionPicker(AutoSessionPicker picker);
