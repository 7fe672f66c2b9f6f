// Tokenisers and joiners over UTF-16 and narrow text.
#include "foundation/string_split.h"

#include <string_view>

namespace {

// The tokeniser, shared by the UTF-16 and the narrow forms.
template <class Char>
bool SplitWithQuotes(const Char* text, YArray<YStringT<Char>>& tokens,
                     const YArray<YStringT<Char>>& separators,
                     const YArray<YStringT<Char>>& quotePairs, bool skipEmpty, bool stripQuotes) {
    using View = std::basic_string_view<Char>;
    tokens.RemoveAll();
    const View input = text != nullptr ? View(text) : View();
    // An empty input gives no token at all, even when empty tokens are kept, while a text of one
    // separator gives two empty ones.
    if (input.empty()) {
        return true;
    }

    // Null outside quotes; otherwise it points at the element of `quotePairs` whose closing
    // character is awaited, so that array must not change during the run.
    const YStringT<Char>* openPair = nullptr;
    std::size_t start = 0;
    YStringT<Char> token;
    bool skipThisEmpty = skipEmpty;

    // A token may be put together from several pieces, because stripped quotes interrupt the run
    // that begins at `start`. With quotes stripped, a"b"c is gathered as a, b and c and becomes
    // the single token abc.
    const auto appendPiece = [&](std::size_t end) {
        if (end > start) {
            token.Append(input.data() + start, static_cast<int>(end - start));
        }
    };
    const auto addToken = [&]() {
        if (!token.IsEmpty() || !skipThisEmpty) {
            tokens.Add(token);
        }
        // The token is emptied whether it was added or skipped, so the next one starts from
        // nothing.
        token.Empty();
    };

    for (std::size_t i = 0; i < input.size(); ++i) {
        const Char c = input[i];
        if (openPair != nullptr) {
            // Inside a quote only the closing character of the open pair matters; separators and
            // other quotes are passed over. The `continue` below also keeps a closing quote from
            // being read as a new opening one when both are the same character.
            if (c == openPair->GetAt(1)) {
                openPair = nullptr;
                if (stripQuotes) {
                    appendPiece(i);
                    start = i + 1;
                }
            }
            continue;
        }

        bool opened = false;
        for (int q = 0; q < quotePairs.GetSize(); ++q) {
            const YStringT<Char>& pair = quotePairs[q];
            if (pair.GetLength() >= 2 && c == pair.GetAt(0)) {
                openPair = &pair;
                opened = true;
                break;
            }
        }
        if (opened) {
            skipThisEmpty = false;  // a quoted token counts even when it is empty
            // When quotes are kept, `start` is not moved, so the quote character simply stays part
            // of the current piece.
            if (stripQuotes) {
                appendPiece(i);
                start = i + 1;
            }
            continue;
        }

        // The first separator in the list that matches wins, not the longest: with ";" listed
        // before ";;", the text "a;;b" is split twice and gives an empty token between a and b.
        for (int s = 0; s < separators.GetSize(); ++s) {
            const YStringT<Char>& separator = separators[s];
            const std::size_t length = static_cast<std::size_t>(separator.GetLength());
            // Near the end substr returns fewer characters than asked for, so a separator that
            // would run past the input compares unequal. An empty separator must be passed over,
            // as it would match everywhere.
            if (length == 0 || input.substr(i, length) != View(separator, length)) {
                continue;
            }
            appendPiece(i);
            addToken();
            start = i + length;
            // The exemption that a quote gave to the finished token must not carry over to the
            // next one.
            skipThisEmpty = skipEmpty;
            i = start - 1;  // the loop's increment moves to the first character after it
            break;
        }
    }
    // No separator follows the last token, so it is completed here. For "a," this adds the empty
    // token after the comma unless empty tokens are skipped.
    appendPiece(input.size());
    addToken();
    return openPair == nullptr;
}

YStringArray OneSeparator(char16_t separator) {
    YStringArray separators;
    // The length 1 is required: the address is that of a single character with no terminating zero
    // behind it. SplitStringA does the same.
    separators.Add(YUnicodeString(&separator, 1));
    return separators;
}

}  // namespace

bool SplitStringWithQuotes(const char16_t* text, YStringArray& tokens,
                           const YStringArray& separators, const YStringArray& quotePairs,
                           bool skipEmpty, bool stripQuotes) {
    return SplitWithQuotes<char16_t>(text, tokens, separators, quotePairs, skipEmpty, stripQuotes);
}

bool SplitStringWithQuotesA(const char* text, YArray<YString>& tokens,
                            const YArray<YString>& separators, const YArray<YString>& quotePairs,
                            bool skipEmpty, bool stripQuotes) {
    return SplitWithQuotes<char>(text, tokens, separators, quotePairs, skipEmpty, stripQuotes);
}

bool SplitString(const char16_t* text, YStringArray& tokens, char16_t separator) {
    // Without quote pairs no quote can open, so the result is true for every text.
    return SplitStringWithQuotes(text, tokens, OneSeparator(separator), YStringArray(), false,
                                 false);
}

bool SplitStringA(const char* text, YArray<YString>& tokens, char separator) {
    YArray<YString> separators;
    separators.Add(YString(&separator, 1));
    return SplitStringWithQuotesA(text, tokens, separators, YArray<YString>(), false, false);
}

bool SplitQuotedString(const char16_t* text, YStringArray& tokens, char16_t separator) {
    YStringArray quotePairs;
    quotePairs.Add(YUnicodeString(u"\"\""));
    return SplitStringWithQuotes(text, tokens, OneSeparator(separator), quotePairs, false, false);
}

YUnicodeString QuoteString(const YUnicodeString& item, const char16_t* quotePair,
                           const char16_t* specials) {
    const std::u16string_view pair = quotePair != nullptr ? quotePair : u"";
    if (pair.empty()) {
        return item;
    }
    const std::u16string_view special = specials != nullptr ? specials : u"";
    const std::u16string_view text = ToU16View(item);
    // Empty `specials` means quote always; otherwise an item holding none of them is returned as
    // it is.
    if (!special.empty() && text.find_first_of(special) == std::u16string_view::npos) {
        return item;
    }
    YUnicodeString quoted;
    quoted.Append(pair[0]);
    quoted.Append(item);
    quoted.Append(pair.size() >= 2 ? pair[1] : pair[0]);
    return quoted;
}

YUnicodeString JoinStrings(const YStringArray& items, const char16_t* separator,
                           const char16_t* quotePair, const char16_t* specials, int mode) {
    YUnicodeString result;
    const std::u16string_view pair = quotePair != nullptr ? quotePair : u"";
    for (int i = 0; i < items.GetSize(); ++i) {
        const YUnicodeString& item = items[i];
        YUnicodeString piece;
        if (!item.IsEmpty()) {
            piece = QuoteString(item, quotePair, specials);
        } else if (mode == kJoinQuoteEmpty) {
            // With an empty quote pair the piece stays empty, yet the item still gets its
            // separator below, so this mode then acts like kJoinKeepEmpty.
            if (!pair.empty()) {
                piece.Append(pair[0]);
                piece.Append(pair.size() >= 2 ? pair[1] : pair[0]);
            }
        } else if (mode != kJoinKeepEmpty) {
            continue;
        }
        // The test looks at the text so far, not at the index. With kJoinKeepEmpty and ",", the
        // items "a", "", "b" give "a,,b", but "", "a" give just "a".
        if (!result.IsEmpty() && separator != nullptr) {
            result.Append(separator);
        }
        result.Append(piece);
    }
    return result;
}

namespace {

// The escapes of DecodeBackslashEscapes over either kind of character.
template <typename Char>
std::basic_string<Char> DecodedEscapes(std::basic_string_view<Char> input) {
    const auto isOctal = [](Char c) { return c >= '0' && c <= '7'; };
    std::basic_string<Char> decoded;
    // An escape takes at least two characters and yields at most one, so the output never outgrows
    // the input.
    decoded.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != '\\') {
            decoded += input[i];
            continue;
        }
        if (++i == input.size()) {
            break;  // a backslash at the very end is dropped
        }
        const Char c = input[i];
        if (isOctal(c)) {
            // The unsigned char keeps the value to 8 bits in both text kinds. \101 runs 1, 8, 65
            // and gives 'A'; \400 runs 4, 32, 256, which wraps to a zero character.
            unsigned char value = static_cast<unsigned char>(c - '0');
            // The first digit is already taken, so at most two more follow: \1234 is the character
            // 83 and then a plain '4'. Looking ahead leaves `i` on the last digit used, and the
            // outer loop steps past it.
            for (int digits = 1; digits < 3 && i + 1 < input.size() && isOctal(input[i + 1]);
                 ++digits) {
                ++i;
                value = static_cast<unsigned char>(value * 8 + (input[i] - '0'));
            }
            decoded += static_cast<Char>(value);
            continue;
        }
        switch (c) {
            case 'b':
                decoded += '\b';
                break;
            case 'e':
                decoded += '\x1b';
                break;
            case 'n':
                decoded += '\n';
                break;
            case 'r':
                decoded += '\r';
                break;
            case 't':
                decoded += '\t';
                break;
            default:
                // This also turns a doubled backslash into one and keeps the digits 8 and 9 as
                // themselves.
                decoded += c;
                break;
        }
    }
    return decoded;
}

}  // namespace

YString DecodeBackslashEscapes(const YString& text) {
    const std::string decoded =
        DecodedEscapes(std::string_view(text, static_cast<std::size_t>(text.GetLength())));
    // The length is passed explicitly because an octal escape can produce a zero character, at
    // which a length of -1 would stop. The secure flag is handed on since the standard string does
    // not carry it.
    return YString(decoded.data(), static_cast<int>(decoded.size()), text.IsSecure());
}

YUnicodeString DecodeBackslashEscapes(const YUnicodeString& text) {
    const std::u16string decoded = DecodedEscapes(ToU16View(text));
    return ToYUnicodeString(decoded, text.IsSecure());
}
