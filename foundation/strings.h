// The foundation's strings: YUnicodeString (UTF-16, the system's text type) and YString
// (narrow bytes: code-page text, UTF-8, raw protocol bytes), and their IString forms.
//
// A string is one pointer to the characters of a counted buffer (foundation/
// string_buffer.h) that copies share; a copy is made only when one of them is about to
// change (copy-on-write), so passing and returning strings costs one atomic increment.
// The characters are always zero-terminated; a zero character inside the length is data
// to comparison and search.
//
// Lengths and indexes are int; a length of -1 means up to the terminating zero. A bad
// index or range raises the string error, a platform::StructuredException with code
// 0xE104004A that nothing is meant to catch.
//
// Secure strings hold secrets: their buffer is wiped before it is freed. A secure variable
// stays secure whatever is assigned to it; a plain one becomes secure when given, or
// appended or inserted, a secure string object; copies, substrings and conversions keep
// the flag, and operator+ is secure when either side is.
//
// Narrow text given to a YUnicodeString, and UTF-16 text given to a YString, is converted
// with the ANSI code page (CP_ACP) unless a code page is given.
#pragma once

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/interfaces.h"
#include "foundation/string_buffer.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/unicode_string.h"

template <class Char>
concept WideStringChar = std::same_as<Char, char16_t>;
template <class Char>
concept NarrowStringChar = std::same_as<Char, char>;

template <class Char>
class YStringIT;

// One class serves both strings; Char is char16_t or char. Operations offered by only one
// of them are constrained to it.
template <class Char>
class YStringT {
public:
    // The character type of the other string class, whose text is converted.
    using OtherChar = std::conditional_t<WideStringChar<Char>, char, char16_t>;
    using View = std::basic_string_view<Char>;

    // --- Construction and assignment ------------------------------------------------------

    YStringT() noexcept;
    // A null or empty source gives the empty string of the requested kind.
    YStringT(const Char* text, int length = -1, bool secure = false);
    YStringT(const OtherChar* text, int length = -1, bool secure = false);
    // Converts the other class's string, keeping its secure flag.
    YStringT(const YStringT<OtherChar>& other);
    // Copies the text of a counted UTF-16 descriptor.
    explicit YStringT(const platform::UNICODE_STRING& text,
                      bool secure = false) requires WideStringChar<Char>;
    YStringT(const YStringT& other) noexcept;
    ~YStringT();

    // Shares the other buffer; a secure target stays secure.
    YStringT& operator=(const YStringT& other);
    YStringT& operator=(const YStringT<OtherChar>& other);
    // Replace the value in the own buffer (kept when private), keeping the secure flag.
    YStringT& operator=(const Char* text);
    YStringT& operator=(const OtherChar* text);

    // Becomes the empty string of the same kind (plain or secure).
    void Empty();

    // --- Access ---------------------------------------------------------------------------

    int GetLength() const { return static_cast<int>(Head()->length); }
    bool IsEmpty() const { return Head()->length == 0; }
    bool IsSecure() const { return Head()->secure; }
    operator const Char*() const { return data_; }

    // The character at index; raises the string error unless 0 <= index < length.
    Char GetAt(int index) const;
    // A writable character of the own copy; index = length is the terminator; raises the
    // string error unless 0 <= index <= length.
    Char& operator[](int index);
    // Sets one byte; raises the string error unless 0 <= index < length.
    void SetAt(int index, Char c) requires NarrowStringChar<Char>;

    // With -1: a writable pointer to the own copy at the current length. Otherwise the
    // value moves into a new buffer with room for exactly `capacity` characters (keeping at
    // most that many, and the secure flag). Follow the writing with ReleaseBuffer.
    Char* GetBuffer(int capacity = -1);
    // Sets the length after writing through GetBuffer: -1 means up to the first zero
    // character; a length beyond the room is cut to it.
    void ReleaseBuffer(int length = -1);

    // The descriptor view of the characters (no copy): lengths in bytes, 0xFFFF when they
    // do not fit 16 bits.
    platform::UNICODE_STRING GetUnicodeString() const requires WideStringChar<Char>;

    // --- Comparison -----------------------------------------------------------------------

    // Case-sensitive over the whole lengths (a null text counts as empty); C++ derives the
    // reversed forms and !=.
    friend bool operator==(const YStringT& a, const YStringT& b) { return a.view() == b.view(); }
    friend bool operator==(const YStringT& a, const Char* b) { return a.view() == ViewOf(b); }

    // Three-way comparison without regard to case.
    int CompareNoCase(const YStringT& other) const;
    int CompareNoCase(const Char* text) const;

    // --- Search ---------------------------------------------------------------------------

    // The index of the first occurrence at or after start, -1 if none; raises the string
    // error unless 0 <= start <= length.
    int Find(const Char* text, int start = 0) const;
    int Find(Char c, int start = 0) const;
    // The index of the last occurrence, -1 if none.
    int ReverseFind(Char c) const;

    // --- Substrings (new strings, secure when this one is) --------------------------------

    // The whole value is shared rather than copied; negative counts give empty strings.
    YStringT Left(int count) const;
    YStringT Right(int count) const;
    // A negative start counts from 0; a start at or beyond the length gives an empty string.
    YStringT Mid(int start, int count) const;
    YStringT Mid(int start) const;

    // --- Editing (each returns the new length unless said otherwise) ----------------------

    int Append(const Char* text, int length = -1);
    int Append(const OtherChar* text, int length = -1, platform::UINT codePage = platform::CP_ACP);
    // Appends the whole string; a secure one makes this string secure.
    int Append(const YStringT& text);
    int Append(Char c) requires WideStringChar<Char>;
    YStringT& operator+=(const YStringT& text);
    YStringT& operator+=(Char c);
    // A narrow character in the ANSI code page.
    YStringT& operator+=(OtherChar c) requires WideStringChar<Char>;

    // Inserts before index; -1 appends; raises the string error for an index beyond the
    // length or below -1.
    int Insert(int index, const Char* text, int length = -1);
    int Insert(int index, const OtherChar* text, int length = -1,
               platform::UINT codePage = platform::CP_ACP);
    int Insert(int index, const YStringT& text);
    int Insert(int index, Char c) requires WideStringChar<Char>;

    // Removes count characters at index; raises the string error for a negative index or
    // count, or a range beyond the length.
    int Delete(int index, int count = 1);

    // Replace every occurrence; return the number replaced. Matches of text do not
    // overlap; an empty or null text replaces nothing; a null replacement deletes.
    int Replace(Char oldChar, Char newChar) requires WideStringChar<Char>;
    int Replace(const Char* text, const Char* replacement);
    // Deletes every occurrence; returns the number removed.
    int Remove(Char c);

    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();
    // Marks the own copy secure.
    void MakeSecure();

    // The left operand followed by the right; secure when either is.
    friend YStringT operator+(const YStringT& left, const YStringT& right) {
        YStringT result(left);
        result += right;
        return result;
    }

    // --- Formatting -----------------------------------------------------------------------

    // Message-style formatting ("%1!d!") of typed inserts. Returns the characters produced,
    // or -1 with the string unchanged. A format the formatter rejects as invalid is taken
    // as it stands, with its inserts unexpanded.
    template <class... Args>
    int Format(const Char* format, const Args&... args) {
        const std::array<platform::FormatArg, sizeof...(Args)> inserts{ToFormatArg(args)...};
        return FormatV(format, inserts);
    }
    int FormatV(const Char* format, std::span<const platform::FormatArg> args);

private:
    template <class C>
    friend class YStringT;
    template <class C>
    friend class YStringIT;

    static Char* EmptyCharacters(bool secure);
    string_buffer::Header* Head() const { return string_buffer::HeaderOf(data_); }
    View view() const { return View(data_, Head()->length); }
    static View ViewOf(const Char* text) { return text ? View(text) : View(); }
    static std::size_t LengthOf(const Char* text, int length);
    static std::size_t LengthOf(const OtherChar* text, int length);

    template <class T>
    static platform::FormatArg ToFormatArg(const T& value) {
        return platform::FormatArg(value);
    }
    template <class C>
    static platform::FormatArg ToFormatArg(const YStringT<C>& value) {
        return platform::FormatArg(value.view());
    }

    // Takes another buffer (already counted for this string) and releases the own.
    void Adopt(string_buffer::Header* header);
    // Makes the buffer private with room for `count` characters (a copy keeps at most that
    // many of the current ones); returns the characters.
    Char* Reserve(std::size_t count);
    void SetLength(std::size_t length);
    // Length 0, keeping a private buffer and the secure flag.
    void Truncate();
    bool Holds(const void* text) const;

    // Replaces the value, making it secure first when asked; text may point into it.
    void AssignText(const Char* text, std::size_t count, bool makeSecure);
    void AssignConverted(const OtherChar* text, std::size_t count, bool makeSecure);
    // Inserts at index (-1 appends) after checking it; text may point into this string.
    int InsertText(int index, const Char* text, std::size_t count);
    // The converted text as a string of this class, secure when this one is.
    YStringT Converted(const OtherChar* text, std::size_t count, platform::UINT codePage) const;

    Char* data_;
};

extern template class YStringT<char16_t>;
extern template class YStringT<char>;

using YUnicodeString = YStringT<char16_t>;
using YString = YStringT<char>;

// YUnicodeString and the standard library's UTF-16 strings hold the same characters over
// the whole length (zeros inside it included). The view stays valid while the string is
// unchanged; a copy made from a secure string is a plain standard string.
inline std::u16string_view ToU16View(const YUnicodeString& text) {
    return {static_cast<const char16_t*>(text), static_cast<std::size_t>(text.GetLength())};
}
inline std::u16string ToU16String(const YUnicodeString& text) {
    return std::u16string(ToU16View(text));
}
inline YUnicodeString ToYUnicodeString(std::u16string_view text, bool secure = false) {
    return YUnicodeString(text.data(), static_cast<int>(text.size()), secure);
}

// The IString form of a string, used as an out-parameter; starts empty.
template <class Char>
class YStringIT final : public IString {
public:
    bool IsEmpty() const override;
    void Assign(const char16_t* text, int length, bool secure) override;
    void Assign(const char* text, int length, bool secure) override;
    void Append(const char* text, int length, platform::UINT codePage) override;
    void Append(const char16_t* text, int length, platform::UINT codePage) override;

    YStringT<Char>& GetString() { return string_; }
    const YStringT<Char>& GetString() const { return string_; }

private:
    YStringT<Char> string_;
};

extern template class YStringIT<char16_t>;
extern template class YStringIT<char>;

using YUnicodeStringI = YStringIT<char16_t>;
using YStringI = YStringIT<char>;
