// Recognition of URLs in the text of a screen: the schemes a user can open from the
// terminal, found in a line's bytes and followed over wrapped rows.
//
// Recognition is text-only. A URL starts with one of the scheme texts "ftp://",
// "gopher://", "http://", "https://", "rlogin://", "ssh1://", "ssh2://", "telnet://" or
// "www." (letters compared without regard to case), runs over the printable ASCII bytes
// 0x21-0x7E after it, continues onto the next row while the line it reaches the end of is
// wrapped, and loses the punctuation that usually closes a sentence around it.
#pragma once

#include <string>

class TermScreen;

// Where a URL lies: from startColumn on its first row to endColumn on endRow.
struct UrlSpan {
    int startColumn = 0;
    int endColumn = 0;
    int endRow = 0;
};

// Finds the first URL whose scheme starts at or after column on the row. Only the cells up
// to a line's last used column are text.
bool FindUrl(const TermScreen& screen, int row, int column, UrlSpan& url);

// Finds the URL of the row that covers the column: on its own row from its start to its
// end, or, when it continues on later rows, from its start to the row's last used column.
// A URL that begins on an earlier row is not found from a row it continued onto.
bool FindUrlCovering(const TermScreen& screen, int row, int column, UrlSpan& url);

// The bytes of a URL found on the row: its first row from the start column, each row it
// continued onto from column 0 up to its last used column, the last row up to the end
// column.
std::string GetUrlBytes(const TermScreen& screen, int row, const UrlSpan& url);
