// Fuzzes the escape-sequence interpreter of every emulation, and of the termcap mode on a
// sample entry, with arbitrary host output.
//
// The first bytes choose the emulation, the screen size, the encoding, the scrollback, a
// few session options and where the stream is split into runs (a sequence cut between
// two runs must be finished by the next one); the rest is the stream. Checks: nothing
// reads or writes out of bounds (the sanitizers), the cursor stays on the screen (the
// column may stand just past the last one) and every row renders.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/termcap_emulator.h"

namespace {

constexpr std::size_t kHeader = 5;
constexpr int kRuns = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader || size > 1 << 16) {
        return 0;
    }
    const std::span<const std::string_view> names = EmulationNames();
    // The choice after the table emulations is the termcap entry "sample".
    const std::size_t choice = data[0] % (names.size() + 1);
    const bool termcapMode = choice == names.size();
    const std::string_view emulation = termcapMode ? "sample" : names[choice];
    FakeSessionSettings settings;
    settings.rows = 1 + data[1] % 60;
    settings.columns = 1 + data[2] % 200;
    settings.encoding = (data[3] & 1) ? TestEncoding::Utf8 : TestEncoding::Ansi;
    settings.scrollback = (data[3] & 2) ? 50 : 0;
    settings.colorArrays = (data[3] & 4) == 0;
    FakeSession session(settings);
    const std::uint8_t options = data[4];
    session.options.jumpScroll = options & 0x01;
    session.options.translateIncomingCrToCrlf = options & 0x02;
    session.options.displayTab = options & 0x04;
    session.options.scoLineWrap = options & 0x08;
    session.options.strip8thBit = options & 0x10;
    session.options.newlineMode = options & 0x20;
    session.options.visualBell = options & 0x40;
    session.options.lineWrap = (options & 0x80) == 0;
    // Host commands never run here, whatever the stream asks.
    session.options.executeEscapeSequence = false;

    session.tracing = termcapMode && (data[2] & 0x80) != 0;

    FakeDocument document;
    FakeApplication application;
    // Only the termcap mode pays for loading the entries.
    std::optional<Termcap> termcap;
    if (termcapMode) {
        termcap.emplace().LoadText(SampleTermcapText());
    }
    std::unique_ptr<TermEmulator> emulator =
        termcapMode ? CreateTermcapEmulator(*termcap, emulation, session, &document, &application)
                    : CreateEmulator(emulation, session, &document, &application);
    RecordingSound sound;
    RecordingSleeper sleeper;
    emulator->SetSoundHook(sound);
    emulator->SetSleeper(sleeper);

    // Split points from the top bits of the header, spread over the stream.
    const std::string_view stream(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
    std::size_t at = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::size_t end = stream.size();
        if (run + 1 < kRuns && !stream.empty()) {
            const std::size_t seed = (data[3] >> 3) + 7u * static_cast<std::size_t>(run) + 1;
            end = std::min(stream.size(), at + (seed * 131u) % (stream.size() + 1));
        }
        session.Feed(stream.substr(at, end - at));
        emulator->Run();
        at = end;
    }
    emulator->Run();

    const TermScreen& screen = session.GetScreen();
    const int rows = screen.GetRows();
    const int columns = screen.GetColumns();
    if (screen.GetCursorRow() < 0 || screen.GetCursorRow() >= rows ||
        screen.GetCursorColumn() < 0 || screen.GetCursorColumn() > columns) {
        std::abort();
    }
    const RenderedScreen rendered = RenderScreen(screen);
    if (static_cast<int>(rendered.lines.size()) != rows) {
        std::abort();
    }
    return 0;
}
