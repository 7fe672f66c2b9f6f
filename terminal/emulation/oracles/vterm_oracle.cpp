// libvterm driven as a plain screen: the alternate screen enabled as xterm has it, replies
// to the host collected, and the cells read back as text.
#include "terminal/emulation/oracles/vterm_oracle.h"
#include "terminal/emulation/testing/render_stream.h"

#include <vterm.h>

#include <cstdint>

namespace oracles {
namespace {

// libvterm marks the right half of a double-width character with this value.
constexpr std::uint32_t kWideContinuation = 0xFFFFFFFFu;

void CollectOutput(const char* bytes, size_t length, void* replies) {
    static_cast<std::string*>(replies)->append(bytes, length);
}

// libvterm shows the DEC Special Graphics comparison signs in their slanted forms; the
// common rendering uses the plain ones.
char32_t CommonGlyph(std::uint32_t ch) {
    switch (ch) {
        case 0x2A7D:
            return 0x2264;
        case 0x2A7E:
            return 0x2265;
        default:
            return static_cast<char32_t>(ch);
    }
}

}  // namespace

VtermOracle::VtermOracle(int rows, int cols, bool utf8)
    : vterm_(vterm_new(rows, cols)), rows_(rows), cols_(cols) {
    vterm_set_utf8(vterm_, utf8 ? 1 : 0);
    vterm_output_set_callback(vterm_, &CollectOutput, &replies_);
    VTermScreen* screen = vterm_obtain_screen(vterm_);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
}

VtermOracle::~VtermOracle() {
    vterm_free(vterm_);
}

void VtermOracle::Feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

OracleScreen VtermOracle::Render() const {
    VTermScreen* screen = vterm_obtain_screen(vterm_);
    vterm_screen_flush_damage(screen);
    OracleScreen result;
    for (int row = 0; row < rows_; ++row) {
        std::string line;
        for (int col = 0; col < cols_; ++col) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
            if (cell.chars[0] == kWideContinuation) {
                continue;
            }
            if (cell.chars[0] == 0) {
                line += ' ';
                continue;
            }
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
                AppendUtf8(line, CommonGlyph(cell.chars[i]));
            }
        }
        TrimTrailingBlanks(line);
        result.lines.push_back(std::move(line));
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
    result.cursorRow = cursor.row;
    result.cursorCol = cursor.col;
    return result;
}

OracleScreen RenderWithVterm(int rows, int cols, bool utf8, std::string_view bytes) {
    VtermOracle oracle(rows, cols, utf8);
    oracle.Feed(bytes);
    return oracle.Render();
}

}  // namespace oracles
