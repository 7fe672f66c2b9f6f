// The adapter from the test library's rendering to the oracles' form.
#include "terminal/emulation/oracles/our_emulator.h"

#include "terminal/emulation/testing/render_stream.h"

namespace oracles {

// Turns the encoding name into the test library's value, renders the bytes there and moves the
// rows and cursor into an OracleScreen. A refused encoding or an invalid rendering gives a default
// screen: no rows, cursor at 0, 0.
OracleScreen RenderWithOurEmulator(std::string_view emulation, int rows, int cols,
                                   std::string_view encoding, std::string_view bytes) {
    TestEncoding testEncoding = TestEncoding::Ansi;
    if (!ParseTestEncoding(encoding, testEncoding)) {
        return {};
    }
    RenderedScreen rendered = RenderStream(emulation, rows, cols, testEncoding, bytes);
    if (!rendered.valid) {
        return {};
    }
    return OracleScreen{std::move(rendered.lines), rendered.cursorRow, rendered.cursorCol};
}

}  // namespace oracles
