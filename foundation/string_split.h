// Tokenisers and joiners: splitting text at separators with optional quote pairs, quoting
// and joining lists of strings, and decoding backslash escapes in narrow text.
//
// A quote pair is a string of two characters, the opening and the closing quote. Inside an
// open quote the separators are plain characters.
#pragma once

#include "foundation/array.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"

// Splits `text` (zero-terminated; null counts as empty) into `tokens`, which is emptied
// first. Separators are tried in list order at each position (case-sensitive; empty ones
// never match); quote pairs in list order. With `skipEmpty`, empty tokens are left out,
// except a token that held a quote (so "" stays as a token). With `stripQuotes`, the quote
// characters are removed from the tokens. Returns false when a quote is still open at the
// end; the tokens are filled either way (the last one runs to the end of the text).
// Quote pairs of fewer than two characters are ignored.
bool SplitStringWithQuotes(const char16_t* text, YStringArray& tokens,
                           const YStringArray& separators, const YStringArray& quotePairs,
                           bool skipEmpty, bool stripQuotes);
bool SplitStringWithQuotesA(const char* text, YArray<YString>& tokens,
                            const YArray<YString>& separators, const YArray<YString>& quotePairs,
                            bool skipEmpty, bool stripQuotes);

// One separator character, no quote pairs, empty tokens kept.
bool SplitString(const char16_t* text, YStringArray& tokens, char16_t separator);
bool SplitStringA(const char* text, YArray<YString>& tokens, char separator);

// One separator character and the double-quote pair; empty tokens and the quotes are kept.
// False when a quote is left open.
bool SplitQuotedString(const char16_t* text, YStringArray& tokens, char16_t separator);

// The item unchanged when the quote pair is empty; otherwise the item between the pair's
// opening and closing character when `specials` is empty or the item holds any of its
// characters; else unchanged. A pair of one character opens and closes with it.
YUnicodeString QuoteString(const YUnicodeString& item, const char16_t* quotePair,
                           const char16_t* specials);

// How JoinStrings treats an empty item.
enum JoinEmptyItems {
    kJoinSkipEmpty = 0,   // left out, with no separator
    kJoinQuoteEmpty = 1,  // written as an empty pair of quotes
    kJoinKeepEmpty = 2,   // written as nothing, with its separator
};

// Joins the items with `separator` between them, each non-empty item as QuoteString gives
// it. A separator goes in front of an item only when the result is not empty at that
// moment, so leading empty items leave no separator. Any mode other than 1 and 2 skips
// empty items.
YUnicodeString JoinStrings(const YStringArray& items, const char16_t* separator,
                           const char16_t* quotePair, const char16_t* specials, int mode);

// Decodes the backslash escapes of narrow text: \ and 1 to 3 octal digits give one byte
// (the value in 8 bits), \b 8, \e 27, \n 10, \r 13, \t 9, a backslash before any other
// character gives that character, and a backslash at the very end is dropped.
YString DecodeBackslashEscapes(const YString& text);
// The same escapes in UTF-16 text, decoded on the text itself (an octal escape gives the
// character of that code), so that no character is lost to a code page.
YUnicodeString DecodeBackslashEscapes(const YUnicodeString& text);
