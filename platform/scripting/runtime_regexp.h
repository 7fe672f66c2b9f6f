// RegExp (ProgID "VBScript.RegExp", and `New RegExp` in VBScript): regular expressions in
// the languages' syntax over PCRE2, with Pattern, Global (all matches or the first),
// IgnoreCase and Multiline (^ and $ at every line); Test, Execute (a collection of Match
// objects: Value as the default member, FirstIndex from 0, Length and SubMatches) and
// Replace ($1 to $99, $& the match, $` and $' the text before and after it, $$ a '$'). A
// pattern PCRE2 cannot read is "Syntax error in regular expression" (5017).
#pragma once

#include "platform/automation/dispatch.h"

namespace platform {

// A new RegExp with an empty pattern, with one reference for the caller.
IDispatch* CreateRuntimeRegExp();

}  // namespace platform
