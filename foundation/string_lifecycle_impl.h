// YStringT, part one: construction, assignment, conversion between the classes, access,
// GetBuffer/ReleaseBuffer, the secure flag and the copy-on-write step that every editing
// operation starts with. Included by strings.cpp only, which instantiates both classes.
#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "foundation/string_traits.h"
#include "foundation/strings.h"

namespace sb = string_buffer;

// --- Private helpers ---------------------------------------------------------------------

template <class Char>
std::size_t YStringT<Char>::LengthOf(const Char* text, int length) {
    // Null counts as empty text whatever length was passed, so callers can hand the result on
    // without their own null check.
    if (text == nullptr) {
        return 0;
    }
    return length < 0 ? std::char_traits<Char>::length(text) : static_cast<std::size_t>(length);
}

template <class Char>
std::size_t YStringT<Char>::LengthOf(const OtherChar* text, int length) {
    if (text == nullptr) {
        return 0;
    }
    return length < 0 ? std::char_traits<OtherChar>::length(text)
                      : static_cast<std::size_t>(length);
}

template <class Char>
Char* YStringT<Char>::EmptyCharacters(bool secure) {
    return static_cast<Char*>(sb::CharactersOf(sb::Empty(sizeof(Char), secure)));
}

// Takes over one reference that the caller already owns and drops the one to the old buffer. The
// release comes last because it may free the old block. Shared empty buffers need no reference,
// since counting skips them.
template <class Char>
void YStringT<Char>::Adopt(sb::Header* header) {
    sb::Header* old = Head();
    data_ = static_cast<Char*>(sb::CharactersOf(header));
    sb::Release(old, sizeof(Char));
}

// Returns characters that may be written, with room for count of them. A private buffer that is
// large enough is used in place; a shared, empty or smaller one is replaced by a fresh copy. This
// is what separates a string from its sharers before an edit.
template <class Char>
Char* YStringT<Char>::Reserve(std::size_t count) {
    sb::Header* header = Head();
    if (sb::IsPrivate(header) && header->capacity >= count) {
        return data_;
    }
    if (count > sb::kMaxLength) {
        throw std::length_error("string too long");
    }
    // The new block takes the old one's secure flag, so a secure string stays secure as it grows.
    sb::Header* fresh =
        sb::Allocate(StringTraits<Char>::GrowTo(count), sizeof(Char), header->secure);
    // A count below the current length shortens the text when a copy is made, but not when the
    // buffer is reused. Callers that want to keep the text pass at least its length.
    const std::size_t kept = std::min(header->length, count);
    Char* characters = static_cast<Char*>(sb::CharactersOf(fresh));
    std::char_traits<Char>::copy(characters, data_, kept);
    characters[kept] = Char();
    fresh->length = kept;
    Adopt(fresh);
    return data_;
}

// Writes the header and the terminator without checks: the buffer must be private and length no
// greater than its capacity.
template <class Char>
void YStringT<Char>::SetLength(std::size_t length) {
    Head()->length = length;
    data_[length] = Char();
}

// Sets the length to 0 and keeps the secure flag. A private buffer keeps its capacity for the text
// that follows; a shared one is left to its other holders.
template <class Char>
void YStringT<Char>::Truncate() {
    if (sb::IsPrivate(Head())) {
        SetLength(0);
    } else {
        Adopt(sb::Empty(sizeof(Char), IsSecure()));
    }
}

template <class Char>
bool YStringT<Char>::Holds(const void* text) const {
    // std::less orders pointers into unrelated blocks consistently, which the built-in comparison
    // does not promise.
    const std::less<const void*> before;
    // The range covers the whole capacity plus the terminator, not just the current length.
    const void* end = data_ + Head()->capacity + 1;
    return !before(text, data_) && before(text, end);
}

template <class Char>
void YStringT<Char>::AssignText(const Char* text, std::size_t count, bool makeSecure) {
    // Keeps the characters alive when they belong to this string's own buffer.
    const YStringT keep = Holds(text) ? *this : YStringT();
    Truncate();
    // The flag is set while the string is empty, before the new text arrives, so a buffer
    // allocated for that text is already marked secure.
    if (makeSecure) {
        MakeSecure();
    }
    InsertText(-1, text, count);
}

template <class Char>
void YStringT<Char>::AssignConverted(const OtherChar* text, std::size_t count, bool makeSecure) {
    // The conversion lands in a separate string before this one is truncated, so the source is
    // fully read before anything here changes.
    const YStringT converted = Converted(text, count, platform::CP_ACP);
    Truncate();
    if (makeSecure) {
        MakeSecure();
    }
    InsertText(-1, converted.data_, converted.Head()->length);
}

template <class Char>
YStringT<Char> YStringT<Char>::Converted(const OtherChar* text, std::size_t count,
                                         platform::UINT codePage) const {
    YStringT result;
    // Overwriting the pointer loses no reference, because a default-constructed string holds a
    // shared empty buffer. The result takes this string's secure flag, so converted secrets are
    // wiped as well.
    result.data_ = EmptyCharacters(IsSecure());
    if (count == 0) {
        return result;
    }
    if (count > sb::kMaxLength) {
        throw std::length_error("string too long");
    }
    const int source = static_cast<int>(count);
    // The first call, with no output room, only asks for the size; the second fills the buffer. A
    // size of 0 or less yields an empty string and no error.
    const int needed = StringTraits<Char>::Convert(codePage, text, source, nullptr, 0);
    if (needed <= 0) {
        return result;
    }
    Char* characters = result.Reserve(static_cast<std::size_t>(needed));
    const int written = StringTraits<Char>::Convert(codePage, text, source, characters, needed);
    result.SetLength(static_cast<std::size_t>(std::max(written, 0)));
    return result;
}

// Inserts before index, where -1 means the end, and returns the new length. The index is checked
// even when there is nothing to insert.
template <class Char>
int YStringT<Char>::InsertText(int index, const Char* text, std::size_t count) {
    const std::size_t length = Head()->length;
    if (index < -1 || (index >= 0 && static_cast<std::size_t>(index) > length)) {
        sb::RaiseStringError();
    }
    const std::size_t at = index < 0 ? length : static_cast<std::size_t>(index);
    if (count == 0) {
        return GetLength();
    }
    // Comparing with the room left avoids adding length and count before their sum is known to
    // fit.
    if (count > sb::kMaxLength - length) {
        throw std::length_error("string too long");
    }
    // When text points into this string, the extra reference makes the buffer shared. Reserve must
    // then copy it, and the source stays alive and unmoved while characters shift in the new
    // block.
    const YStringT keep = Holds(text) ? *this : YStringT();
    Char* characters = Reserve(length + count);
    // The tail moves first, and its ranges may overlap. Inserting "XY" at 1 in "abcd" moves the 3
    // characters "bcd" from 1 to 3, then the copy gives "aXYbcd".
    std::char_traits<Char>::move(characters + at + count, characters + at, length - at);
    std::char_traits<Char>::copy(characters + at, text, count);
    SetLength(length + count);
    return GetLength();
}

// --- Construction and assignment ---------------------------------------------------------

template <class Char>
YStringT<Char>::YStringT() noexcept : data_(EmptyCharacters(false)) {}

// Starting from an empty buffer of the wanted kind is enough to make the string secure, as Reserve
// passes the flag on. A negative length measures up to the terminator.
template <class Char>
YStringT<Char>::YStringT(const Char* text, int length, bool secure)
    : data_(EmptyCharacters(secure)) {
    InsertText(-1, text, LengthOf(text, length));
}

template <class Char>
YStringT<Char>::YStringT(const OtherChar* text, int length, bool secure)
    : data_(EmptyCharacters(secure)) {
    AssignConverted(text, LengthOf(text, length), false);
}

// A conversion between the two classes inherits the source's secure flag.
template <class Char>
YStringT<Char>::YStringT(const YStringT<OtherChar>& other)
    : data_(EmptyCharacters(other.IsSecure())) {
    AssignConverted(other.data_, other.Head()->length, false);
}

// Length counts bytes, so 10 means 5 characters. Passing it explicitly means the text needs no
// terminator; a null Buffer gives an empty string.
template <class Char>
YStringT<Char>::YStringT(const platform::UNICODE_STRING& text,
                         bool secure) requires WideStringChar<Char>
    : YStringT(text.Buffer, text.Buffer ? text.Length / 2 : 0, secure) {}

// Copying shares the buffer, secure flag included; the characters are copied only when one holder
// edits.
template <class Char>
YStringT<Char>::YStringT(const YStringT& other) noexcept : data_(other.data_) {
    sb::AddRef(Head());
}

template <class Char>
YStringT<Char>::~YStringT() {
    sb::Release(Head(), sizeof(Char));
}

template <class Char>
YStringT<Char>& YStringT<Char>::operator=(const YStringT& other) {
    const bool wasSecure = IsSecure();
    // The new reference is taken before the old one is dropped, so assigning a string to itself
    // cannot free its buffer.
    sb::AddRef(other.Head());
    Adopt(other.Head());
    // A secure string stays secure after taking plain text. MakeSecure then works on a private
    // copy, so the source's buffer is not marked.
    if (wasSecure) {
        MakeSecure();
    }
    return *this;
}

template <class Char>
YStringT<Char>& YStringT<Char>::operator=(const YStringT<OtherChar>& other) {
    // The converted temporary goes through the assignment above, which preserves this string's
    // secure flag.
    return *this = YStringT(other);
}

template <class Char>
YStringT<Char>& YStringT<Char>::operator=(const Char* text) {
    // The false only means that the flag is not added; a string that is already secure remains so.
    // Null text empties the string.
    AssignText(text, LengthOf(text, -1), false);
    return *this;
}

template <class Char>
YStringT<Char>& YStringT<Char>::operator=(const OtherChar* text) {
    AssignConverted(text, LengthOf(text, -1), false);
    return *this;
}

template <class Char>
void YStringT<Char>::Empty() {
    // Unlike Truncate, this gives up the buffer even when it is private, so its capacity is not
    // kept.
    Adopt(sb::Empty(sizeof(Char), IsSecure()));
}

template <class Char>
void YStringT<Char>::MakeSecure() {
    if (IsSecure()) {
        return;
    }
    // The shared empty buffers must not be written, so an empty string switches to the secure one
    // instead of setting a flag.
    if (sb::IsEmptyBuffer(Head())) {
        Adopt(sb::Empty(sizeof(Char), true));
        return;
    }
    // Makes the buffer private first; otherwise the flag would also change for the other strings
    // sharing it.
    Reserve(Head()->length);
    Head()->secure = true;
}

// --- Access ------------------------------------------------------------------------------

template <class Char>
Char YStringT<Char>::GetAt(int index) const {
    if (index < 0 || index >= GetLength()) {
        sb::RaiseStringError();
    }
    return data_[index];
}

template <class Char>
Char& YStringT<Char>::operator[](int index) {
    // An index equal to the length is allowed here and reaches the terminator, while GetAt and
    // SetAt reject it.
    if (index < 0 || index > GetLength()) {
        sb::RaiseStringError();
    }
    // The reference is writable, so the buffer is made private even if the caller only reads. Use
    // it before the string is copied or changed again.
    return Reserve(Head()->length)[index];
}

template <class Char>
void YStringT<Char>::SetAt(int index, Char c) requires NarrowStringChar<Char> {
    if (index < 0 || index >= GetLength()) {
        sb::RaiseStringError();
    }
    Reserve(Head()->length)[index] = c;
}

// Gives the caller characters to write directly; ReleaseBuffer then sets the length. A negative
// capacity keeps the current text and room. Otherwise a new buffer is allocated even if the old
// one would do, and longer text is cut: "hello" with capacity 3 becomes "hel".
template <class Char>
Char* YStringT<Char>::GetBuffer(int capacity) {
    if (capacity < 0) {
        return Reserve(Head()->length);
    }
    const std::size_t room = static_cast<std::size_t>(capacity);
    sb::Header* fresh = sb::Allocate(room, sizeof(Char), IsSecure());
    const std::size_t kept = std::min(Head()->length, room);
    Char* characters = static_cast<Char*>(sb::CharactersOf(fresh));
    std::char_traits<Char>::copy(characters, data_, kept);
    Adopt(fresh);
    SetLength(kept);
    return data_;
}

template <class Char>
void YStringT<Char>::ReleaseBuffer(int length) {
    // Without a GetBuffer before, the buffer may be shared: write only an own copy, and
    // only over characters it holds.
    const std::size_t current = Head()->length;
    // Must be read before Reserve, which makes the buffer private and would hide that a copy was
    // made.
    const bool copied = !sb::IsPrivate(Head());
    Reserve(current);
    // After a copy only the current characters are initialized, so the length may not go past
    // them. In a buffer that was already private, the caller may have filled the whole capacity.
    const std::size_t room = copied ? current : Head()->capacity;
    std::size_t newLength = room;
    if (length >= 0) {
        // A length beyond the room is clamped. With a negative one the text ends at the first zero
        // character, or fills the room if there is none.
        newLength = std::min(static_cast<std::size_t>(length), room);
    } else if (const Char* zero = std::char_traits<Char>::find(data_, room, Char())) {
        newLength = static_cast<std::size_t>(zero - data_);
    }
    SetLength(newLength);
}

// Describes the string's own characters without copying them, so the result is valid only while
// this string lives unchanged.
template <class Char>
platform::UNICODE_STRING YStringT<Char>::GetUnicodeString() const requires WideStringChar<Char> {
    // Some compilers build the UTF-16-only members in the narrow class's explicit
    // instantiation too; the branch keeps them well-formed there.
    if constexpr (WideStringChar<Char>) {
        constexpr std::size_t kLimit = 0xFFFF;
        const sb::Header* header = Head();
        // Both sizes are in bytes, and the room includes the terminator: 5 characters in a
        // capacity of 7 give 10 and 16. A shared empty buffer reports no room, because nobody may
        // write it.
        const std::size_t room = sb::IsEmptyBuffer(header) ? 0 : (header->capacity + 1) * 2;
        return {static_cast<platform::WORD>(std::min(header->length * 2, kLimit)),
                static_cast<platform::WORD>(std::min(room, kLimit)), data_};
    } else {
        return {};
    }
}
