// Values between Duktape and automation: texts between Duktape's CESU-8 and UTF-16, and
// VARIANTs to script values and back.
//
// To a script: Empty is undefined, Null null, numbers and booleans themselves, texts
// strings, dates Date objects (the VARIANT's day count taken as UTC), objects host-object
// proxies (js_host_objects.h) or null, and lists arrays (elements in the order they lie).
// From a script: undefined is Empty, null Null, a whole number that fits 32 bits a VT_I4
// and any other number a VT_R8, strings texts, booleans themselves, a host-object proxy
// its object, a Date a date, and an array a list; other objects cannot be passed.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/dispatch.h"

struct duk_hthread;
using duk_context = duk_hthread;

namespace platform::jscript {

// The UTF-16 of a Duktape string's bytes (CESU-8, where a character beyond the BMP may also
// be one 4-byte sequence); malformed bytes become U+FFFD.
std::u16string TextFromDuktape(std::string_view bytes);
// The CESU-8 bytes of a UTF-16 text, each unit on its own, as Duktape keeps strings.
std::string TextToDuktape(std::u16string_view text);

// The string at the index (any value is converted as String() does), as UTF-16.
std::u16string GetText(duk_context* ctx, int index);
void PushText(duk_context* ctx, std::u16string_view text);

// Pushes the value's script form.
void PushVariant(duk_context* ctx, const VARIANT& value);
// Converts the script value at the index into `out` (VT_EMPTY on entry); false for a value
// that cannot be passed to a host object.
bool GetVariant(duk_context* ctx, int index, VARIANT* out);

}  // namespace platform::jscript
