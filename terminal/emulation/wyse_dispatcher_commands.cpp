// WyseDispatcher: the Wyse commands with arguments (which the parser hands on complete):
// cursor addressing (ESC = and ESC a), graphics (ESC H), screen features (ESC `),
// attributes (ESC G) and ESC c (answerback and box).
#include <algorithm>
#include <string>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/digit_bytes.h"
#include "terminal/emulation/wyse_dispatcher.h"

namespace {

using namespace control_bytes;

// The box corner's column beyond 79: '~' and a byte b, the column being b + 0x30.
constexpr int kBoxFarColumnBase = 0x50;
constexpr int kBoxFarColumnRange = 0x4F;

}  // namespace

int WyseDispatcher::Attribute(int rendition, int code) {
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
void WyseDispatcher::Address(std::string_view arguments) {
    screen_.SetCursorRow(static_cast<unsigned char>(arguments[0]) - kBias);
    screen_.SetCursorColumn(static_cast<unsigned char>(arguments[1]) - kBias, true);
}

// ESC a rrr R ccc C: 1-based decimal row and column. A command that the parser ended early
// (a fourth digit or an unexpected byte) does not move the cursor.
void WyseDispatcher::AddressDecimal(std::string_view arguments) {
    int values[2] = {0, 0};
    const char ends[2] = {'R', 'C'};
    std::size_t at = 0;
    for (int part = 0; part < 2; ++part) {
        for (; at < arguments.size() && arguments[at] != ends[part]; ++at) {
            if (!IsDigit(static_cast<unsigned char>(arguments[at]))) {
                return;
            }
            values[part] = values[part] * 10 + (arguments[at] - '0');
        }
        if (at == arguments.size()) {
            return;
        }
        ++at;
    }
    screen_.MoveCursorTo(values[0] - 1, values[1] - 1, state_.originMode);
}

// ESC H x: STX turns graphics on, ETX off; '0' to '?' prints one graphics character; the
// parser leaves any other byte to be interpreted as usual.
void WyseDispatcher::Graphic(std::string_view arguments) {
    if (arguments.empty()) {
        return;
    }
    const int x = static_cast<unsigned char>(arguments[0]);
    if (x == STX) {
        state_.rendition |= TERM_ATTR_WYSE_GRAPHICS;
    } else if (x == ETX) {
        state_.rendition &= ~TERM_ATTR_WYSE_GRAPHICS;
    } else if (!core_.PrintChar(x, state_.rendition | TERM_ATTR_WYSE_GRAPHICS, false, false)) {
        session_.settings.GetEncodingTransformer().ResetInput();
    }
}

// ESC ` x: cursor visibility and shape, bold, 80 or 132 columns.
void WyseDispatcher::ScreenFeature(int x) {
    switch (x) {
        case '0':
        case '1':
            screen_.SetCursorVisible(x == '1');
            break;
        case '2':  // steady block
        case '3':  // blinking underline
        case '4':  // steady underline
        case '5':  // blinking block
            if (!core_.Options().useSystemCaret) {
                session_.cursor.SetBlink(x == '3' || x == '5');
                session_.cursor.SetStyle(x == '2' || x == '5' ? 0 : 2);
            }
            screen_.SetCursorVisible(true);
            break;
        case '7':
            state_.rendition |= TERM_ATTR_BOLD;
            break;
        case 'A':
            state_.rendition = 0;
            break;
        case ':':
        case ';':
            if (core_.Options().enable80132ColumnSwitching) {
                core_.SwitchColumns(x == ':' ? 80 : 132);
            }
            break;
        default:
            break;
    }
}

// ESC G a. The Wyse 50's attribute takes a cell: a space in the old rendition, or for '0'
// (normal) a space in the new one. The Wyse 60 changes the rendition only.
void WyseDispatcher::SelectAttribute(int action, int code) {
    if (action == WYSE60_SGR) {
        state_.rendition = Attribute(state_.rendition, code);
        return;
    }
    if (code != '0') {
        core_.PrintChar(' ', state_.rendition, state_.insertMode, false);
    }
    core_.FlushPending();
    state_.rendition = Attribute(state_.rendition, code);
    if (code == '0') {
        core_.PrintChar(' ', state_.rendition, state_.insertMode, false);
    }
}

// ESC c x: '<' sends the answerback, 'G' draws a box; others are ignored.
void WyseDispatcher::EscapeC(std::string_view arguments) {
    if (arguments[0] == '<') {
        core_.SendAnswerback();
    } else if (arguments[0] == 'G') {
        Box(arguments.substr(1));
    }
}

// ESC c G r c: a box in graphics characters between the cursor and the corner r, c (a
// column beyond 79 as '~' and one more byte). An edge beyond the screen is not drawn. The
// box is drawn cell by cell: it never wraps or scrolls, and the cursor stays.
void WyseDispatcher::Box(std::string_view corner) {
    const int r = static_cast<unsigned char>(corner[0]);
    const int c = static_cast<unsigned char>(corner[1]);
    int cornerColumn = c - kBias;
    if (c == '~') {
        const int far = static_cast<unsigned char>(corner[2]);
        if (far - kBias < 0 || far - kBias > kBoxFarColumnRange) {
            return;
        }
        cornerColumn = far + kBoxFarColumnBase - kBias;
    }
    const int cornerRow = r - kBias;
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
}
