// YUnicodeStringI and YStringI: the IString form of the two string classes.
#include "foundation/strings.h"

template <class Char>
bool YStringIT<Char>::IsEmpty() const {
    return string_.IsEmpty();
}

// Text of the class's own character type is copied, the other is converted with the
// ANSI code page.
template <class Char>
void YStringIT<Char>::Assign(const char16_t* text, int length, bool secure) {
    if constexpr (WideStringChar<Char>) {
        string_.AssignText(text, YStringT<Char>::LengthOf(text, length), secure);
    } else {
        string_.AssignConverted(text, YStringT<Char>::LengthOf(text, length), secure);
    }
}

template <class Char>
void YStringIT<Char>::Assign(const char* text, int length, bool secure) {
    if constexpr (WideStringChar<Char>) {
        string_.AssignConverted(text, YStringT<Char>::LengthOf(text, length), secure);
    } else {
        string_.AssignText(text, YStringT<Char>::LengthOf(text, length), secure);
    }
}

// The code page applies only to text that needs converting.
template <class Char>
void YStringIT<Char>::Append(const char* text, int length, platform::UINT codePage) {
    if constexpr (WideStringChar<Char>) {
        string_.Append(text, length, codePage);
    } else {
        string_.Append(text, length);
    }
}

template <class Char>
void YStringIT<Char>::Append(const char16_t* text, int length, platform::UINT codePage) {
    if constexpr (WideStringChar<Char>) {
        string_.Append(text, length);
    } else {
        string_.Append(text, length, codePage);
    }
}

template class YStringIT<char16_t>;
template class YStringIT<char>;
