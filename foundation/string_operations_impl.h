// YStringT, part two: comparison, search, substrings, editing, case mapping, trimming and
// formatting. Included by strings.cpp only, which instantiates both classes.
#pragma once

#include <string.h>

#include <algorithm>
#include <string>

#include "foundation/string_lifecycle_impl.h"
#include "platform/errors.h"

// --- Comparison and search ---------------------------------------------------------------

template <class Char>
int YStringT<Char>::CompareNoCase(const YStringT& other) const {
    return StringTraits<Char>::CompareNoCase(view(), other.view());
}

template <class Char>
int YStringT<Char>::CompareNoCase(const Char* text) const {
    return StringTraits<Char>::CompareNoCase(view(), ViewOf(text));
}

namespace string_search {

// The index of a find in a view, -1 for none.
inline int IndexOf(std::size_t position) {
    // The views of both character types use std::size_t positions, so this npos equals theirs and
    // one helper serves both classes.
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

}  // namespace string_search

template <class Char>
int YStringT<Char>::Find(const Char* text, int start) const {
    // A start equal to the length is allowed: an empty text is found there, anything else gives
    // -1.
    if (start < 0 || start > GetLength()) {
        sb::RaiseStringError();
    }
    return string_search::IndexOf(view().find(ViewOf(text), static_cast<std::size_t>(start)));
}

template <class Char>
int YStringT<Char>::Find(Char c, int start) const {
    if (start < 0 || start > GetLength()) {
        sb::RaiseStringError();
    }
    return string_search::IndexOf(view().find(c, static_cast<std::size_t>(start)));
}

template <class Char>
int YStringT<Char>::ReverseFind(Char c) const {
    return string_search::IndexOf(view().rfind(c));
}

// --- Substrings --------------------------------------------------------------------------

template <class Char>
YStringT<Char> YStringT<Char>::Left(int count) const {
    return Mid(0, count);
}

template <class Char>
YStringT<Char> YStringT<Char>::Right(int count) const {
    const int length = GetLength();
    // The clamp keeps the start inside the string. With length 5, a count of 2 starts at 3 and a
    // count of 9 starts at 0; a negative count starts at 5 and Mid then returns the empty string.
    return Mid(length - std::clamp(count, 0, length), count);
}

template <class Char>
YStringT<Char> YStringT<Char>::Mid(int start, int count) const {
    const int length = GetLength();
    start = std::max(start, 0);
    if (count <= 0 || start >= length) {
        YStringT empty;
        // The result takes the empty characters of this string's kind, so even an empty substring
        // of a secure string is secure.
        empty.data_ = EmptyCharacters(IsSecure());
        return empty;
    }
    // The count is cut against the remaining length instead of testing start + count, which could
    // overflow for a very large count. Since start is below length here, the remainder is at least
    // 1.
    count = std::min(count, length - start);
    // After the cut, count can equal length only when start is 0, so this is the whole value and
    // the copy shares the buffer.
    if (count == length) {
        return *this;
    }
    return YStringT(data_ + start, count, IsSecure());
}

template <class Char>
YStringT<Char> YStringT<Char>::Mid(int start) const {
    return Mid(start, GetLength());
}

// --- Editing -----------------------------------------------------------------------------

template <class Char>
int YStringT<Char>::Append(const Char* text, int length) {
    return InsertText(-1, text, LengthOf(text, length));
}

template <class Char>
int YStringT<Char>::Append(const OtherChar* text, int length, platform::UINT codePage) {
    return Insert(-1, text, length, codePage);
}

template <class Char>
int YStringT<Char>::Append(const YStringT& text) {
    return Insert(-1, text);
}

template <class Char>
int YStringT<Char>::Append(Char c) requires WideStringChar<Char> {
    return InsertText(-1, &c, 1);
}

template <class Char>
YStringT<Char>& YStringT<Char>::operator+=(const YStringT& text) {
    Insert(-1, text);
    return *this;
}

template <class Char>
YStringT<Char>& YStringT<Char>::operator+=(Char c) {
    InsertText(-1, &c, 1);
    return *this;
}

template <class Char>
YStringT<Char>& YStringT<Char>::operator+=(OtherChar c) requires WideStringChar<Char> {
    Insert(-1, &c, 1, platform::CP_ACP);
    return *this;
}

template <class Char>
int YStringT<Char>::Insert(int index, const Char* text, int length) {
    return InsertText(index, text, LengthOf(text, length));
}

template <class Char>
int YStringT<Char>::Insert(int index, const OtherChar* text, int length, platform::UINT codePage) {
    // The conversion goes to a string of its own, secure when this one is, so converted secret
    // text does not pass through a plain buffer. It must live until InsertText has copied from it.
    const YStringT converted = Converted(text, LengthOf(text, length), codePage);
    return InsertText(index, converted.data_, converted.Head()->length);
}

template <class Char>
int YStringT<Char>::Insert(int index, const YStringT& text) {
    // The own copy turns secure before the secret is copied into it.
    if (text.IsSecure() && index >= -1 && index <= GetLength()) {
        // The index is tested first so that a bad one reaches InsertText, which raises the error,
        // without the string having been made secure. The characters of `text` are read only after
        // this step, because MakeSecure may change the buffer when a string is inserted into
        // itself.
        MakeSecure();
    }
    return InsertText(index, text.data_, text.Head()->length);
}

template <class Char>
int YStringT<Char>::Insert(int index, Char c) requires WideStringChar<Char> {
    return InsertText(index, &c, 1);
}

template <class Char>
int YStringT<Char>::Delete(int index, int count) {
    const int length = GetLength();
    // The order of the tests matters: once index is known to lie in 0 to length, length - index
    // cannot be negative, and comparing count with it avoids the overflow that index + count could
    // have.
    if (index < 0 || count < 0 || index > length || count > length - index) {
        sb::RaiseStringError();
    }
    // Returning before Reserve leaves a shared buffer shared. TrimLeft and TrimRight rely on this
    // when there is nothing to trim.
    if (count == 0) {
        return length;
    }
    Char* characters = Reserve(Head()->length);
    // Source and destination can overlap, which move permits and copy does not. Deleting 2
    // characters at index 1 of "abcdef" moves the 3 characters "def" from index 3 to index 1, and
    // SetLength(4) then leaves "adef".
    std::char_traits<Char>::move(characters + index, characters + index + count,
                                 static_cast<std::size_t>(length - index - count));
    SetLength(static_cast<std::size_t>(length - count));
    return GetLength();
}

template <class Char>
int YStringT<Char>::Replace(Char oldChar, Char newChar) requires WideStringChar<Char> {
    // Counting first means a string without the character is never made private, so it goes on
    // sharing its buffer.
    const int count = static_cast<int>(std::count(view().begin(), view().end(), oldChar));
    if (count != 0) {
        // Reserve may hand back a different buffer, so the characters are reached through its
        // result and not through a view taken earlier.
        Char* characters = Reserve(Head()->length);
        std::replace(characters, characters + Head()->length, oldChar, newChar);
    }
    return count;
}

template <class Char>
int YStringT<Char>::Replace(const Char* text, const Char* replacement) {
    // These are views without a copy, and either text may lie inside this string. That works
    // because this string is left untouched until the finished result is swapped in.
    const View search = ViewOf(text);
    const View with = ViewOf(replacement);
    if (search.empty()) {
        return 0;
    }
    const View source = view();
    YStringT result;
    // The result starts with this string's kind, so the pieces of a secret are gathered in a
    // secure buffer.
    result.data_ = EmptyCharacters(IsSecure());
    int count = 0;
    std::size_t done = 0;
    // Each round copies the text before the match, then the replacement, and resumes after the
    // match. Replacing "X" by "YY" in "aXbXc" moves `done` to 2 and then 4, and the tail "c"
    // completes "aYYbYYc". In "aaa" the text "aa" matches once.
    for (std::size_t found = source.find(search); found != View::npos;
         found = source.find(search, done)) {
        result.InsertText(-1, source.data() + done, found - done);
        result.InsertText(-1, with.data(), with.size());
        done = found + search.size();
        ++count;
    }
    if (count != 0) {
        result.InsertText(-1, source.data() + done, source.size() - done);
        // The swap leaves the old buffer with `result`, whose destructor releases it.
        std::swap(data_, result.data_);
    }
    return count;
}

template <class Char>
int YStringT<Char>::Remove(Char c) {
    const int count = static_cast<int>(std::count(view().begin(), view().end(), c));
    if (count != 0) {
        Char* characters = Reserve(Head()->length);
        // std::remove only shifts the kept characters forward and returns their new end; the
        // length must be set afterwards. Removing '-' from "a-b-" gives an end 2 characters in, so
        // the string becomes "ab".
        Char* end = std::remove(characters, characters + Head()->length, c);
        SetLength(static_cast<std::size_t>(end - characters));
    }
    return count;
}

// --- Case and white space ----------------------------------------------------------------

template <class Char>
void YStringT<Char>::MakeUpper() {
    // An empty string is left alone, which avoids making a private buffer for nothing. Otherwise
    // each character maps to exactly one, so the length stays the same.
    if (!IsEmpty()) {
        Char* characters = Reserve(Head()->length);
        std::transform(characters, characters + Head()->length, characters,
                       StringTraits<Char>::ToUpper);
    }
}

template <class Char>
void YStringT<Char>::MakeLower() {
    if (!IsEmpty()) {
        Char* characters = Reserve(Head()->length);
        std::transform(characters, characters + Head()->length, characters,
                       StringTraits<Char>::ToLower);
    }
}

template <class Char>
void YStringT<Char>::TrimLeft() {
    const View value = view();
    const auto first = std::find_if_not(value.begin(), value.end(), StringTraits<Char>::IsSpace);
    // The iterator is turned into a count before Delete runs, since Delete may replace the buffer
    // that the view looks at. For text of white space only, the count is the whole length.
    Delete(0, static_cast<int>(first - value.begin()));
}

template <class Char>
void YStringT<Char>::TrimRight() {
    const View value = view();
    const auto last = std::find_if_not(value.rbegin(), value.rend(), StringTraits<Char>::IsSpace);
    // The distance from the last kept character to the reverse end is the length to keep: for "ab"
    // followed by two spaces it is 2, and for white space only it is 0.
    const int kept = static_cast<int>(value.rend() - last);
    Delete(kept, GetLength() - kept);
}

// --- Formatting --------------------------------------------------------------------------

template <class Char>
int YStringT<Char>::FormatV(const Char* format, std::span<const platform::FormatArg> args) {
    using platform::FORMAT_MESSAGE_ALLOCATE_BUFFER;
    using platform::FORMAT_MESSAGE_FROM_STRING;
    using platform::FORMAT_MESSAGE_IGNORE_INSERTS;
    static constexpr Char kNoText[1] = {};
    std::basic_string<Char> out;
    // A formatter that throws has failed on its arguments.
    const auto run = [&](platform::DWORD flags, std::span<const platform::FormatArg> inserts) {
        // The last error is cleared first because a return of 0 is ambiguous: only the error code
        // tells an empty result from a failure.
        platform::SetLastError(platform::ERROR_SUCCESS);
        try {
            return StringTraits<Char>::FormatMessage(flags, format ? format : kNoText, out,
                                                     inserts);
        } catch (...) {
            // Whatever was written before the exception is dropped, and the error set here sends
            // the caller into the same second attempt as a format rejected by the formatter
            // itself.
            out.clear();
            platform::SetLastError(platform::ERROR_INVALID_PARAMETER);
            return platform::DWORD{0};
        }
    };
    const platform::DWORD flags = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    platform::DWORD produced = run(flags, args);
    if (produced == 0 && platform::GetLastError() == platform::ERROR_INVALID_PARAMETER) {
        // The second attempt passes no inserts and tells the formatter to leave the insert
        // sequences in the text as they are. Other errors do not get a second attempt.
        produced = run(flags | FORMAT_MESSAGE_IGNORE_INSERTS, {});
    }
    // An empty text is produced without an error; any error leaves the string as it was.
    if (produced == 0 && platform::GetLastError() != platform::ERROR_SUCCESS) {
        return -1;
    }
    // The text was built apart in `out`, so this string can itself be one of the inserts: its old
    // characters are replaced only after they have been read.
    AssignText(out.data(), out.size(), false);
    if (IsSecure()) {
        // The temporary holds a copy of the secret. explicit_bzero is used because the compiler
        // may drop a plain memset on memory that is about to be freed.
        explicit_bzero(out.data(), out.size() * sizeof(Char));
    }
    return GetLength();
}
