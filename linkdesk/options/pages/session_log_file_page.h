// The Session Options page of the session log: the log file's name pattern (kept as typed,
// checked after its substitutions are expanded), when and how the log is written, and the
// custom texts written on connect, on disconnect and on each line.
#pragma once

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kSessionLogFilePage;
