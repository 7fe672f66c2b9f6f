// TermEmulator: the Wyse commands that read their arguments ahead: cursor addressing
// (ESC = and ESC a), graphics (ESC H), screen features (ESC `), attributes (ESC G, ESC A),
// ESC c (answerback and box), ESC d (printer controller), ESC e (host commands) and the
// message text of ESC F. A command whose arguments have not all arrived is read again on
// a later run.
#include <algorithm>
#include <string>

#include "terminal/emulation/digit_bytes.h"
#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/term_emulator.h"

namespace {

using namespace control_bytes;


// ESC a takes at most three digits for the row and for the column.
constexpr int kMaxDecimalDigits = 3;
// The message text of ESC F is at most this long; the output after it is shown.
constexpr int kMaxMessageLength = 100;
// The box corner's column beyond 79: '~' and a byte b, the column being b + 0x30.
constexpr int kBoxFarColumnBase = 0x50;
constexpr int kBoxFarColumnRange = 0x4F;

}  // namespace

int TermEmulator::WyseAttribute(int rendition, int code) {
    if (!((code >= 0x30 && code <= 0x3F) || (code >= 0x70 && code <= 0x7E))) {
        return rendition;
    }
    int display = 0;
    if (code & 0x01) {
        display |= TERM_ATTR_INVISIBLE;
    }
    if (code & 0x02) {
        display |= TERM_ATTR_BLINK;
    }
    if (code & 0x04) {
        display |= TERM_ATTR_REVERSE;
    }
    if (code & 0x08) {
        display |= TERM_ATTR_UNDERLINE;
    }
    if (code & 0x40) {
        display |= TERM_ATTR_BOLD;
    }
    constexpr int kDisplayBits = TERM_ATTR_BOLD | TERM_ATTR_UNDERLINE | TERM_ATTR_BLINK |
                                 TERM_ATTR_REVERSE | TERM_ATTR_INVISIBLE;
    return (rendition & ~kDisplayBits) | display;
}

// ESC = row column, each biased by a space.
TermEmulator::Step TermEmulator::WyseAddress() {
    int row = 0;
    int column = 0;
    if (!WyseNextByte(row) || !WyseNextByte(column)) {
        return Step::Incomplete;
    }
    screen_.SetCursorRow(row - kWyseBias);
    screen_.SetCursorColumn(column - kWyseBias, true);
    return Step::Done;
}

// ESC a rrr R ccc C: 1-based decimal row and column. A fourth digit or an unexpected byte
// ends the command where it stands, without moving the cursor.
TermEmulator::Step TermEmulator::WyseAddressDecimal() {
    int values[2] = {0, 0};
    const int ends[2] = {'R', 'C'};
    for (int part = 0; part < 2; ++part) {
        int digits = 0;
        for (;;) {
            int x = 0;
            if (!WyseNextByte(x)) {
                return Step::Incomplete;
            }
            if (x == ends[part]) {
                break;
            }
            if (!IsDigit(x) || digits == kMaxDecimalDigits) {
                return Step::Done;
            }
            values[part] = values[part] * 10 + (x - '0');
            ++digits;
        }
    }
    screen_.SetCursorRow(values[0] - 1 + (originMode_ ? screen_.GetScrollTop() : 0));
    screen_.SetCursorColumn(values[1] - 1, true);
    return Step::Done;
}

// ESC H x: STX turns graphics on, ETX off; '0' to '?' prints one graphics character; any
// other byte is interpreted as usual.
TermEmulator::Step TermEmulator::WyseGraphic() {
    int x = 0;
    if (!WyseNextByte(x)) {
        return Step::Incomplete;
    }
    if (x == STX) {
        rendition_ |= TERM_ATTR_WYSE_GRAPHICS;
    } else if (x == ETX) {
        rendition_ &= ~TERM_ATTR_WYSE_GRAPHICS;
    } else if (x >= '0' && x <= '?') {
        if (!PrintChar(x, rendition_ | TERM_ATTR_WYSE_GRAPHICS, false, false)) {
            session_.GetEncodingTransformer().Reset();
        }
    } else {
        --position_;
    }
    return Step::Done;
}

// ESC ` x: cursor visibility and shape, bold, 80 or 132 columns.
TermEmulator::Step TermEmulator::WyseScreenFeature() {
    int x = 0;
    if (!WyseNextByte(x)) {
        return Step::Incomplete;
    }
    switch (x) {
        case '0':
        case '1':
            screen_.SetCursorVisible(x == '1');
            break;
        case '2':  // steady block
        case '3':  // blinking underline
        case '4':  // steady underline
        case '5':  // blinking block
            if (!options_.useSystemCaret) {
                session_.SetCursorBlink(x == '3' || x == '5');
                session_.SetCursorStyle(x == '2' || x == '5' ? 0 : 2);
            }
            screen_.SetCursorVisible(true);
            break;
        case '7':
            rendition_ |= TERM_ATTR_BOLD;
            break;
        case 'A':
            rendition_ = 0;
            break;
        case ':':
        case ';':
            if (options_.enable80132ColumnSwitching) {
                SwitchColumns(x == ':' ? 80 : 132);
            }
            break;
        default:
            break;
    }
    return Step::Done;
}

// ESC G a. The Wyse 50's attribute takes a cell: a space in the old rendition, or for '0'
// (normal) a space in the new one. The Wyse 60 changes the rendition only.
TermEmulator::Step TermEmulator::WyseSelectAttribute(int action) {
    int code = 0;
    if (!WyseNextByte(code)) {
        return Step::Incomplete;
    }
    if (action == WYSE60_SGR) {
        rendition_ = WyseAttribute(rendition_, code);
        return Step::Done;
    }
    if (code != '0') {
        PrintChar(' ', rendition_, insertMode_, false);
    }
    FlushPending();
    rendition_ = WyseAttribute(rendition_, code);
    if (code == '0') {
        PrintChar(' ', rendition_, insertMode_, false);
    }
    return Step::Done;
}

// ESC A n a: for n '0' the rendition takes the attribute a; other n are ignored.
TermEmulator::Step TermEmulator::WyseEscapeA() {
    int area = 0;
    int code = 0;
    if (!WyseNextByte(area) || !WyseNextByte(code)) {
        return Step::Incomplete;
    }
    if (area == '0') {
        rendition_ = WyseAttribute(rendition_, code);
    }
    return Step::Done;
}

// ESC c x: '<' sends the answerback, 'G' draws a box; others are ignored.
TermEmulator::Step TermEmulator::WyseEscapeC() {
    int x = 0;
    if (!WyseNextByte(x)) {
        return Step::Incomplete;
    }
    if (x == '<') {
        SendAnswerback();
    } else if (x == 'G') {
        return WyseBox();
    }
    return Step::Done;
}

// ESC c G r c: a box in graphics characters between the cursor and the corner r, c (a
// column beyond 79 as '~' and one more byte). An edge beyond the screen is not drawn. The
// box is drawn cell by cell: it never wraps or scrolls, and the cursor stays.
TermEmulator::Step TermEmulator::WyseBox() {
    int r = 0;
    int c = 0;
    if (!WyseNextByte(r) || !WyseNextByte(c)) {
        return Step::Incomplete;
    }
    int cornerColumn = c - kWyseBias;
    if (c == '~') {
        int far = 0;
        if (!WyseNextByte(far)) {
            return Step::Incomplete;
        }
        if (far - kWyseBias < 0 || far - kWyseBias > kBoxFarColumnRange) {
            return Step::Done;
        }
        cornerColumn = far + kBoxFarColumnBase - kWyseBias;
    }
    const int cornerRow = r - kWyseBias;
    const int rows = screen_.GetRows();
    const int columns = screen_.GetColumns();
    const int keptRow = screen_.GetCursorRow();
    const int keptColumn = screen_.GetCursorColumn();
    const int top = std::max(std::min(cornerRow, keptRow), 0);
    const int left = std::max(std::min(cornerColumn, keptColumn), 0);
    const bool bottomEdge = std::max(cornerRow, keptRow) < rows;
    const bool rightEdge = std::max(cornerColumn, keptColumn) < columns;
    const int bottom = bottomEdge ? std::max(cornerRow, keptRow) : rows;
    const int right = rightEdge ? std::max(cornerColumn, keptColumn) : columns;

    // Puts the glyphs at row, column on, dropping what falls past the last column.
    const auto draw = [&](int row, int column, const std::string& glyphs) {
        if (column >= columns) {
            return;
        }
        screen_.SetCursorRow(row);
        screen_.SetCursorColumn(column, true);
        if (screen_.GetCursorColumn() != column) {
            return;  // beyond the half width of a double-size line
        }
        for (char glyph : glyphs) {
            screen_.PutChar(glyph, TERM_ATTR_WYSE_GRAPHICS, false, nullptr, nullptr);
        }
        screen_.FlushRun(false);
    };
    const auto edge = [&](char first, char last) {
        std::string glyphs(1, first);
        glyphs.append(static_cast<std::size_t>(std::max(right - left - 1, 0)), ':');
        if (rightEdge) {
            glyphs += last;
        }
        return glyphs;
    };
    draw(top, left, edge('2', '3'));
    for (int row = top + 1; row < bottom; ++row) {
        draw(row, left, "6");
        if (rightEdge) {
            draw(row, right, "6");
        }
    }
    if (bottomEdge) {
        draw(bottom, left, edge('1', '5'));
    }
    screen_.SetCursorRow(keptRow);
    screen_.SetCursorColumn(keptColumn, false);
    return Step::Done;
}

// ESC d #: the printer controller (Wyse 60); other bytes are ignored.
TermEmulator::Step TermEmulator::WyseEscapeD() {
    int x = 0;
    if (!WyseNextByte(x)) {
        return Step::Incomplete;
    }
    if (x == '#' && !IsPassThroughDisabled()) {
        StartPrinterController();
    }
    return Step::Done;
}

// ESC e X: host-command capture, as ESC & in the other emulations; other bytes are
// ignored.
TermEmulator::Step TermEmulator::WyseEscapeE() {
    int x = 0;
    if (!WyseNextByte(x)) {
        return Step::Incomplete;
    }
    if (x == 'X') {
        hostCommandCapture_ = true;
        hostCommandText_.clear();
    }
    return Step::Done;
}

// ESC F text CR: a message for the status line, which has no place here: dropped. The
// command waits for its CR so that a message split between two runs is not shown; after
// kMaxMessageLength bytes without one it ends and the rest is shown.
TermEmulator::Step TermEmulator::WyseMessage() {
    for (int length = 0; length < kMaxMessageLength; ++length) {
        int x = 0;
        if (!WyseNextByte(x)) {
            return Step::Incomplete;
        }
        if (x == CR) {
            break;
        }
    }
    return Step::Done;
}
