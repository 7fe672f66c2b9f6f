// The side channels on their own, with small recording doubles: the operating-system
// commands (what each byte becomes, titles and palette, the cap), the user-defined keys
// (the string's states, a value pair split between runs, the cap) and pass-through
// printing (the job's life, buffered or not, and the options that choose).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/virtual_keys.h"
#include "terminal/emulation/operating_system_commands.h"
#include "terminal/emulation/pass_through_printer.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/recording_roles.h"
#include "terminal/emulation/testing/string_receive_source.h"
#include "terminal/emulation/user_defined_keys.h"

namespace {

using Byte = OperatingSystemCommands::Byte;

// Each byte's result tells the interpreter what is left for it: Taken leaves nothing, Passed
// leaves the byte, and EscapeAndPassed leaves the byte and the ESC held back before it. Effects
// show up as recorded calls on the titles and the document.
class OperatingSystemCommandsTest : public ::testing::Test {
protected:
    // Opens a command and gives it the bytes; the result of the last one.
    Byte Give(std::string_view bytes) {
        commands_.Open();
        Byte last = Byte::Taken;
        for (char byte : bytes) {
            last = commands_.TakeByte(static_cast<unsigned char>(byte));
        }
        return last;
    }

    RecordingTitles titles_;
    FixedSettings settings_;
    FakeDocument document_;
    const EmulationHost host_{&document_, nullptr};
    // Declared last because it is built from the members above. Tests change the options
    // afterwards and expect the next command to follow them.
    OperatingSystemCommands commands_{titles_, settings_, settings_.options, host_};
};

TEST_F(OperatingSystemCommandsTest, TerminatorsAndWhatTheyLeaveToTheInterpreter) {
    struct Case {
        const char* bytes;
        Byte last;
        std::vector<std::string> calls;
    };
    // Palette values are recorded as blue, green, red, so rgb:ff/00/00 reads 0000ff. In the last
    // row index 300 is skipped while the pair after it still applies: 1234 becomes 12, ffff
    // becomes ff and 0 becomes 00, giving 00ff12. R is complete without a terminator. CR and CAN
    // both abandon a title, but only CR goes on to the interpreter.
    const Case cases[] = {
        {"0;name\a", Byte::Taken, {"title name"}},
        {"2;name\x1b\\", Byte::Taken, {"title name"}},
        // ESC and another byte abandon a title; the interpreter gets both.
        {"0;name\x1b[", Byte::EscapeAndPassed, {}},
        // A colour command still applies at ESC.
        {"4;1;rgb:ff/00/00\x1bx", Byte::EscapeAndPassed, {"palette 1 0000ff"}},
        {"0;name\r", Byte::Passed, {}},
        {"0;name\x18", Byte::Taken, {}},
        {"R", Byte::Taken, {"reset palette"}},
        {"52;c;aGVsbG8=\a", Byte::Taken, {}},
        {"4;300;rgb:1/2/3;7;rgb:1234/ffff/0\a", Byte::Taken, {"palette 7 00ff12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        titles_.calls.clear();
        EXPECT_EQ(Give(c.bytes), c.last);
        EXPECT_FALSE(commands_.IsOpen());
        EXPECT_EQ(titles_.calls, c.calls);
    }
}

TEST_F(OperatingSystemCommandsTest, TitlesFollowTheOptionsAndReachTheFrame) {
    titles_.windowTitle = u"caption";
    settings_.options.useTitleBar = true;
    settings_.titleBar = "%x";
    document_.titleBar = u"[%x]";
    Give("0;t\a");
    // The received t stands where the document's "[%x]" has %x. The frame gets the caption held by
    // the titles object, not the text just received.
    EXPECT_EQ(titles_.calls, std::vector<std::string>{"title [t]"});
    EXPECT_EQ(document_.calls, (std::vector<std::string>{"title changed", "frame caption"}));

    titles_.calls.clear();
    settings_.options.ignoreWindowTitleChangeRequests = true;
    Give("0;t\a");
    EXPECT_TRUE(titles_.calls.empty());
}

TEST_F(OperatingSystemCommandsTest, TextBeyondTheCapDropsTheCommand) {
    // The cap counts the text after "0;": kMaxStringLength characters fit, and the next byte
    // closes the command, is left to the interpreter and sets no title.
    EXPECT_EQ(Give("0;" + std::string(SequenceParser::kMaxStringLength, 't')), Byte::Taken);
    EXPECT_TRUE(commands_.IsOpen());
    EXPECT_EQ(commands_.TakeByte('x'), Byte::Passed);
    EXPECT_FALSE(commands_.IsOpen());
    EXPECT_TRUE(titles_.calls.empty());
}

class UserDefinedKeysTest : public ::testing::Test {
protected:
    // Gives the bytes to an open string; the results, 1 for taken and 0 for passed.
    std::string Give(std::string_view bytes) {
        std::string taken;
        for (char byte : bytes) {
            taken += keys_.TakeByte(static_cast<unsigned char>(byte)) ? '1' : '0';
        }
        return taken;
    }

    RecordingKeymap keymap_;
    UserDefinedKeys keys_{keymap_};
};

TEST_F(UserDefinedKeysTest, DefinesKeysFromHexPairsSplitAnywhere) {
    keys_.Open();
    // The pair 41 for key 23 is cut between its digits, so nothing is defined yet. Once completed,
    // hex 41 puts A on F11 (key 23) and hex 42 puts B on F6 (key 17).
    Give("1;1;1|23/4");
    EXPECT_TRUE(keymap_.changes.empty());
    Give("1;17/");
    Give("4");
    Give("2\x1b\\");
    EXPECT_FALSE(keys_.IsOpen());
    const std::string f11 = std::to_string(platform::VK_F1 + 10);
    const std::string f6 = std::to_string(platform::VK_F1 + 5);
    EXPECT_EQ(keymap_.changes,
              (std::vector<std::string>{"key " + f11 + " code 1", "key " + f11 + " value A",
                                        "key " + f6 + " code 1", "key " + f6 + " value B"}));
}

TEST_F(UserDefinedKeysTest, CancelsAndCaps) {
    keys_.Open();
    // CAN is itself taken, the eighth 1, and discards the complete pair 41, since no separator or
    // terminator had ended the definition.
    EXPECT_EQ(Give("1|23/41\x18"), "11111111");
    EXPECT_FALSE(keys_.IsOpen());
    EXPECT_TRUE(keymap_.changes.empty());

    keys_.Open();
    const std::string atCap(SequenceParser::kMaxStringLength, '1');
    // Open starts the count anew. Here the cap covers the string from its first byte, and the byte
    // past it is not taken.
    EXPECT_EQ(Give(atCap), std::string(atCap.size(), '1'));
    EXPECT_EQ(Give("x"), "0");
    EXPECT_FALSE(keys_.IsOpen());
}

// A parameter 0 clears F1-F12 in every layer before the definitions.
TEST_F(UserDefinedKeysTest, ParameterZeroClearsTheKeysFirst) {
    keys_.Open();
    // Nothing follows the bar, so the 48 changes are the clearing alone, four for each of the
    // twelve keys.
    Give("0|\x1b\\");
    EXPECT_EQ(keymap_.changes.size(), 48u);
}

class PassThroughPrinterTest : public ::testing::Test {
protected:
    StringReceiveSource received_;
    EmulationOptions options_;
    FakeDocument document_;
    const EmulationHost host_{&document_, nullptr};
    PassThroughPrinter printer_{options_, host_};
};

TEST_F(PassThroughPrinterTest, EachPassageIsAJobUnlessBuffered) {
    // Puts the session's own options in force; the buffer flag set further down is one of them.
    options_.useGlobalAdvancedPrintSettings = false;
    received_ = StringReceiveSource("one\033[4itwo");
    printer_.StartController();
    // True means the end sequence was reached; the bytes behind it stay unread for the
    // interpreter.
    EXPECT_TRUE(printer_.FeedController(received_));
    EXPECT_FALSE(printer_.IsControllerOn());
    EXPECT_FALSE(printer_.HasPrintSink());
    EXPECT_EQ(received_.Unread(), "two");
    ASSERT_EQ(document_.printJobs.size(), 1u);
    EXPECT_EQ(document_.printJobs[0]->data, "one");

    options_.bufferPassThroughPrinting = true;
    received_ = StringReceiveSource("a\033[4i");
    printer_.StartController();
    printer_.FeedController(received_);
    received_ = StringReceiveSource("b\033[4i");
    // The end of "a" turned the controller off, so the second passage needs its own start; the
    // sink that was kept then makes both one job, "ab".
    printer_.StartController();
    printer_.FeedController(received_);
    EXPECT_TRUE(printer_.HasPrintSink());
    ASSERT_EQ(document_.printJobs.size(), 2u);
    EXPECT_EQ(document_.printJobs[1]->data, "ab");

    // An idle job is released when its stream finished the page, not before.
    printer_.ReleaseFinishedPrintJob();
    EXPECT_TRUE(printer_.HasPrintSink());
    document_.printJobs[1]->idleEjected = true;
    printer_.ReleaseFinishedPrintJob();
    EXPECT_FALSE(printer_.HasPrintSink());
}

TEST_F(PassThroughPrinterTest, KeepsTheControllerWhileThePassageGoesOn) {
    received_ = StringReceiveSource("partial");
    printer_.StartController();
    EXPECT_FALSE(printer_.FeedController(received_));
    EXPECT_TRUE(printer_.IsControllerOn());
    // Dropping the sink in mid-passage turns the controller off too, so later bytes no longer
    // count as printer data.
    printer_.DropPrintSink();
    EXPECT_FALSE(printer_.IsControllerOn());
    EXPECT_FALSE(printer_.HasPrintSink());
}

TEST_F(PassThroughPrinterTest, GlobalOrSessionOptionsDecide) {
    options_.disablePassThroughPrinting = true;
    options_.useGlobalAdvancedPrintSettings = true;
    EXPECT_FALSE(printer_.IsDisabled());
    options_.globalBufferPassThroughPrinting = true;
    EXPECT_TRUE(printer_.IsBuffered());
    // One switch changes both answers: the session disables printing and does not buffer, though
    // the global buffer flag is still set.
    options_.useGlobalAdvancedPrintSettings = false;
    EXPECT_TRUE(printer_.IsDisabled());
    EXPECT_FALSE(printer_.IsBuffered());
}

TEST(PassThroughPrinterWithoutPrinter, TheControllerStaysOff) {
    EmulationOptions options;
    const EmulationHost noHost;
    PassThroughPrinter printer(options, noHost);
    // The default host has no document to open a job on, so the request leaves the controller off.
    printer.StartController();
    EXPECT_FALSE(printer.IsControllerOn());
    EXPECT_FALSE(printer.HasPrintSink());
}

}  // namespace
