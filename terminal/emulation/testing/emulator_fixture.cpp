// The runner of the emulator fixture format.
#include "terminal/emulation/testing/emulator_fixture.h"

#include <cstdio>
#include <sstream>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// Builds a fake session, feeds it the input of a case and then compares the state left behind with
// the expectations, as text. RunEmulatorCase owns the session, the document and the recorders;
// Probe only refers to them and picks the value to compare by the first word of each expectation.
// The checks start after the last chunk, so they see the final state and the totals of the whole
// run. Mismatches are gathered into one text instead of ending the run, and an empty text means
// success.
std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02x", value);
    return text;
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += items[i];
    }
    return out;
}

// The actual value that an expectation names, as text to compare with its expected text.
class Probe {
public:
    Probe(FakeSession& session, TermEmulator& emulator, FakeDocument& document,
          RecordingSound& sound, RecordingSleeper& sleeper)
        : session_(session),
          screen_(session.GetScreen()),
          emulator_(emulator),
          document_(document),
          sound_(sound),
          sleeper_(sleeper) {}

    // Returns false for an expectation it does not know.
    bool Check(std::string_view expectation, std::string& failure) {
        // A mismatch still returns true and is reported through the failure text; false is kept
        // for a kind or mode name that is not known.
        std::istringstream in{std::string(expectation)};
        std::string kind;
        in >> kind;
        std::string expected;
        std::string actual;
        int a = 0;
        int b = 0;
        if (kind == "cursor") {
            in >> a >> b;
            // The numbers are parsed and printed again, so extra blanks or leading zeros in the
            // expectation do not matter: "cursor 01  5" is compared as "1 5".
            expected = std::to_string(a) + " " + std::to_string(b);
            actual = std::to_string(screen_.GetCursorRow()) + " " +
                     std::to_string(screen_.GetCursorColumn());
        } else if (kind == "row") {
            in >> a;
            // Takes just the one blank after the row number, so that leading blanks of the row's
            // text are kept. With "row 3" the stream is already at its end and the expected text
            // stays empty.
            in.get();
            std::getline(in, expected, '\0');
            actual = RenderLine(screen_, a);
        } else if (kind == "attr" || kind == "fg" || kind == "bg") {
            in >> a >> b;
            const TermLine* line = screen_.GetLine(a);
            if (kind == "attr") {
                in >> expected;
                // Compared as text, so the expected value needs two lower-case digits: 0 is "00",
                // and "1F" would not match "1f".
                actual = Hex(line->GetAttributes(b));
            } else {
                in >> expected;
                actual =
                    std::to_string(kind == "fg" ? line->GetForeground(b) : line->GetBackground(b));
            }
        } else if (kind == "wrapped" || kind == "size") {
            in >> a >> expected;
            const TermLine* line = screen_.GetLine(a);
            actual = std::to_string(kind == "wrapped" ? static_cast<int>(line->IsWrapped())
                                                      : line->GetLineSize());
        } else if (kind == "scrollback") {
            in >> expected;
            // Scrollback rows have negative numbers, so a lowest used row of -12 reads as 12
            // lines.
            actual = std::to_string(-screen_.GetLowestUsedRow());
        } else if (kind == "region") {
            in >> a >> b;
            expected = std::to_string(a) + " " + std::to_string(b);
            actual = std::to_string(screen_.GetScrollTop()) + " " +
                     std::to_string(screen_.GetScrollBottom());
        } else if (kind == "colors") {
            in >> a >> b;
            expected = std::to_string(a) + " " + std::to_string(b);
            actual = std::to_string(screen_.GetForegroundColor()) + " " +
                     std::to_string(screen_.GetBackgroundColor());
        } else if (kind == "rendition") {
            in >> expected;
            actual = Hex(emulator_.GetRendition());
        } else if (kind == "replies" || kind == "unconsumed") {
            in >> expected;
            // When nothing follows the kind, the read fails and the expected text stays empty,
            // which is how a case asks for no bytes.
            actual = HexBytes(kind == "replies" ? session_.replies : session_.Unconsumed(), "");
        } else if (kind == "mode") {
            std::string name;
            in >> name >> expected;
            actual = std::to_string(Mode(name));
            // Mode gives -1 for a name it does not know. Returning here reports the line as an
            // unknown expectation instead of a mismatch.
            if (actual == "-1") {
                return false;
            }
        } else if (kind == "mouse") {
            in >> expected;
            actual = std::to_string(emulator_.GetMouseTrackingMode());
        } else if (kind == "bells") {
            in >> expected;
            actual = std::to_string(sound_.beeps);
        } else if (kind == "sleeps") {
            in >> expected;
            actual = std::to_string(sleeper_.sleeps.size());
        } else if (kind == "events") {
            in.get();
            // Events contain blanks, as in "print 0a", so the rest of the line is read whole and
            // not word by word.
            std::getline(in, expected, '\0');
            actual = Join(session_.events, "|");
        } else if (kind == "switches") {
            in >> expected;
            // The expected list is read as one word, so it must be written without blanks, as in
            // "132,80".
            std::vector<std::string> items;
            for (int columns : document_.columnSwitches) {
                items.push_back(std::to_string(columns));
            }
            actual = Join(items, ",");
        } else if (kind == "key") {
            in >> a >> expected;
            actual = HexBytes(emulator_.GetKeySequence(a), "");
        } else {
            return false;
        }
        if (actual != expected) {
            failure += "  " + std::string(expectation) + "  (actual: " + actual + ")\n";
        }
        return true;
    }

private:
    // The flags become 0 or 1 as integers, which leaves -1 free to mark an unknown name.
    int Mode(const std::string& name) const {
        if (name == "insert") {
            return emulator_.GetInsertMode();
        }
        if (name == "origin") {
            return emulator_.GetOriginMode();
        }
        if (name == "wrap") {
            return emulator_.GetAutoWrap();
        }
        if (name == "newline") {
            return emulator_.GetNewlineMode();
        }
        if (name == "cursorkeys") {
            return emulator_.GetCursorKeyMode();
        }
        if (name == "keypad") {
            return emulator_.GetKeypadMode();
        }
        if (name == "reverse") {
            return screen_.IsReverseVideo();
        }
        if (name == "cursor") {
            return screen_.IsCursorVisible();
        }
        return -1;
    }

    FakeSession& session_;
    TermScreen& screen_;
    TermEmulator& emulator_;
    FakeDocument& document_;
    RecordingSound& sound_;
    RecordingSleeper& sleeper_;
};

}  // namespace

std::string RunEmulatorCase(const EmulatorCase& c, bool byteByByte) {
    FakeSessionSettings settings;
    settings.rows = c.rows;
    settings.columns = c.cols;
    settings.scrollback = c.scrollback;
    settings.encoding = c.encoding;
    FakeSession session(settings);
    FakeDocument document;
    RecordingSound sound;
    RecordingSleeper sleeper;
    // The setup runs before the interpreter is made, so its options are in place for the
    // construction. CreateEmulator then sets the emulation name, so the case's own name wins over
    // one that the setup chose.
    if (c.setup) {
        c.setup(session);
    }
    // Declared after the session, document and recorders, so it is destroyed before the objects it
    // was given.
    std::unique_ptr<TermEmulator> emulator = CreateEmulator(c.emulation, session, &document);
    if (!emulator) {
        return "  unknown emulation " + std::string(c.emulation) + "\n";
    }
    emulator->SetSoundHook(sound);
    emulator->SetSleeper(sleeper);
    for (const std::string& chunk : c.input) {
        if (byteByByte) {
            // Each byte is run before the next one arrives, so a sequence is interrupted at every
            // possible point and has to be resumed from what was kept of it.
            for (char byte : chunk) {
                session.Feed(std::string_view(&byte, 1));
                emulator->RunReceived(session);
            }
        } else {
            session.Feed(chunk);
            emulator->RunReceived(session);
        }
    }
    Probe probe(session, *emulator, document, sound, sleeper);
    std::string failure;
    for (const std::string& expectation : c.expect) {
        // An unknown line counts as a failure, so a misspelt expectation cannot pass unnoticed.
        if (!probe.Check(expectation, failure)) {
            failure += "  unknown expectation: " + std::string(expectation) + "\n";
        }
    }
    // The screen is rendered only for a failed case; otherwise the result must stay empty, as that
    // is the sign of success.
    if (!failure.empty()) {
        failure += "screen:\n" + FormatRenderedScreen(RenderScreen(session.GetScreen()));
    }
    return failure;
}

// A count of zero or less gives an empty string.
std::string Repeat(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}
