// Built-ins on texts: lengths and parts, searching and replacing, splitting and joining,
// case and blanks, repeated characters, comparison, and characters and their codes. A
// Null text gives Null where the language says so; positions count from 1.
#include <algorithm>
#include <vector>

#include "platform/scripting/vbscript/vbs_arrays.h"
#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/scripting/vbscript/vbs_limits.h"
#include "platform/text.h"

namespace platform::vbscript {

namespace {

// Each script function here reads and checks its arguments, works on UTF-16 strings and leaves its
// answer in `call.result`, directly or through ReturnText; a failed step ends it at once through
// VBS_TRY. Numbers such as a start or a count are mostly checked before the text is tested for
// Null, so a bad number fails even with a Null text. To ignore case, the functions search
// lower-cased copies, while the texts they return are cut from the originals. The table at the end
// ties each script name to its function and argument counts, and TextBuiltins hands that table
// out.
constexpr LONG kBinaryCompare = 0;

// Lower-cases one UTF-16 unit at a time, so the copy is as long as the original. InStr, InStrRev,
// Replace and Split rely on this: an index found in the copy is used as an index into the
// original.
std::u16string Folded(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) {
        c = towlower(c);
    }
    return folded;
}

// The compare mode argument: 0 binary, 1 text (without regard to case).
HRESULT CompareMode(const BuiltinCall& call, std::size_t index, bool* ignoreCase) {
    LONG mode = kBinaryCompare;
    VBS_TRY(OptionalLong(call, index, kBinaryCompare, &mode));
    // Mode 1 alone folds case; 0 and any other positive mode compare as binary.
    if (mode < 0) {
        return InvalidCall();
    }
    *ignoreCase = mode == 1;
    return S_OK;
}

// The two texts at `first` and `first + 1`, folded when the compare mode at `modeIndex` asks
// to ignore case; `*isNull` (and nothing read) when either is Null.
HRESULT TwoTexts(const BuiltinCall& call, std::size_t first, std::size_t modeIndex,
                 std::u16string* a, std::u16string* b, bool* isNull) {
    bool ignoreCase = false;
    VBS_TRY(CompareMode(call, modeIndex, &ignoreCase));
    *isNull = IsNullArg(call, first) || IsNullArg(call, first + 1);
    // Both outputs stay untouched here, so a caller must test `*isNull` before it uses them.
    if (*isNull) {
        return S_OK;
    }
    VBS_TRY(TextArg(call, first, a));
    VBS_TRY(TextArg(call, first + 1, b));
    if (ignoreCase) {
        *a = Folded(*a);
        *b = Folded(*b);
    }
    return S_OK;
}

// The length counts UTF-16 units, so a character stored as a surrogate pair counts as 2.
HRESULT Len(BuiltinCall& call) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    call.result = Value::Long(static_cast<LONG>(text.size()));
    return S_OK;
}

// Left and Right: the first or last `n` characters.
HRESULT Side(BuiltinCall& call, bool left) {
    LONG count = 0;
    VBS_TRY(LongArg(call, 1, &count));
    // Tested ahead of Null: Left(Null, -1) is an invalid call, while Left(Null, 2) gives Null.
    if (count < 0) {
        return InvalidCall();
    }
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    // Capping the count at the length keeps `text.size() - taken` below from wrapping under zero.
    // Right("abc", 5) takes 3 and starts at 0, which gives the whole text; Right("abc", 2) starts
    // at 1 and gives "bc".
    const std::size_t taken = std::min<std::size_t>(static_cast<std::size_t>(count), text.size());
    const std::u16string_view view = text;
    return ReturnText(call, left ? view.substr(0, taken) : view.substr(text.size() - taken));
}

HRESULT Left(BuiltinCall& call) {
    return Side(call, true);
}

HRESULT Right(BuiltinCall& call) {
    return Side(call, false);
}

HRESULT Mid(BuiltinCall& call) {
    LONG start = 0;
    LONG length = -1;
    VBS_TRY(LongArg(call, 1, &start));
    VBS_TRY(OptionalLong(call, 2, -1, &length));
    // A length of -1 stands for one left out, so Has is needed to tell that from a script passing
    // -1 itself, which is refused.
    if (start < 1 || (call.Has(2) && length < 0)) {
        return InvalidCall();
    }
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    const auto from = static_cast<std::size_t>(start - 1);
    // Needed before substr, which throws when its start lies past the end. A start beyond the text
    // gives an empty text, not an error.
    if (from >= text.size()) {
        return ReturnText(call, u"");
    }
    const std::size_t count = length < 0 ? std::u16string::npos : static_cast<std::size_t>(length);
    const std::u16string_view view = text;
    // substr cuts an overlong count at the end of the text. Mid("abcdef", 3, 2) has `from` 2 and
    // `count` 2 and gives "cd".
    return ReturnText(call, view.substr(from, count));
}

// InStr([start,] text, what[, compare]): the position of the first `what` from `start`.
HRESULT InStr(BuiltinCall& call) {
    // The number of arguments decides their meaning: with two, they are the text and what to find;
    // from three on, the first is the start. A compare mode can therefore be given only together
    // with a start.
    const bool hasStart = call.count >= 3;
    const std::size_t first = hasStart ? 1 : 0;
    LONG start = 1;
    if (hasStart) {
        VBS_TRY(LongArg(call, 0, &start));
        if (start < 1) {
            return InvalidCall();
        }
    }
    std::u16string text;
    std::u16string what;
    bool isNull = false;
    VBS_TRY(TwoTexts(call, first, first + 2, &text, &what, &isNull));
    if (isNull) {
        call.result = Value::Null();
        return S_OK;
    }
    const auto from = static_cast<std::size_t>(start - 1);
    LONG position = 0;
    if (from <= text.size()) {
        // The index found counts from 0 and the answer from 1, which leaves 0 free for "not
        // found". InStr(3, "banana", "an") searches from index 2, finds index 3 and gives 4. An
        // empty `what` matches right at the start position.
        const std::size_t found = what.empty() ? from : text.find(what, from);
        position = found == std::u16string::npos ? 0 : static_cast<LONG>(found + 1);
    }
    call.result = Value::Long(position);
    return S_OK;
}

// InStrRev(text, what[, start[, compare]]): the position of the last `what` that ends at or
// before `start` (-1: the end).
HRESULT InStrRev(BuiltinCall& call) {
    LONG start = -1;
    VBS_TRY(OptionalLong(call, 2, -1, &start));
    // -1 means the end of the text, so it passes; 0 and anything below -1 are refused.
    if (start == 0 || start < -1) {
        return InvalidCall();
    }
    std::u16string text;
    std::u16string what;
    bool isNull = false;
    VBS_TRY(TwoTexts(call, 0, 3, &text, &what, &isNull));
    if (isNull) {
        call.result = Value::Null();
        return S_OK;
    }
    const std::size_t end = start == -1 ? text.size() : static_cast<std::size_t>(start);
    LONG position = 0;
    // A start past the end of the text gives 0 and is not pulled back to the end.
    if (end <= text.size()) {
        if (what.empty()) {
            position = static_cast<LONG>(end);
        } else if (what.size() <= end) {
            // Cutting the text at `end` makes a match lie wholly before it. InStrRev("banana",
            // "an", 4) searches "bana" and gives 2, because the later "an" would end at position
            // 5.
            const std::u16string_view head = std::u16string_view{text}.substr(0, end);
            const std::size_t found = head.rfind(what);
            position = found == std::u16string::npos ? 0 : static_cast<LONG>(found + 1);
        }
    }
    call.result = Value::Long(position);
    return S_OK;
}

// Replace(text, find, with[, start[, count[, compare]]]): the text from `start` on with up
// to `count` (-1: every) occurrences replaced.
HRESULT Replace(BuiltinCall& call) {
    LONG start = 1;
    LONG count = -1;
    VBS_TRY(OptionalLong(call, 3, 1, &start));
    VBS_TRY(OptionalLong(call, 4, -1, &count));
    if (start < 1 || count < -1) {
        return InvalidCall();
    }
    bool ignoreCase = false;
    VBS_TRY(CompareMode(call, 5, &ignoreCase));
    // Null is tested for the text alone; `find` and `with` go straight to TextArg.
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    std::u16string find;
    std::u16string with;
    VBS_TRY(TextArg(call, 0, &text));
    VBS_TRY(TextArg(call, 1, &find));
    VBS_TRY(TextArg(call, 2, &with));
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) {
        return ReturnText(call, u"");
    }
    const std::u16string_view whole = text;
    // What stands before `start` is dropped from the result. Replace("abcabc", "a", "x", 4) works
    // on the last "abc" and gives "xbc".
    const std::u16string_view rest = whole.substr(from);
    // An empty `find` must not reach the loop: it would match at `at` each time without moving on,
    // and with a count of -1 the search for a next match would never run out.
    if (find.empty() || count == 0) {
        return ReturnText(call, rest);
    }
    // The search runs on this copy, while the kept pieces come from `rest`, so text that is not
    // replaced keeps its case.
    const std::u16string folded = ignoreCase ? Folded(rest) : std::u16string(rest);
    const std::u16string needle = ignoreCase ? Folded(find) : find;
    std::u16string result;
    std::size_t at = 0;
    for (LONG done = 0; count < 0 || done < count; ++done) {
        const std::size_t found = folded.find(needle, at);
        if (found == std::u16string::npos) {
            break;
        }
        result.append(rest.substr(at, found - at));
        result.append(with);
        // The search goes on behind the match in the source, so inserted text is never searched
        // again: Replace("aa", "a", "aa") gives "aaaa" and ends.
        at = found + needle.size();
        // Tested in each round, so a long `with` and many matches stop early instead of building
        // the whole text first.
        if (result.size() > kMaxStringLength) {
            return ScodeOfNumber(kOutOfStringSpace);
        }
    }
    result.append(rest.substr(at));
    return ReturnText(call, result);
}

// Split(text[, delimiter[, limit[, compare]]]): the parts as an array of texts.
HRESULT Split(BuiltinCall& call) {
    std::u16string text;
    std::u16string delimiter = u" ";
    LONG limit = -1;
    VBS_TRY(TextArg(call, 0, &text));
    if (call.Has(1)) {
        VBS_TRY(TextArg(call, 1, &delimiter));
    }
    VBS_TRY(OptionalLong(call, 2, -1, &limit));
    if (limit < -1) {
        return InvalidCall();
    }
    bool ignoreCase = false;
    VBS_TRY(CompareMode(call, 3, &ignoreCase));
    std::vector<std::u16string> parts;
    // An empty text or a limit of 0 leaves `parts` empty, and the script gets an array without
    // elements.
    if (!text.empty() && limit != 0) {
        // Folding keeps each character in its place, so positions in the folded text are
        // those of the text.
        const std::u16string searched = ignoreCase ? Folded(text) : text;
        const std::u16string needle = ignoreCase ? Folded(delimiter) : delimiter;
        std::size_t at = 0;
        for (;;) {
            // The last part allowed takes all that remains, delimiters included. Split("a,b,c",
            // ",", 2) gives "a" and "b,c". An empty delimiter likewise gives the whole text as one
            // part.
            const bool last = limit != -1 && static_cast<LONG>(parts.size()) == limit - 1;
            const std::size_t found =
                needle.empty() || last ? std::u16string::npos : searched.find(needle, at);
            if (found == std::u16string::npos) {
                // After a trailing delimiter `at` equals the length, which substr accepts: "a,"
                // gives "a" and an empty part.
                parts.push_back(text.substr(at));
                break;
            }
            parts.push_back(text.substr(at, found - at));
            at = found + delimiter.size();
            if (parts.size() > kMaxArrayElements) {
                return ScodeOfNumber(kOutOfMemory);
            }
        }
    }
    Value array;
    // The bound is the highest index, not the count: three parts pass 2 and none pass -1.
    VBS_TRY(MakeArray({static_cast<LONG>(parts.size()) - 1}, array));
    auto* elements = static_cast<VARIANT*>(array.Get().parray->pvData);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Value part = Value::Text(parts[i]);
        // Release hands the text over to the array; without it `part` would free at the end of the
        // round what the element still points to.
        elements[i] = part.Release();
    }
    call.result = std::move(array);
    return S_OK;
}

// Join(list[, delimiter]): the texts of a one-dimensional array's elements joined.
HRESULT Join(BuiltinCall& call) {
    const VARIANT& list = Deref(call.Arg(0));
    // The loop below walks the elements as one flat row of VARIANTs, so the shape must be settled
    // before the data is touched.
    if (!IsArray(list) || list.parray == nullptr || SafeArrayGetDim(list.parray) != 1) {
        return ScodeOfNumber(kTypeMismatch);
    }
    std::u16string delimiter = u" ";
    if (call.Has(1)) {
        VBS_TRY(ToText(Deref(call.Arg(1)), &delimiter));
    }
    std::u16string joined;
    const ULONG count = list.parray->rgsabound[0].cElements;
    const auto* elements = static_cast<const VARIANT*>(list.parray->pvData);
    for (ULONG i = 0; i < count; ++i) {
        if (i > 0) {
            joined += delimiter;
        }
        // A Null element adds nothing but keeps its delimiter: "a", Null, "b" joined with "-"
        // gives "a--b".
        if (elements[i].vt != VT_NULL) {
            std::u16string part;
            VBS_TRY(ToText(elements[i], &part));
            joined += part;
        }
        if (joined.size() > kMaxStringLength) {
            return ScodeOfNumber(kOutOfStringSpace);
        }
    }
    return ReturnText(call, joined);
}

// Filter(list, value[, include[, compare]]): the texts of a one-dimensional array that hold
// `value` (or, with include False, that do not), as a new array from 0.
HRESULT Filter(BuiltinCall& call) {
    const VARIANT& list = Deref(call.Arg(0));
    if (!IsArray(list) || list.parray == nullptr || SafeArrayGetDim(list.parray) != 1) {
        return ScodeOfNumber(kTypeMismatch);
    }
    std::u16string value;
    VBS_TRY(ToText(Deref(call.Arg(1)), &value));
    bool include = true;
    if (call.Has(2)) {
        VBS_TRY(ToBoolean(Deref(call.Arg(2)), &include));
    }
    bool ignoreCase = false;
    if (call.Has(3)) {
        LONG mode = 0;
        VBS_TRY(ToLong(Deref(call.Arg(3)), &mode));
        ignoreCase = mode == 1;
    }
    const std::u16string needle = ignoreCase ? Folded(value) : value;
    std::vector<std::u16string> kept;
    const ULONG count = list.parray->rgsabound[0].cElements;
    const auto* elements = static_cast<const VARIANT*>(list.parray->pvData);
    for (ULONG i = 0; i < count; ++i) {
        // A Null element counts as an empty text, and if kept it enters the new array as one.
        std::u16string text;
        if (elements[i].vt != VT_NULL) {
            VBS_TRY(ToText(elements[i], &text));
        }
        const bool holds = (ignoreCase ? Folded(text) : text).find(needle) != std::u16string::npos;
        // One comparison serves both directions. For "ab", "cd", "ABC" and the value "b" with mode
        // 1, include True keeps "ab" and "ABC" in their own case, and False keeps "cd". An empty
        // value is found in every element.
        if (holds == include) {
            kept.push_back(std::move(text));
        }
    }
    Value array;
    VBS_TRY(MakeArray({static_cast<LONG>(kept.size()) - 1}, array));
    auto* made = static_cast<VARIANT*>(array.Get().parray->pvData);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        Value part = Value::Text(kept[i]);
        made[i] = part.Release();
    }
    call.result = std::move(array);
    return S_OK;
}

HRESULT StrReverse(BuiltinCall& call) {
    // Unlike UCase or Trim, a Null here is an error and does not give Null.
    if (IsNullArg(call, 0)) {
        return ScodeOfNumber(kInvalidUseOfNull);
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    return ReturnText(call, std::u16string(text.rbegin(), text.rend()));
}

// UCase and LCase.
HRESULT ChangeCase(BuiltinCall& call, char16_t (*change)(char16_t)) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    // The change works in place, one unit for one unit, so the length never changes.
    for (char16_t& c : text) {
        c = change(c);
    }
    return ReturnText(call, text);
}

HRESULT UCase(BuiltinCall& call) {
    return ChangeCase(call, towupper);
}

HRESULT LCase(BuiltinCall& call) {
    return ChangeCase(call, towlower);
}

// Trim, LTrim and RTrim: the spaces at the start, the end, or both, removed.
HRESULT Strip(BuiltinCall& call, bool start, bool end) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    std::u16string_view view(text);
    // Only the space character is removed; tabs and line breaks stay. The test for empty ends the
    // loop on a text of nothing but spaces, where front() would have nothing to read.
    while (start && !view.empty() && view.front() == u' ') {
        view.remove_prefix(1);
    }
    while (end && !view.empty() && view.back() == u' ') {
        view.remove_suffix(1);
    }
    return ReturnText(call, view);
}

HRESULT Trim(BuiltinCall& call) {
    return Strip(call, true, true);
}

HRESULT LTrim(BuiltinCall& call) {
    return Strip(call, true, false);
}

HRESULT RTrim(BuiltinCall& call) {
    return Strip(call, false, true);
}

// The common end of Space and String. The sign is tested before the cast, which would turn a
// negative count into a huge one, and the limit before the string is allocated.
HRESULT Repeat(BuiltinCall& call, LONG count, char16_t c) {
    if (count < 0) {
        return InvalidCall();
    }
    if (static_cast<std::size_t>(count) > kMaxStringLength) {
        return ScodeOfNumber(kOutOfStringSpace);
    }
    return ReturnText(call, std::u16string(static_cast<std::size_t>(count), c));
}

HRESULT Space(BuiltinCall& call) {
    LONG count = 0;
    VBS_TRY(LongArg(call, 0, &count));
    return Repeat(call, count, u' ');
}

// String(count, character): a character given as a code or as the first of a text.
HRESULT String(BuiltinCall& call) {
    LONG count = 0;
    VBS_TRY(LongArg(call, 0, &count));
    // This comes before Repeat looks at the count, so String(-1, Null) gives Null.
    if (IsNullArg(call, 1)) {
        call.result = Value::Null();
        return S_OK;
    }
    const VARIANT& character = call.Arg(1);
    char16_t c = 0;
    // The argument's type decides, not its content: the text "65" repeats "6", while the number 65
    // repeats "A".
    if (character.vt == VT_BSTR) {
        const std::u16string_view text = TextOf(character);
        if (text.empty()) {
            return InvalidCall();
        }
        c = text.front();
    } else {
        LONG code = 0;
        VBS_TRY(ToLong(character, &code));
        // Codes wrap at 256: 321 gives 65, "A". The cast to unsigned keeps the remainder from
        // being negative, so -1 gives 255.
        c = static_cast<char16_t>(static_cast<unsigned>(code) % 256);
    }
    return Repeat(call, count, c);
}

HRESULT StrComp(BuiltinCall& call) {
    std::u16string a;
    std::u16string b;
    bool isNull = false;
    VBS_TRY(TwoTexts(call, 0, 2, &a, &b, &isNull));
    if (isNull) {
        call.result = Value::Null();
        return S_OK;
    }
    const int compared = a.compare(b);
    // compare promises only a sign, so it is reduced to -1, 0 or 1. In binary mode "a" (97)
    // against "B" (66) gives 1; in text mode "a" against "b" gives -1.
    call.result = Value::Short(static_cast<SHORT>(compared < 0 ? -1 : compared > 0 ? 1 : 0));
    return S_OK;
}

// Chr: a character of the ANSI code page by its code (0 to 255).
HRESULT Chr(BuiltinCall& call) {
    LONG code = 0;
    VBS_TRY(LongArg(call, 0, &code));
    if (code < 0 || code > 255) {
        return InvalidCall();
    }
    const char byte = static_cast<char>(code);
    char16_t c = 0;
    // When the code page does not turn the byte into exactly one character, the code itself is
    // used as the character.
    if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &c, 1) != 1) {
        c = static_cast<char16_t>(code);
    }
    return ReturnText(call, std::u16string_view(&c, 1));
}

// ChrW: a character by its UTF-16 code (-32768 to 65535, a negative code counting from
// 65536).
HRESULT ChrW(BuiltinCall& call) {
    LONG code = 0;
    VBS_TRY(LongArg(call, 0, &code));
    if (code < -32768 || code > 65535) {
        return InvalidCall();
    }
    // This takes back what AscW gives: the character with code 65313 comes out of AscW as -223,
    // and -223 + 65536 is 65313 again.
    const auto c = static_cast<char16_t>(code < 0 ? code + 65536 : code);
    return ReturnText(call, std::u16string_view(&c, 1));
}

HRESULT FirstCharacter(const BuiltinCall& call, char16_t* c) {
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    // An empty text has no first character, so Asc and AscW both fail on it with an invalid call.
    if (text.empty()) {
        return InvalidCall();
    }
    *c = text.front();
    return S_OK;
}

// Asc: the ANSI code of the first character ('?' for one the code page lacks).
HRESULT Asc(BuiltinCall& call) {
    char16_t c = 0;
    VBS_TRY(FirstCharacter(call, &c));
    char byte = '?';
    WideCharToMultiByte(CP_ACP, 0, &c, 1, &byte, 1, nullptr, nullptr);
    // Going through unsigned char keeps codes from 128 up positive: the byte 0xE9 gives 233, where
    // a signed char would give -23.
    call.result = Value::Short(static_cast<SHORT>(static_cast<unsigned char>(byte)));
    return S_OK;
}

// AscW: the UTF-16 code of the first character, as a signed Integer.
HRESULT AscW(BuiltinCall& call) {
    char16_t c = 0;
    VBS_TRY(FirstCharacter(call, &c));
    call.result = Value::Short(static_cast<SHORT>(c));
    return S_OK;
}

// Each row holds the script name, the least and the most arguments, and the function. The
// functions read their required arguments without Has, so the least count must cover them. Join
// and Filter, the rows with a further `true`, are the ones that pass their arguments through Deref
// themselves.
constexpr Builtin kTextBuiltins[] = {
    {u"Len", 1, 1, Len},
    {u"Left", 2, 2, Left},
    {u"Right", 2, 2, Right},
    {u"Mid", 2, 3, Mid},
    {u"InStr", 2, 4, InStr},
    {u"InStrRev", 2, 4, InStrRev},
    {u"Replace", 3, 6, Replace},
    {u"Split", 1, 4, Split},
    {u"Join", 1, 2, Join, true},
    {u"UCase", 1, 1, UCase},
    {u"LCase", 1, 1, LCase},
    {u"Trim", 1, 1, Trim},
    {u"LTrim", 1, 1, LTrim},
    {u"RTrim", 1, 1, RTrim},
    {u"Space", 1, 1, Space},
    {u"String", 2, 2, String},
    {u"StrComp", 2, 3, StrComp},
    {u"Chr", 1, 1, Chr},
    {u"ChrW", 1, 1, ChrW},
    {u"Asc", 1, 1, Asc},
    {u"AscW", 1, 1, AscW},
    {u"Filter", 2, 4, Filter, true},
    {u"StrReverse", 1, 1, StrReverse},
};

}  // namespace

// The span points into the constant table, which lives as long as the program, so a caller may
// keep it.
std::span<const Builtin> TextBuiltins() {
    return kTextBuiltins;
}

}  // namespace platform::vbscript
