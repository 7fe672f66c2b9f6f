// Fuzzes the escape-sequence interpreter of every emulation, and of the termcap mode on a
// sample entry, with arbitrary host output.
//
// The first bytes choose the emulation, the screen size, the encoding, the scrollback, a
// few session options, where the stream is split into runs (a sequence cut between two
// runs must be finished by the next one) and how many times the rest, the body, is
// repeated to make the stream: mostly once, sometimes up to kMaxStream bytes' worth, so
// that what only long output reaches (the scrollback ring filling up, counts that
// saturate, the cost of a long burst of line feeds) is reached from a small input. Checks:
// nothing reads or writes out of bounds (the sanitizers), the cursor stays on the screen
// (the column may stand just past the last one), every row renders, and a stream takes
// time linear in its length (the runner's -timeout catches an input that does not).
//
// Every input gets a fresh session and interpreter, so that an input found to fail fails
// alone as well; what is costly to make and no input changes is made once (the termcap
// entries and their selection), and the UTF-8 transformer of the test session makes its
// conversion cache page by page instead of all at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "terminal/emulation/fuzz/emulator_input.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/termcap_emulator.h"

namespace {

// Emulation, rows, columns, encoding and split, options, repeat.
using namespace emulator_input;
constexpr int kRuns = 4;
// A repeated body makes a stream of at most this many bytes: long enough that work
// growing with the square of a run's length takes minutes (a jump scroll that rescanned
// the rest of the run on each VT took over two on 128 KB of VT), short enough that linear
// work takes a fraction of a second even with the sanitizers (0.14 s for that stream).
constexpr std::size_t kMaxStream = 128 * 1024;

// How many times the body makes the stream: once for a repeat byte below 0xFC or a body
// longer than kMaxRepeatedBody (most inputs, which stay cheap), else 16, 256, 4096 or
// 65536 times (0xFC to 0xFF), within kMaxStream. Long output is mostly a short pattern
// many times over; a longer body repeated would cost much and add little.
constexpr std::size_t kMaxRepeatedBody = 256;

std::size_t RepeatCount(std::uint8_t repeat, std::size_t bodySize) {
    if (repeat < 0xFC || bodySize == 0 || bodySize > kMaxRepeatedBody) {
        return 1;
    }
    const std::size_t wanted = std::size_t{1} << (4 * (repeat - 0xFB));
    return std::min(wanted, kMaxStream / bodySize);
}

// The sample termcap entries, parsed once (an interpreter that selects the entry again
// finds it selected).
Termcap& SampleTermcap() {
    static Termcap* const termcap = [] {
        auto* loaded = new Termcap;
        loaded->LoadText(SampleTermcapText());
        return loaded;
    }();
    return *termcap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize || size > 1 << 16) {
        return 0;
    }
    const std::span<const std::string_view> names = EmulationNames();
    // The choice after the table emulations is the termcap entry "sample".
    const std::size_t choice = data[kEmulationByte] % (names.size() + 1);
    const bool termcapMode = choice == names.size();
    const std::string_view emulation = termcapMode ? "sample" : names[choice];
    FakeSessionSettings settings;
    settings.rows = 1 + data[kRowsByte] % kMaxRows;
    settings.columns = 1 + data[kColumnsByte] % kMaxColumns;
    settings.encoding = (data[kFlagsByte] & kUtf8) ? TestEncoding::Utf8 : TestEncoding::Ansi;
    settings.scrollback = (data[kFlagsByte] & kScrollback) ? 50 : 0;
    settings.colorArrays = (data[kFlagsByte] & kNoColorArrays) == 0;
    FakeSession session(settings);
    const std::uint8_t options = data[kOptionsByte];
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

    session.tracing = termcapMode && (data[kColumnsByte] & 0x80) != 0;

    FakeDocument document;
    FakeApplication application;
    std::unique_ptr<TermEmulator> emulator =
        termcapMode
            ? CreateTermcapEmulator(SampleTermcap(), emulation, session, &document, &application)
            : CreateEmulator(emulation, session, &document, &application);
    RecordingSound sound;
    RecordingSleeper sleeper;
    emulator->SetSoundHook(sound);
    emulator->SetSleeper(sleeper);

    const std::string_view body(reinterpret_cast<const char*>(data + kHeaderSize),
                                size - kHeaderSize);
    std::string repeated;
    std::string_view stream = body;
    const std::size_t repeat = RepeatCount(data[kRepeatByte], body.size());
    if (repeat > 1) {
        repeated.reserve(body.size() * repeat);
        for (std::size_t i = 0; i < repeat; ++i) {
            repeated.append(body);
        }
        stream = repeated;
    }

    // Split points from the top bits of the header, spread over the stream.
    std::size_t at = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::size_t end = stream.size();
        if (run + 1 < kRuns && !stream.empty()) {
            const std::size_t seed =
                (data[kFlagsByte] >> kSplitSeedShift) + 7u * static_cast<std::size_t>(run) + 1;
            end = std::min(stream.size(), at + (seed * 131u) % (stream.size() + 1));
        }
        session.Feed(stream.substr(at, end - at));
        emulator->RunReceived(session);
        at = end;
    }
    emulator->RunReceived(session);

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
