// The run loop's fast paths (ignored control runs, printable runs found by a vector scan,
// control sequences whole in the batch, runs of multi-byte characters) against the per-byte step:
// each case is fed whole and split in two at every byte, and the screen, replies and unread bytes
// must equal what the per-byte step makes of the same bytes. An observer that accepts every
// character makes every byte a step of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/printable_ascii_scan.h"
#include "terminal/emulation/sequence_parameter_scan.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/emulator_fixture.h"
#include "terminal/emulation/testing/receive_only_transformer.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

struct FastPathCase {
    const char* name;
    std::string bytes;
    std::string_view emulation = "VT100";
    TestEncoding encoding = TestEncoding::Ansi;
    std::function<void(FakeSession&)> setup = {};
};

void PrintTo(const FastPathCase& c, std::ostream* os) {
    *os << c.name;
}

struct AcceptEveryCharacter : IReceiveObserver {
    bool OnCharacterReceived(char16_t) override { return true; }
};

// The screen, replies and printed bytes after feeding `runs` one run each, through the
// fast paths or (stepped) one step per byte.
std::string ScreenAfterRuns(const FastPathCase& c, const std::vector<std::string_view>& runs,
                            bool stepped) {
    FakeSession session(FakeSessionSettings{.rows = 5, .columns = 40, .encoding = c.encoding});
    if (c.setup) {
        c.setup(session);
    }
    FakeDocument document;
    std::unique_ptr<TermEmulator> emulator = CreateEmulator(c.emulation, session, &document);
    AcceptEveryCharacter observer;
    for (std::string_view run : runs) {
        session.Feed(run);
        emulator->RunReceived(session, stepped ? &observer : nullptr);
    }
    std::string printed;
    for (const auto& job : document.printJobs) {
        printed += HexBytes(job->data) + ";";
    }
    return DumpCells(session.GetScreen()) + "\nreplies " + HexBytes(session.replies) +
           "\nunconsumed " + HexBytes(session.Unconsumed()) + "\nprinted " + printed;
}

class FastPathTest : public ::testing::TestWithParam<FastPathCase> {};

TEST_P(FastPathTest, WholeAndSplitAtEveryByteMatchThePerByteStep) {
    const FastPathCase& c = GetParam();
    const std::string_view bytes = c.bytes;
    const std::string expected = ScreenAfterRuns(c, {bytes}, true);
    EXPECT_EQ(ScreenAfterRuns(c, {bytes}, false), expected) << "whole";
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        ASSERT_EQ(ScreenAfterRuns(c, {bytes.substr(0, split), bytes.substr(split)}, false),
                  expected)
            << "split after byte " << split << " of " << HexBytes(bytes);
    }
}

std::string Nuls(int count) {
    return std::string(static_cast<std::size_t>(count), '\0');
}

const FastPathCase kIgnoredControlRuns[] = {
    {"NulFloodInText", "ab" + Nuls(40) + "cd\r\n" + Nuls(3) + "ef"},
    {"NulsInsideParameters", "\x1b[3" + Nuls(9) + "1mX\x1b[1;" + Nuls(4) + "7mY"},
    {"NulsBetweenEscapeAndBracket", "\x1b" + Nuls(6) + "[7mY\x1b[m" + Nuls(2)},
    {"MixedIgnoredControls", std::string("a\x01\x02\x03\x04\x06\x10\x11\x1c\x1f") + "b\a\a\ac"},
    {"NulsAtThePendingWrap", std::string(40, 'x') + Nuls(7) + "y"},
    {"NulsDropAPartialCharacter", "\xC3" + Nuls(5) + "\xA9z\xE2\x82" + Nuls(2) + "\xAC", "Xterm",
     TestEncoding::Utf8},
    {"StrippedHighBitsAreNuls",
     "a\x80\x80\x80\x9b\x80"
     "b",
     "VT220", TestEncoding::Ansi, [](FakeSession& s) { s.options.strip8thBit = true; }},
    {"WyseIgnoresItsOwnSet", "a\x01\x0e\x0f\x13" + Nuls(5) + "b\x1b=" + Nuls(3) + "#%c", "WYSE60"},
    {"AnsiIgnoredControls",
     "a" + Nuls(8) +
         "\x0e\x0f"
         "b\x1b[" +
         Nuls(2) + "5Cc",
     "ANSI"},
};

INSTANTIATE_TEST_SUITE_P(IgnoredControlRuns, FastPathTest, ::testing::ValuesIn(kIgnoredControlRuns),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) {
                             return std::string(info.param.name);
                         });

// Runs long enough for the vector scan, ending at every kind of byte it must stop at, at
// every place in a block of sixteen, on lines that end inside a block.
std::string Alphabet(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += static_cast<char>('!' + (i * 7) % 94);
    }
    return text;
}

const FastPathCase kPrintableRuns[] = {
    {"RunsEndAtControlsDelAndHighBytes", Alphabet(17) + "\x7f" + Alphabet(33) + "\r" + Alphabet(5) +
                                             "\x1b[1m" + Alphabet(31) + "\x80" + Alphabet(16) +
                                             "\xff" + Alphabet(2) + "\x1f" + Alphabet(47)},
    {"HighBytesThatPrintContinueTheRun",
     Alphabet(20) + "\xe9\xe8" + Alphabet(14) + "\xa0" + Alphabet(30) + "\xe9", "VT220"},
    {"RunsFillAndWrapLines", Alphabet(39) + " " + Alphabet(81) + "\r\n" + Alphabet(40) + "z"},
    {"NoWrapKeepsTheLastColumn", "\x1b[?7l" + Alphabet(70) + "\r\n" + Alphabet(3)},
    {"StrippedHighBitsPrintTheirAsciiCharacter", Alphabet(18) + "\xc1\xe2" + Alphabet(20), "VT220",
     TestEncoding::Ansi, [](FakeSession& s) { s.options.strip8thBit = true; }},
    {"LineDrawingAndInsertModeTakeTheSlowerPath",
     "\x1b(0" + Alphabet(20) + "\x1b(B\x1b[1;10H\x1b[4h" + Alphabet(18) + "\x1b[4l", "VT220"},
    {"WyseTables", Alphabet(50) + "\x1b=%%" + Alphabet(20), "WYSE50"},
    {"Utf8SessionsPrintAsciiRuns", Alphabet(45) + "\xc3\xa9" + Alphabet(17), "Xterm",
     TestEncoding::Utf8},
};

INSTANTIATE_TEST_SUITE_P(PrintableRuns, FastPathTest, ::testing::ValuesIn(kPrintableRuns),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) {
                             return std::string(info.param.name);
                         });

const FastPathCase kWholeSequences[] = {
    {"ColoursAndResets", "a\x1b[31mb\x1b[1;44mc\x1b[0md\x1b[me\x1b[;7mf\x1b[38;5;200mg"},
    {"SaturatedAndSurplusParameters",
     "\x1b[99999999;1;2;3;4;5;6;7;8;9;10;11;1mA\x1b[3;999999999999H\x1b[0;;;;;;;;;;;;4mB"},
    {"SubParameters",
     "\x1b[38:2::255:0:0mA\x1b[48:5:17;4:3mB\x1b[1:2:3:4:5:6:7:8:9:1:2:3:4:5:6:7:8:9mC"},
    {"MovesAndErases", "abcdefgh\x1b[2;5Hxy\x1b[K\x1b[1;3H\x1b[1K\x1b[3Dz\x1b[2J\x1b[4;4Hq"},
    {"RepeatsAndReplies", "x\x1b[5b\x1b[6n\x1b[c\x1b[2;3Hy\x1b[6n", "Xterm"},
    {"PrivateMarkersIntermediatesAndControlsStepByByte",
     "\x1b[?7l\x1b[4hab\x1b[1\b0Cc\x1b[2 qd\x1b[!pe\x1b[3\x1b[1mf\x1b[\x18g", "VT220"},
    {"EightBitIntroducerAndBytes",
     "a\x9b"
     "2Cb\x1b[3\xb1"
     "Cc\x1b\xdb"
     "1md",
     "VT220"},
    {"StrippedHighBits",
     "a\x9b\xdb\xb3\xb1\xed"
     "b\x1b[\xb2\xc3"
     "c",
     "VT220", TestEncoding::Ansi, [](FakeSession& s) { s.options.strip8thBit = true; }},
    {"SequenceEndsAPartialCharacter", "\xc3\x1b[1m\xa9x\xe2\x82\x1b[2Cy", "Xterm",
     TestEncoding::Utf8},
    {"SmallParametersTakenFromTheScan",
     "abcdefghij\x1b[1;4hXY\x1b[4;1lZ\x1b[2;3;4;5;6;7;8;9Hq\x1b[3;255Hr\x1b[256;2Hs"
     "\x1b[002;0003Ht\x1b[4;Hu\x1b[;5Hv\x1b[2;4rw\x1b[5;5;5;5;5;5;5;5;5;5;5;1Hx\x1b[3@y"
     "\x1b[2;1;1;1;1;1;1;4hz\x1b[2;1;1;1;1;1;1;1;4l!\x1b[1;4;3;3;3;3;3;2H\x1b[;;;;;;;3g",
     "VT220"},
    {"ArgumentsAfterTheFinalAndUnfinishedSequences", "\x1b[>c\x1b[>1;2c\x1b[1{xb\x1b[2;3Hc\x1b[1{",
     "VT220"},
    {"PausedInputLeavesTheRestUnread", "a\x1b[2Cb\n\x1b[1mc", "VT100", TestEncoding::Ansi,
     [](FakeSession& s) { s.inputPaused = true; }},
    {"WyseSequences", "a\x1b[2Cb\x1b=##c", "WYSE60"},
    // The scan of a cursor position: one to four digits each (more, empty numbers, a third
    // number or another final go the longer way), values past the screen, text of digits
    // right after the final, origin mode, and the VT52 mode's tables, which it must not read.
    {"CursorPositions",
     "\x1b[2;3Ha\x1b[4Hb\x1b[1;40fc\x1b[0003;0012Hd\x1b[00002;1He\x1b[999;9999Hf"
     "\x1b[300;2Hg\x1b[3;4H5678\x1b[;5Hh\x1b[5;Hi\x1b[1;2;3Hj\x1b[0;0Hk\x1b[2;4r\x1b[?6h"
     "\x1b[1;5Hl\x1b[9;9Hm\x1b[?6l\x1b[r\x1b[3;4mn\x1b[12\b;3Ho\x1b[2;2Ip\x1b[?2l"
     "\x1b[1;2Hq\x1bY!!r\x1b<\x1b[4;7Hs\x1b[1;1H",
     "VT100"},
};

INSTANTIATE_TEST_SUITE_P(WholeSequences, FastPathTest, ::testing::ValuesIn(kWholeSequences),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) {
                             return std::string(info.param.name);
                         });

// The common SGR forms applied straight to the rendition, beside forms they must leave to
// the general path: each attribute set and cleared, the colours and their defaults, 38;5;n
// and 48;5;n, 38;2;r;g;b and 48;2;r;g;b (complete or not, levels in range or not), the bright
// colours, empty and padded parameters, and lists too long for the direct path, sub-parameters,
// values too large even for an int and private markers; with and without SGR 0 resetting the
// colours.
const std::string kCommonSgrText =
    "\x1b[1ma\x1b[4mb\x1b[5mc\x1b[7md\x1b[8me\x1b[22mf\x1b[24mg\x1b[25mh\x1b[27mi"
    "\x1b[28mj\x1b[1;7;31;42mk\x1b[39ml\x1b[49mm\x1b[37;40;0mn\x1b[38;5;201;48;5;17mo"
    "\x1b[38;5;255;1mp\x1b[48;5mq\x1b[38;5;256mr\x1b[38;5;0045;4ms\x1b[91;101;33mt"
    "\x1b[;;1;;mu\x1b[001;0032mv\x1b[0;1;2;31mw\x1b[3;10;11;1mx\x1b[31;1;4;5;7;8;44;1my"
    "\x1b[31;1;4;5;7;8;44;1;22mz\x1b[38;2;1;2;3m!\x1b[38m\x22\x1b[0m#"
    "\x1b[4:3m$\x1b[38:5:200m%\x1b[1;7:m&\x1b[1;99999999999999999999m'\x1b[1;2560m("
    "\x1b[7;4;5;8;31;42;1;m)\x1b[0;1;4;5;7;8;22;256m*\x1b[?7m+\x1b[>4m,\x1b[1;mx"
    "\x1b[38;2;255;0;128;48;2;7;8;9;1m-\x1b[48;2;1;2m.\x1b[38;2;9;300;9m/\x1b[38;2;;;m0"
    "\x1b[48;2;128;128;129;38;5;3m1\x1b[38;2;0;0;0;2;255;255;255m2";

const FastPathCase kCommonSgr[] = {
    {"Vt100", kCommonSgrText},
    {"XtermWithoutZeroResettingColours", kCommonSgrText, "Xterm", TestEncoding::Ansi,
     [](FakeSession& s) { s.options.sgrZeroResetsAnsiColor = false; }},
    {"ScoAnsi", kCommonSgrText, "SCOANSI"},
    {"Ansi", kCommonSgrText, "ANSI"},
};

INSTANTIATE_TEST_SUITE_P(CommonSgr, FastPathTest, ::testing::ValuesIn(kCommonSgr),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) {
                             return std::string(info.param.name);
                         });

// The fast paths stop while a string front end collects bytes or the printer controller
// takes them, and resume when it ends, within one batch.
const FastPathCase kFrontEndsInTheBatch[] = {
    {"PrinterControllerStartedByAWholeSequence",
     "ab\x1b[5i" + Alphabet(30) + "\x1b[1m" + Nuls(2) + "xy\x1b[4icd" + Alphabet(20), "VT220"},
    {"StringFrontEndsOpenAndClose",
     "ab\x1b]0;" + Alphabet(20) + "\acd\x1bP1;1|17/6869\x1b\\ef\x1b]2;x" + Nuls(1) + "y\x1b\\" +
         Alphabet(9),
     "Xterm"},
};

INSTANTIATE_TEST_SUITE_P(FrontEndsInTheBatch, FastPathTest,
                         ::testing::ValuesIn(kFrontEndsInTheBatch),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) {
                             return std::string(info.param.name);
                         });

// UTF-8 text stored as runs of whole characters: runs that wrap, that end at characters of
// no cells, of two or of line drawing, at malformed and partial characters and at
// controls; a mapped character set, insert mode and a single shift take the per-character
// path. Each case also runs through the transformer's run conversion built on its
// per-byte calls (what a transformer without a faster one gets).
std::string Utf8Words(int count) {
    constexpr std::string_view kWords[] = {"caf\xC3\xA9 ", "10 \xE2\x82\xAC ",
                                           "\xE2\x80\x9Cq\xE2\x80\x9D ", "\xF0\x90\x80\x80x",
                                           "na\xC3\xAFve "};
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += kWords[static_cast<std::size_t>(i) % std::size(kWords)];
    }
    return text;
}

// "λόγος Ωμέγα" in UTF-8.
constexpr const char* kGreekWords =
    "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";

const FastPathCase kEncodedRuns[] = {
    {"RunsFillAndWrapLines", Utf8Words(30) + "\r\n" + Utf8Words(3) + "\xC3\xA9\x1b[3b"},
    {"WideZeroWidthAndLineDrawingCharacters",
     Utf8Words(3) + "\xE4\xB8\xAD" + Utf8Words(2) + "e\xCC\x81" + Utf8Words(1) +
         "\xE2\x94\x80\xE2\x94\x82" + Utf8Words(2) + "\xF0\x9F\x98\x80" + Utf8Words(9)},
    {"MalformedAndPartialCharacters",
     Utf8Words(2) + "\x80\xC0\xAF" + Utf8Words(1) + "\xE0\x80\x80\xED\xA0\x80" + Utf8Words(1) +
         "\xF4\x90\x80\x80\xF5\xFF\xE2\x41\xC3\xC3\xA9" + Utf8Words(2) + "\xE2\x82"},
    {"ControlsAndDelInsideRuns", Utf8Words(2) + "\x7f" + Utf8Words(1) + "\xC3\x7f\xA9\b\b" +
                                     Utf8Words(1) + "\x1b[2D" + Utf8Words(2) + "\xC2\x9B" + "1m" +
                                     Utf8Words(1) + "\x9b" + "2C" + Utf8Words(1)},
    {"MappedSetsInsertModeAndSingleShifts", "\x1b(0" + Utf8Words(3) + "\x1b(B\x1b[1;5H\x1b[4h" +
                                                Utf8Words(2) + "\x1b[4l\x1bN" + Utf8Words(2) +
                                                "\x1b*0\x1bO" + Utf8Words(2)},
    {"RunsLongerThanOneConversion", "\x1b[?3h" + Utf8Words(40) + "\r\n\x1b[7m" + Utf8Words(35)},
    {"NoWrapKeepsTheLastColumn", "\x1b[?7l" + Utf8Words(20) + "\r\n" + Utf8Words(2)},
    // Characters that the display code page lacks, kept as themselves: wrapped, repeated,
    // inserted before, deleted and overwritten.
    {"CharactersBeyondTheCodePage",
     std::string(kGreekWords) + " \xE2\x86\x92 \xE4\xB8\xAD" + kGreekWords + "\xE2\x86\x92\x1b[3b" +
         Utf8Words(3) + kGreekWords +
         "\r\n\x1b[4h\xE4\xB8\xAD\xCE\xA9\x1b[4l\x1b[2P\x1b[1;3H\xE4\xB8\xAD"
         "x\x1b[?7l\x1b[1;39H\xE4\xB8\xAD\xCE\xBB"},
    // Runs of them long enough to wrap, among characters that the code page holds, each
    // line ending on one of them and then repeated.
    {"LinesOfCharactersBeyondTheCodePage",
     Repeat(std::string(kGreekWords) + " gr\xC3\xBC\xC3\x9F" +
                " \xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5 "
                "\xE2\x86\x92\xE2\x88\x91\xE2\x89\xA0 ",
            5) +
         "\xCE\xA9\x1b[2b\r\n\xE2\x89\xA0\x1b[50b"},
};

// Forwards the per-byte calls of a UTF-8 transformer and keeps the interface's run
// conversion.
class FastPathPerByteUtf8 final : public ReceiveOnlyTransformer {
public:
    bool PushByte(platform::BYTE byte) override { return inner_->PushByte(byte); }
    bool GetChar(char32_t& ch) override { return inner_->GetChar(ch); }
    bool GetDisplayBytes(char* bytes, int& count) override {
        return inner_->GetDisplayBytes(bytes, count);
    }
    void ResetInput() override { inner_->ResetInput(); }
    int GetPassThroughLimit() const override { return inner_->GetPassThroughLimit(); }

private:
    std::unique_ptr<IEncodingTransformer> inner_ = MakeTestTransformer(TestEncoding::Utf8);
};

// A double-byte code page in miniature, whose trail bytes are ASCII: a byte from 0x80 on
// leads, and with the next byte makes one character of one cell (a Latin letter when that
// byte is 0x40-0x7E, else '?'). A run of such characters goes on past its ASCII bytes.
class FastPathAsciiTrailBytes final : public ReceiveOnlyTransformer {
public:
    bool PushByte(platform::BYTE byte) override {
        if (count_ == 2) {
            return false;
        }
        bytes_[count_++] = byte;
        return true;
    }
    bool GetChar(char32_t& ch) override {
        if (count_ == 0 || (bytes_[0] >= 0x80 && count_ < 2)) {
            return false;
        }
        const platform::BYTE last = bytes_[count_ - 1];
        ch = count_ == 1 ? last : (last >= 0x40 && last <= 0x7E ? 0xC0 + (last & 0x1F) : U'?');
        return true;
    }
    bool GetDisplayBytes(char* bytes, int& count) override {
        char32_t ch = 0;
        if (!GetChar(ch)) {
            return false;
        }
        bytes[0] = static_cast<char>(ch);
        count = 1;
        return true;
    }
    void ResetInput() override { count_ = 0; }
    int GetPassThroughLimit() const override { return 0x7F; }

private:
    platform::BYTE bytes_[2] = {};
    int count_ = 0;
};

std::string AsciiTrailWords(int count) {
    constexpr std::string_view kWords[] = {"ab\x81\x41 ", "\x82\x5A\x83\x60x ",
                                           "\x84\x30y\x85\x90z ", "w\x86\x7E"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += kWords[static_cast<std::size_t>(i) % std::size(kWords)];
    }
    return text;
}

const FastPathCase kAsciiTrailRuns[] = {
    {"AsciiTrailBytesContinueRuns",
     AsciiTrailWords(25) + "\r\n" + AsciiTrailWords(3) + "\x87\r\x88\x41" + AsciiTrailWords(2) +
         "\x89",
     "Xterm", TestEncoding::Utf8,
     [](FakeSession& s) { s.SetTransformer(std::make_unique<FastPathAsciiTrailBytes>()); }},
};

INSTANTIATE_TEST_SUITE_P(AsciiTrailRuns, FastPathTest, ::testing::ValuesIn(kAsciiTrailRuns),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) {
                             return std::string(info.param.name);
                         });

std::vector<FastPathCase> EncodedRunCases() {
    std::vector<FastPathCase> cases;
    for (const FastPathCase& c : kEncodedRuns) {
        cases.push_back(c);
        cases.back().emulation = "Xterm";
        cases.back().encoding = TestEncoding::Utf8;
        cases.push_back(cases.back());
        cases.back().setup = [](FakeSession& s) {
            s.SetTransformer(std::make_unique<FastPathPerByteUtf8>());
        };
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EncodedRuns, FastPathTest, ::testing::ValuesIn(EncodedRunCases()),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) {
                             return std::string(info.param.name) +
                                    (info.index % 2 == 0 ? "" : "ThroughPerByteCalls");
                         });

// What a UTF-8 transformer was asked: bytes given one at a time, and characters whose
// display bytes it gave (by GetDisplayBytes or converted by ConvertRun).
struct TransformerCalls {
    int pushed = 0;
    int displayed = 0;
};

// A UTF-8 transformer that counts its calls; its conversions are the UTF-8 transformer's
// own, and it says that it reads UTF-8 as code points (DecodesUtf8) or not.
class CountingUtf8 final : public ReceiveOnlyTransformer {
public:
    CountingUtf8(TransformerCalls& calls, bool decodesUtf8)
        : calls_(calls), decodesUtf8_(decodesUtf8) {}
    bool PushByte(platform::BYTE byte) override {
        ++calls_.pushed;
        return inner_->PushByte(byte);
    }
    bool GetChar(char32_t& ch) override { return inner_->GetChar(ch); }
    bool GetDisplayBytes(char* bytes, int& count) override {
        ++calls_.displayed;
        return inner_->GetDisplayBytes(bytes, count);
    }
    void ResetInput() override { inner_->ResetInput(); }
    int GetPassThroughLimit() const override { return inner_->GetPassThroughLimit(); }
    bool DecodesUtf8() const override { return decodesUtf8_; }
    std::size_t ConvertRun(const platform::BYTE* bytes, std::size_t size, ConvertedChar* out,
                           std::size_t room) override {
        const std::size_t converted = inner_->ConvertRun(bytes, size, out, room);
        calls_.displayed += static_cast<int>(converted);
        return converted;
    }

private:
    TransformerCalls& calls_;
    const bool decodesUtf8_;
    std::unique_ptr<IEncodingTransformer> inner_ = MakeTestTransformer(TestEncoding::Utf8);
};

// Eight lines of the text through a CountingUtf8 on a screen of 5 rows and 40 columns; every
// byte is consumed.
TransformerCalls CallsForLines(const std::string& line, bool decodesUtf8) {
    FakeSession session(FakeSessionSettings{.rows = 5, .columns = 40});
    TransformerCalls calls;
    session.SetTransformer(std::make_unique<CountingUtf8>(calls, decodesUtf8));
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    session.Feed(Repeat(line + "\r\n", 8));
    emulator->RunReceived(session);
    EXPECT_EQ(session.Unconsumed(), "");
    return calls;
}

// Lines of one-cell characters go to the screen a run at a time, those that the display
// code page lacks (kept as code points) as much as the others: no byte of them takes the
// per-byte calls. The screen is the per-byte step's (EncodedRuns above).
TEST(EncodedRunTest, OneCellCharactersBeyondTheCodePageAreConvertedByRuns) {
    const std::string greek = kGreekWords;
    const struct {
        const char* name;
        std::string line;
    } lines[] = {
        {"Greek", greek},
        {"Cyrillic among ASCII and Latin-1",
         "x \xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5 gr\xC3\xBC\xC3\x9F"},
        {"arrows and signs", "\xE2\x86\x92\xE2\x88\x91\xE2\x89\xA0 1"},
    };
    for (const auto& line : lines) {
        EXPECT_EQ(CallsForLines(line.line, false).pushed, 0) << line.name;
    }
}

// Where the transformer reads UTF-8 as code points, the interpreter decodes it itself and
// asks for the display bytes of each character once per run of input, not at each
// occurrence: the eight lines of nine distinct Greek letters ask nine times, not eighty.
TEST(EncodedRunTest, DisplayBytesOfAUtf8CharacterAreAskedOnce) {
    constexpr int kDistinctLetters = 9;
    EXPECT_EQ(CallsForLines(kGreekWords, true).displayed, kDistinctLetters);
}

// Plain bytes that characters beyond the pass-through limit follow in one word are stored
// with them as one run of the screen: one change of the line for the cells (and one for
// the code points that characters beyond the code page keep), not one more for the plain
// bytes before them.
TEST(EncodedRunTest, PlainBytesBeforeEncodedCharactersJoinTheirRun) {
    const struct {
        const char* name;
        std::string text;
        std::uint64_t changes;
    } cases[] = {
        {"Latin-1 after ASCII",
         "x gr\xC3\xBC\xC3\x9F"
         "e",
         1},
        {"Greek after a space", std::string(" ") + kGreekWords, 2},
        {"plain bytes only", "plain", 1},
    };
    for (const auto& c : cases) {
        FakeSession session(FakeSessionSettings{.encoding = TestEncoding::Utf8});
        std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
        const std::uint64_t before = session.GetScreen().GetChangeCount();
        session.Feed(c.text);
        emulator->RunReceived(session);
        EXPECT_EQ(session.GetScreen().GetChangeCount() - before, c.changes) << c.name;
    }
}

// Calls check(bytes, from, to, expected) for the text with one stopping byte at every place
// in and around a few blocks of sixteen, and without one, over ranges that end inside a
// block; expected is where a scan of [from, to) must stop.
void ForEachStopperPlacement(
    const std::string& text, std::initializer_list<int> stoppers,
    const std::function<void(const std::string&, std::size_t, std::size_t, std::size_t)>& check) {
    for (int stopper : stoppers) {
        for (std::size_t at = 0; at <= text.size(); ++at) {
            std::string bytes = text;
            if (at < bytes.size()) {
                bytes[at] = static_cast<char>(stopper);
            }
            for (std::size_t from : {std::size_t{0}, std::size_t{3}}) {
                for (std::size_t to : {from + 9, std::size_t{37}, bytes.size()}) {
                    SCOPED_TRACE("stopper " + std::to_string(stopper) + " at " +
                                 std::to_string(at) + ", " + std::to_string(from) + " to " +
                                 std::to_string(to));
                    check(bytes, from, to, at >= from && at < to ? at : to);
                }
            }
        }
    }
}

const platform::BYTE* ScanBytes(const std::string& bytes) {
    return reinterpret_cast<const platform::BYTE*>(bytes.data());
}

// The copy's output is exactly as long as the range it may write (the sanitizers catch a
// write past it).
TEST(PrintableAsciiScanTest, FindsAndCopiesTheRunUpToTheFirstByteOutsideSpaceToTilde) {
    ForEachStopperPlacement(
        Alphabet(50), {0x00, 0x1F, 0x7F, 0x80, 0xFF},
        [](const std::string& bytes, std::size_t from, std::size_t to, std::size_t expected) {
            EXPECT_EQ(EndOfPrintableAscii(ScanBytes(bytes), from, to, to), expected);
            EXPECT_EQ(EndOfPrintableAscii(ScanBytes(bytes), from, to, bytes.size()), expected);
            std::vector<platform::BYTE> copy(to - from);
            ASSERT_EQ(CopyPrintableAscii(ScanBytes(bytes), from, to, copy.data()), expected);
            EXPECT_EQ(std::string(copy.begin(), copy.begin() + (expected - from)),
                      bytes.substr(from, expected - from));
        });
}

// The scan of a sequence's parameters against its limits: it takes numbers of up to four
// digits, up to eight of them, and a final within the bytes it classes, and leaves anything
// else to the byte-by-byte reading (length 0). The bytes are padded to exactly what it may
// read, so that the sanitizers catch a read past them.
TEST(SequenceParameterScanTest, TakesSmallNumbersAndLeavesTheRest) {
    const struct {
        std::string bytes;  // after the '['
        std::vector<int> values;
        char finalByte;  // 0: left to the byte-by-byte reading
    } cases[] = {
        {"m", {0}, 'm'},
        {"1;30m", {1, 30}, 'm'},
        {";;7m", {0, 0, 7}, 'm'},
        {"1;m", {1, 0}, 'm'},
        {"38;2;255;128;0;48;5;17m", {38, 2, 255, 128, 0, 48, 5, 17}, 'm'},
        {"0045;9999H", {45, 9999}, 'H'},
        {"10000H", {}, 0},
        // Five digits anywhere, leading zeros counted; four are taken.
        {"7;00001;2m", {}, 0},
        {"1;2;33333m", {}, 0},
        {"0000;;9999m", {0, 0, 9999}, 'm'},
        {";m", {0, 0}, 'm'},
        {"1;2;3;4;5;6;7;8m", {1, 2, 3, 4, 5, 6, 7, 8}, 'm'},
        {"1;2;3;4;5;6;7;8;9m", {}, 0},
        {";;;;;;;;m", {}, 0},
        {"38:2:1:2:3m", {}, 0},
        {"1:2m", {}, 0},
        {"?7h", {}, 0},
        {"1\x1b"
         "m",
         {},
         0},
        {"2\xb1m", {}, 0},
        {"1;2 q", {}, 0},
        // The final at the last byte classed, then one past it.
        {"11;22;33;4444;5555;6666;7777;88m", {11, 22, 33, 4444, 5555, 6666, 7777, 88}, 'm'},
        {"11;22;33;4444;5555;6666;7777;888m", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<platform::BYTE> bytes(kParameterScanReadBytes, '~');
        std::copy_n(c.bytes.begin(), std::min(c.bytes.size(), bytes.size()), bytes.begin());
        int values[kParameterScanNumbers] = {};
        const ParameterScan scan = ScanSequenceParameters(bytes.data(), values);
        if (c.finalByte == 0) {
            EXPECT_EQ(scan.length, 0u);
            continue;
        }
        EXPECT_EQ(scan.length, c.bytes.size());
        EXPECT_EQ(scan.finalByte, c.finalByte);
        EXPECT_EQ(std::vector<int>(values, values + scan.count), c.values);
        EXPECT_EQ(scan.largest, *std::max_element(c.values.begin(), c.values.end()));
    }
}

}  // namespace
