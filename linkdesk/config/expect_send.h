// Logon expect/send lists: what a session waits for after connecting and what it answers,
// and their stored text form ("Login Script V2").
//
// The stored text is a run of triples, each field followed by the unit separator U+001F:
// the hide flag ("1" or "0"), the expected text and the text to send. A trailing triple
// that lacks a field is ignored on reading. The separator cannot be escaped, so it is
// removed from texts before they are stored: a text holding it would otherwise split into
// other fields on the next load.
//
// The older list ("Login Script") is the record that DecodeSimpleScript reads (a flag byte
// and up to seven pairs); it is converted once into the text form and never written.
#pragma once

#include <vector>

#include "foundation/strings.h"

// One logon action: the send text is shown masked in the editor when `hide` is set.
struct ExpectSendItem {
    bool hide = false;
    YUnicodeString expect;
    YUnicodeString send;
};

using ExpectSendList = std::vector<ExpectSendItem>;

inline constexpr char16_t kExpectSendSeparator = u'\x1F';

// The stored text of the list (secure: send texts may be passwords).
YUnicodeString BuildExpectSendScriptV2(const ExpectSendList& items);
// Appends one item per complete triple of the stored text (nothing for an empty text). The
// hide flag is set unless the flag field begins with "0".
void ParseExpectSendScriptV2(const YUnicodeString& text, ExpectSendList& items);

// The older list's plain text converted into the stored text form. Bit 2 of its flag byte
// goes to `sendInitialReturn`; pairs 1-7 take their hide flags from bits 7, 6, 5, 4, 3, 1
// and 0; a pair is kept when it is hidden or holds a text. False (outputs untouched) when
// the older text is damaged or holds neither a set flag nor a pair.
bool MigrateSimpleScriptToV2(const YUnicodeString& olderText, YUnicodeString& v2Text,
                             bool& sendInitialReturn);
