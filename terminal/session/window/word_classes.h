// WordClasses: the character classes that decide what a double-click selects as a word.
//
// A word is the run of neighbouring cells whose bytes share a class. The default table
// joins letters, digits and the underscore (and the accented letters of the ANSI page)
// into words, groups blanks (NUL, TAB, space) together, gives each control byte class 1
// and each punctuation byte a class of its own. With custom delimiters every byte that is
// no delimiter belongs to one class (-1) and each delimiter groups only with itself; a
// delimiter's class is 256 + its byte, so no delimiter (not even 0xFF) can share the class
// of the word bytes.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/types.h"

class TermLine;

class WordClasses {
public:
    // The class of a byte in the default table.
    static int DefaultClass(platform::BYTE byte);

    // Converts the text to the ANSI code page, decodes its backslash escapes and makes
    // the decoded bytes the delimiters of the custom table (made on the first call).
    void SetDelimiters(std::u16string_view text);
    bool HasCustomTable() const { return custom_ != nullptr; }

    // The class of a byte: from the custom table when useCustom is set and one exists,
    // else from the default table.
    int ClassOf(platform::BYTE byte, bool useCustom) const;

    // The first column of the word that holds the column of the line.
    int FindWordStart(const TermLine& line, int column, bool useCustom) const;
    // The last column of that word, not beyond columns - 1 (the screen's width).
    int FindWordEnd(const TermLine& line, int column, int columns, bool useCustom) const;

private:
    std::unique_ptr<std::array<int, 256>> custom_;
};
