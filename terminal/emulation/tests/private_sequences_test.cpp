// Control sequences with a private marker (< = > ?) or intermediate bytes, as full-screen
// programs send them on start and exit (the key-modifier requests CSI > 4 ; m, the version
// query CSI > q, the keyboard protocol's CSI < u and CSI = u, the cursor style CSI SP q):
// every emulation with a CSI reads such a sequence whole, up to its final byte, and none of
// its bytes print, whether it arrives in one run or a byte at a time. Only the emulations
// that know a sequence act on it; what they do is in the case files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/termcap_emulator.h"
#include "terminal/emulation/tests/termcap_test_data.h"

namespace {

// The sequences, each received between the characters "a" and "b".
constexpr std::string_view kSequences[] = {
    "\033[>4;m",
    "\033[>4;2m",
    "\033[>4;1m",
    "\033[>q",
    "\033[>0q",
    "\033[>1u",
    "\033[<1u",
    "\033[<u",
    "\033[=5u",
    "\033[=1;2u",
    "\033[?1u",
    "\033[?25l",
    "\033[2 q",
    "\033[ q",
    "\033[?1$p",
    "\033[4$p",
    "\033[1;2'z",
    "\033[4>m",
    "\033[1;>x",
    "\033[?>5h",
    "\033[=>1x",
    "\033[>1;2 t",
    "\033[>c",
    // An escape abandons the sequence and starts the next one.
    "\033[>4\033[>4;m",
};

// The emulations with a CSI: the built-in ones and terminal descriptions (the Wyse
// emulations have none).
constexpr std::string_view kEmulations[] = {"VT100",   "VT102", "VT220", "ANSI",
                                            "SCOANSI", "Linux", "Xterm"};
constexpr std::string_view kTermcapEntries[] = {"vt100", "xterm", "linux", "sample"};

// Row 0 of a fresh 24 x 80 emulation fed the bytes in one run, or one byte per run.
class Emulation {
public:
    // A built-in emulation, or with termcap an entry of the test data.
    Emulation(std::string_view name, bool termcap) {
        if (termcap) {
            termcap_.LoadText(std::string(SampleTermcapText()) + ReadTermcapDataFile("termcap"));
            emulator_ = CreateTermcapEmulator(termcap_, name, session_);
        } else {
            emulator_ = CreateEmulator(name, session_);
        }
    }

    std::string Row0(std::string_view bytes, bool byteByByte) {
        if (!byteByByte) {
            Receive(bytes);
        } else {
            for (std::size_t at = 0; at < bytes.size(); ++at) {
                Receive(bytes.substr(at, 1));
            }
        }
        return RenderLine(session_.GetScreen(), 0);
    }

private:
    void Receive(std::string_view bytes) {
        session_.Feed(bytes);
        emulator_->RunReceived(session_);
    }

    Termcap termcap_;
    FakeSession session_;
    std::unique_ptr<TermEmulator> emulator_;
};

void ExpectNothingPrints(std::string_view name, bool termcap) {
    for (std::string_view sequence : kSequences) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(name) + (byteByByte ? " byte by byte: " : ": ") + "ESC" +
                         std::string(sequence.substr(1)));
            Emulation emulation(name, termcap);
            EXPECT_EQ(emulation.Row0("a" + std::string(sequence) + "b", byteByByte), "ab");
        }
    }
}

TEST(PrivateSequencesTest, NoBytePrintsInAnyEmulation) {
    for (std::string_view name : kEmulations) {
        ExpectNothingPrints(name, false);
    }
}

TEST(PrivateSequencesTest, NoBytePrintsInATerminalDescription) {
    for (std::string_view entry : kTermcapEntries) {
        ExpectNothingPrints(entry, true);
    }
}

}  // namespace
