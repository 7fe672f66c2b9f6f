// Renders what an emulation makes of a byte stream.
#include "terminal/emulation/testing/render_stream.h"

#include <algorithm>
#include <cstdio>

#include "foundation/utf8.h"
#include "platform/text.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/fake_encodings.h"

// Feeds bytes to an emulator on a fake session and turns the resulting screen into text that can
// be compared. RenderStream builds the session, runs the emulator and collects rows, cursor and
// replies; RenderScreen does the rows and cursor for a screen that already exists. Each cell is
// shown as the character a user would see, through the two graphics tables or the display code
// page. FormatRenderedScreen makes one text of the result, while DumpCells writes the raw cell
// contents, so differences in colours or attributes show too.
char32_t DecSpecialGraphicsToUnicode(char32_t code) {
    // 0x5F to 0x7E: blank, diamond, checkerboard, HT FF CR LF symbols, degree, plus-minus,
    // NL VT symbols, the box corners and lines, scan lines, tees, bar, comparison signs,
    // pi, not-equal, pound and centred dot.
    static constexpr char32_t kGlyphs[32] = {
        0x0020, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
        0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
        0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7};
    if (code < 0x5F || code > 0x7E) {
        return code;
    }
    return kGlyphs[code - 0x5F];
}

char32_t WyseGraphicsToBoxDrawing(char32_t code) {
    // The glyphs that ncurses' wy50 entry maps the line-drawing characters to ("acsc"):
    // corners, tees, lines, the cross and the checkerboard.
    switch (code) {
        case '0':
            return 0x252C;
        case '1':
            return 0x2514;
        case '2':
            return 0x250C;
        case '3':
            return 0x2510;
        case '4':
            return 0x251C;
        case '5':
            return 0x2518;
        case '6':
            return 0x2502;
        case '8':
            return 0x253C;
        case '9':
            return 0x2524;
        case ':':
            return 0x2500;
        case ';':
            return 0x2592;
        case '=':
            return 0x2534;
        default:
            // Characters without an entry, such as '7' or a letter, show as themselves.
            return code;
    }
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    // Surrogates and values above 0x10FFFF have no UTF-8 form, so the replacement character is
    // written instead.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = 0xFFFD;
    }
    char bytes[4];
    text.append(bytes, static_cast<std::size_t>(EncodeUtf8Char(codePoint, bytes)));
}

std::string RenderLine(const TermScreen& screen, int row) {
    const TermLine* line = screen.GetLine(row);
    // The cells the line has (past them a row shows blanks), read from its arrays: the
    // fuzz target renders every row of every input.
    const int cells = std::max(std::min(screen.GetColumns(), line->GetCellCount()), 0);
    const char* const chars = reinterpret_cast<const char*>(line->GetChars());
    const platform::BYTE* const attributes = line->GetAttributeArray();
    constexpr platform::BYTE kMapped = TERM_ATTR_LINE_DRAWING | TERM_ATTR_WYSE_GRAPHICS;
    int plain = 0;
    // Counts the leading cells that need no conversion: ASCII, no graphics attribute and no code
    // point of their own. These are copied in one go, and the loop below starts at the first cell
    // that fails the test.
    while (plain < cells && static_cast<unsigned char>(chars[plain]) < 0x80 &&
           (attributes[plain] & kMapped) == 0 && line->GetCodePoint(plain) == 0) {
        ++plain;
    }
    // ASCII shows as itself.
    std::string out(chars, static_cast<std::size_t>(plain));
    for (int column = plain; column < cells; ++column) {
        const platform::BYTE ch = static_cast<platform::BYTE>(chars[column]);
        const char32_t kept = line->GetCodePoint(column);
        if (kept == TERM_WIDE_TRAIL) {
            // The second cell of a wide character shows nothing of its own.
            continue;
        }
        char32_t shown = ch;
        // The order decides which meaning wins: a stored code point first, then line drawing, then
        // Wyse graphics, and the code page only for bytes from 0x80 up.
        if (kept != 0) {
            shown = kept;
        } else if (attributes[column] & TERM_ATTR_LINE_DRAWING) {
            shown = DecSpecialGraphicsToUnicode(ch);
        } else if (attributes[column] & TERM_ATTR_WYSE_GRAPHICS) {
            shown = WyseGraphicsToBoxDrawing(ch);
        } else if (ch >= 0x80) {
            // Preset to the byte's own value, which is what shows if the conversion writes
            // nothing. With code page 1252, byte 0x80 becomes U+20AC.
            char16_t unit = ch;
            const char source = static_cast<char>(ch);
            platform::MultiByteToWideChar(TestDisplayCodePage(), 0, &source, 1, &unit, 1);
            shown = unit;
        }
        AppendUtf8(out, shown);
    }
    // Trailing blanks go (every glyph that shows as a blank is a space).
    out.resize(out.find_last_not_of(' ') + 1);
    return out;
}

// Fills in the rows and the cursor only. Replies belong to the session, so RenderStream adds them
// afterwards.
RenderedScreen RenderScreen(const TermScreen& screen) {
    RenderedScreen rendered;
    for (int row = 0; row < screen.GetRows(); ++row) {
        rendered.lines.push_back(RenderLine(screen, row));
    }
    rendered.cursorRow = screen.GetCursorRow();
    rendered.cursorCol = screen.GetCursorColumn();
    return rendered;
}

RenderedScreen RenderStream(std::string_view emulationName, int rows, int cols,
                            TestEncoding encoding, std::string_view bytes) {
    FakeSessionSettings settings;
    settings.rows = rows;
    settings.columns = cols;
    settings.encoding = encoding;
    // Declared before the emulator, so it is destroyed after it.
    FakeSession session(settings);
    std::unique_ptr<TermEmulator> emulator = CreateEmulator(emulationName, session);
    // Without an emulator for the name, the result is marked invalid and no bytes are run.
    if (!emulator) {
        RenderedScreen invalid;
        invalid.valid = false;
        return invalid;
    }
    session.Feed(bytes);
    // Runs the interpreter directly rather than through Pump, so nothing here hands bytes to the
    // receive file.
    emulator->RunReceived(session);
    RenderedScreen rendered = RenderScreen(session.GetScreen());
    rendered.replies = session.replies;
    return rendered;
}

std::string HexBytes(std::string_view bytes, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char text[4];
        // The cast to unsigned char stops sign extension: where char is signed, 0x9B would
        // otherwise print as "ffffff9b" and be cut off by the buffer.
        std::snprintf(text, sizeof text, "%02x", static_cast<unsigned char>(bytes[i]));
        // The separator goes between bytes only, never before the first or after the last.
        if (i > 0) {
            out += separator;
        }
        out += text;
    }
    return out;
}

std::string FormatRenderedScreen(const RenderedScreen& screen) {
    std::string out;
    for (const std::string& line : screen.lines) {
        out += line;
        // Blank rows keep their newline, so a line's position in the text still tells its row.
        out += '\n';
    }
    out += "cursor: " + std::to_string(screen.cursorRow) + " " + std::to_string(screen.cursorCol) +
           "\n";
    out += "replies: " + HexBytes(screen.replies) + "\n";
    return out;
}

// Each row starts with its line size and a "w" if it is wrapped, then has one group per column:
// character and attributes in hex, foreground and background in decimal. An 'A' with attributes 0,
// foreground 7 and background 0 reads " 4100/7/0".
std::string DumpCells(const TermScreen& screen) {
    std::string dump;
    char cell[32];
    for (int row = 0; row < screen.GetRows(); ++row) {
        const TermLine* line = screen.GetLine(row);
        std::snprintf(cell, sizeof cell, "%d%c", line->GetLineSize(),
                      line->IsWrapped() ? 'w' : ' ');
        dump += cell;
        for (int column = 0; column < screen.GetColumns(); ++column) {
            std::snprintf(cell, sizeof cell, " %02x%02x/%d/%d", line->GetChar(column),
                          line->GetAttributes(column), line->GetForeground(column),
                          line->GetBackground(column));
            dump += cell;
            // The code point is added only where the cell has one, for example "/U+4E2D", so plain
            // cells stay short.
            if (line->GetCodePoint(column) != 0) {
                std::snprintf(cell, sizeof cell, "/U+%04X",
                              static_cast<unsigned>(line->GetCodePoint(column)));
                dump += cell;
            }
        }
        dump += '\n';
    }
    std::snprintf(cell, sizeof cell, "cursor %d %d", screen.GetCursorRow(),
                  screen.GetCursorColumn());
    // The cursor line ends the dump without a newline.
    return dump + cell;
}
