// What the main frame tells its view through the view's update (platform::View::OnUpdate,
// the hint argument) when the window's look changes outside the view's own settings.
#pragma once

#include "platform/window/window_types.h"

// The global options now hold other colours for the active session's colour scheme: the
// view shows the session in the scheme as the options hold it.
inline constexpr platform::LPARAM kColorSchemeChangedHint = 0x4353;
