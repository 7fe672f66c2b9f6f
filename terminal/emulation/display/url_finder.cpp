// URL recognition over a screen's lines: scheme matching, continuation over wrapped rows
// and the removal of closing punctuation.
#include "terminal/emulation/display/url_finder.h"

#include <string_view>

#include "platform/text.h"
#include "terminal/emulation/screen/term_screen.h"

namespace {

using platform::BYTE;

// Bytes that end a sentence or enclose a URL rather than belong to it.
constexpr std::string_view kTerminators = "\\\"&<>^`{|}~()?!;.:,";

char Fold(BYTE b) {
    return platform::tolower(static_cast<char>(b));
}

bool IsUrlByte(BYTE b) {
    return b >= 0x21 && b <= 0x7E;
}

bool IsTerminator(BYTE b) {
    return b != 0 && kTerminators.find(static_cast<char>(b)) != std::string_view::npos;
}

// The scheme text that the byte at the column can begin, or an empty text. The two
// schemes that share a first letter are told apart by a look-ahead inside the used cells.
std::string_view SchemeAt(const TermLine& line, int column) {
    const int lastUsed = line.GetLastUsedColumn();
    auto at = [&](int offset) {
        return column + offset < lastUsed ? Fold(line.GetChar(column + offset)) : '\0';
    };
    switch (Fold(line.GetChar(column))) {
        case 'f':
            return "ftp://";
        case 'g':
            return "gopher://";
        case 'h':
            return at(4) == 's' && at(5) == ':' ? "https://" : "http://";
        case 'r':
            return "rlogin://";
        case 's':
            return at(3) == '1' && at(4) == ':' ? "ssh1://" : "ssh2://";
        case 't':
            return "telnet://";
        case 'w':
            return "www.";
        default:
            return {};
    }
}

bool MatchesScheme(const TermLine& line, int column, std::string_view scheme) {
    if (column + static_cast<int>(scheme.size()) - 1 > line.GetLastUsedColumn()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (Fold(line.GetChar(column + static_cast<int>(i))) != scheme[i]) {
            return false;
        }
    }
    return true;
}

// Extends a URL whose scheme ends at schemeEnd over the printable bytes that follow it,
// onto later rows while each line it fills is wrapped.
void ExtendUrl(const TermScreen& screen, int row, int schemeEnd, UrlSpan& url) {
    url.endRow = row;
    url.endColumn = schemeEnd;
    const TermLine* line = screen.GetLine(row);
    int column = schemeEnd + 1;
    for (;;) {
        const int lastUsed = line->GetLastUsedColumn();
        while (column <= lastUsed && IsUrlByte(line->GetChar(column))) {
            url.endColumn = column;
            ++column;
        }
        if (column <= lastUsed || !line->IsWrapped() || url.endRow + 1 >= screen.GetRows()) {
            return;
        }
        const TermLine* next = screen.GetLine(url.endRow + 1);
        if (next->GetLastUsedColumn() < 0 || !IsUrlByte(next->GetChar(0))) {
            return;
        }
        line = next;
        ++url.endRow;
        url.endColumn = 0;
        column = 1;
    }
}

// Removes closing punctuation from the end; a row the URL continued onto is left whole
// at its column 0 (the URL then ends at the previous row's last used column). Never cuts
// into the scheme, whose last cell is schemeEnd on the first row.
void StripTerminators(const TermScreen& screen, int row, int schemeEnd, UrlSpan& url) {
    for (;;) {
        if (url.endRow == row && url.endColumn <= schemeEnd) {
            return;
        }
        if (!IsTerminator(screen.GetLine(url.endRow)->GetChar(url.endColumn))) {
            return;
        }
        if (url.endColumn > 0) {
            --url.endColumn;
        } else {
            --url.endRow;
            url.endColumn = screen.GetLine(url.endRow)->GetLastUsedColumn();
        }
    }
}

}  // namespace

bool FindUrl(const TermScreen& screen, int row, int column, UrlSpan& url) {
    const TermLine* line = screen.GetLine(row);
    const int lastUsed = line->GetLastUsedColumn();
    for (int start = column < 0 ? 0 : column; start <= lastUsed; ++start) {
        const std::string_view scheme = SchemeAt(*line, start);
        if (scheme.empty() || !MatchesScheme(*line, start, scheme)) {
            continue;
        }
        const int schemeEnd = start + static_cast<int>(scheme.size()) - 1;
        url.startColumn = start;
        ExtendUrl(screen, row, schemeEnd, url);
        StripTerminators(screen, row, schemeEnd, url);
        // A scheme with nothing after it names nothing.
        if (url.endRow == row && url.endColumn <= schemeEnd) {
            continue;
        }
        return true;
    }
    return false;
}

bool FindUrlCovering(const TermScreen& screen, int row, int column, UrlSpan& url) {
    const int lastUsed = screen.GetLine(row)->GetLastUsedColumn();
    int from = 0;
    while (from <= lastUsed && FindUrl(screen, row, from, url)) {
        if (column < url.startColumn) {
            return false;
        }
        const int coveredEnd = url.endRow == row ? url.endColumn : lastUsed;
        if (column <= coveredEnd) {
            return true;
        }
        if (url.endRow != row) {
            return false;
        }
        from = url.endColumn + 1;
    }
    return false;
}

std::string GetUrlBytes(const TermScreen& screen, int row, const UrlSpan& url) {
    std::string bytes;
    for (int r = row; r <= url.endRow; ++r) {
        const TermLine* line = screen.GetLine(r);
        const int first = r == row ? url.startColumn : 0;
        const int last = r == url.endRow ? url.endColumn : line->GetLastUsedColumn();
        bytes += line->GetText(first, last);
    }
    return bytes;
}
