// The sequence parser: classification, parameter limits, and the argument bytes that make
// a sequence complete (taken whole, or reported incomplete with nothing taken).
#include "terminal/emulation/sequence_parser.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

namespace {

// Drives the parser alone, with no emulator or session behind it. Argument bytes are those that
// follow a final byte: each table row names an action and the bytes after it, and a fresh parser
// must either take exactly the sequence's share or report it incomplete. The other tests cover the
// numeric parameters and the classification of bytes, which depends on the current state; they
// select an emulation's tables before entering one of its states.
struct ArgumentCase {
    const char* name;
    int action;
    std::string bytes;  // what follows the final in the batch
    // When false, the return value alone is compared, and taken stays empty.
    bool complete;
    std::string taken;  // the arguments handed on (when complete)
};

// Bytes beyond the expected part, often an x, show where taking stops. The length can depend on
// the bytes: "G!!" is whole at three, but a ~ in third place calls for a fourth. Completing with
// nothing taken differs from a missing byte: "A" after WYSE_GRAPHIC gives true and an empty text,
// no byte at all gives false. Strings without a terminator end at a cap, such as 100 of 120 bytes
// for WYSE_HMF.
const ArgumentCase kArgumentCases[] = {
    {"esc space", TERM_ESC_SP, "Gx", true, "G"},
    {"esc space missing", TERM_ESC_SP, "", false, ""},
    {"vt52 address", TERM_VT52_ADDRESS, "!#z", true, "!#"},
    {"vt52 address half", TERM_VT52_ADDRESS, "!", false, ""},
    {"secondary attributes", TERM_DA2, "0;1c-", true, "0;1c"},
    {"secondary attributes open", TERM_DA2, "0;1", false, ""},
    {"secondary attributes capped", TERM_DA2, std::string(40, '1'), true, std::string(33, '1')},
    {"wyse address", WYSE_ADDRESS, "  x", true, "  "},
    {"wyse decimal", WYSE_ADDRESS_DECIMAL, "12R34Cx", true, "12R34C"},
    {"wyse decimal open", WYSE_ADDRESS_DECIMAL, "12R34", false, ""},
    {"wyse decimal four digits", WYSE_ADDRESS_DECIMAL, "1234R", true, "1234"},
    {"wyse decimal stray byte", WYSE_ADDRESS_DECIMAL, "1xR", true, "1x"},
    {"wyse graphic", WYSE_GRAPHIC, "5", true, "5"},
    {"wyse graphic not graphics", WYSE_GRAPHIC, "A", true, ""},
    {"wyse graphic missing", WYSE_GRAPHIC, "", false, ""},
    {"wyse escape c answerback", WYSE_ESCc, "<x", true, "<"},
    {"wyse box", WYSE_ESCc, "G!!x", true, "G!!"},
    {"wyse box far column", WYSE_ESCc, "G!~!x", true, "G!~!"},
    {"wyse box far column open", WYSE_ESCc, "G!~", false, ""},
    {"wyse page", WYSE_ESCw, "1x", true, "1"},
    {"wyse page address", WYSE_ESC_MINUS, "1 !x", true, "1 !"},
    {"wyse page address open", WYSE_ESC_MINUS, "B ", false, ""},
    {"wyse page address no page", WYSE_ESC_MINUS, "9 !", true, "9"},
    {"wyse message", WYSE_HMF, "hello\rx", true, "hello\r"},
    {"wyse message open", WYSE_HMF, "hello", false, ""},
    {"wyse message capped", WYSE_HMF, std::string(120, 'm'), true, std::string(100, 'm')},
    {"wyse key", WYSE_ESCz, "@abc\x7fx", true, "@abc\x7f"},
    {"wyse key label", WYSE_ESCz, "@abc\rx", true, "@abc\r"},
    {"wyse key open", WYSE_ESCz, "@abc", false, ""},
    {"wyse key too long", WYSE_ESCz, std::string(300, 'k'), true, std::string(257, 'k')},
    {"wyse escape Z key", WYSE_ESCZ, "0@a\r\x7f", true, "0@a\r\x7f"},
    {"wyse escape Z skip", WYSE_ESCZ, "~ab", true, "~a"},
    {"wyse escape Z other", WYSE_ESCZ, "5ab", true, "5"},
    {"wyse attribute pair", WYSE_ESCA, "04x", true, "04"},
    {"csi quote", TERM_CSI_QUOTE, "p", true, "p"},
};

class SequenceParserArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(SequenceParserArguments, TakesWholeSequencesOnly) {
    const ArgumentCase& c = GetParam();
    SequenceParser parser;
    ASSERT_TRUE(SequenceParser::TakesArguments(c.action));
    std::size_t used = 0;
    const std::span<const platform::BYTE> rest(
        reinterpret_cast<const platform::BYTE*>(c.bytes.data()), c.bytes.size());
    ASSERT_EQ(parser.TakeArguments(c.action, rest, 0xFF, used), c.complete);
    if (c.complete) {
        EXPECT_EQ(parser.GetArguments(), c.taken);
        // A terminator such as the CR of a message is part of the text, so the text's length
        // equals the number of bytes consumed.
        EXPECT_EQ(used, c.taken.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SequenceParserArguments, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and needs each to be unique, so "esc space" becomes "esc_space".
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == ' ') {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(SequenceParser, StripsArgumentBytesWithTheMask) {
    SequenceParser parser;
    const platform::BYTE bytes[] = {0xA1, 0xA2};
    std::size_t used = 0;
    // 0xA1 masked with 0x7F gives 0x21, an exclamation mark; 0xA2 gives 0x22, the double quote.
    ASSERT_TRUE(parser.TakeArguments(TERM_VT52_ADDRESS, bytes, 0x7F, used));
    EXPECT_EQ(parser.GetArguments(), "!\"");
}

TEST(SequenceParser, ActionsWithoutArgumentsTakeNone) {
    // The row and column of a cursor address come before its final byte, as parameters, so nothing
    // after it belongs to the sequence.
    EXPECT_FALSE(SequenceParser::TakesArguments(TERM_CUP));
    EXPECT_FALSE(SequenceParser::TakesArguments(TERM_PRINT));
    EXPECT_FALSE(SequenceParser::TakesArguments(TERM_ESC));
}

TEST(SequenceParser, ParametersSaturateAndTheLastSlotIsReused) {
    SequenceParser parser;
    parser.SelectTables(Vt100Tables());
    parser.Enter(parser.GetTables().csi);
    SequenceParameters& params = parser.Parameters();
    for (char digit : std::string("9999999")) {
        params.CollectDigit(digit);
    }
    EXPECT_EQ(params.Parameter(0), SequenceParameters::kMaxParameterValue);
    // With ten slots this runs twelve times. The ninth value reaches slot 9, and the next three
    // replace it in turn: 9, 1, 2, then 3. Each move has to clear the slot, or the digits would
    // run together into one number.
    for (int i = 0; i < SequenceParameters::kParameterCount + 2; ++i) {
        params.NextParameter();
        params.CollectDigit('1' + (i % 9));
    }
    EXPECT_EQ(params.LastParameter(), SequenceParameters::kParameterCount - 1);
    EXPECT_EQ(params.Parameter(SequenceParameters::kParameterCount - 1), 3);  // the 12th value
    // Count is not the number of parameters: it equals the first one, still at its limit, and is 1
    // after Enter has cleared the parameters for a new sequence.
    EXPECT_EQ(params.Count(), SequenceParameters::kMaxParameterValue);
    parser.Enter(parser.GetTables().escape);
    EXPECT_EQ(params.Count(), 1);
    EXPECT_EQ(params.LastParameter(), 0);
}

TEST(SequenceParser, ClassifiesByState) {
    SequenceParser parser;
    parser.SelectTables(Vt100Tables());
    EXPECT_TRUE(parser.IsGround());
    // The state decides what a byte means: 'A' prints here and becomes cursor up once the CSI
    // state is entered.
    EXPECT_EQ(parser.Classify('A', false), TERM_PRINT);
    EXPECT_EQ(parser.Classify(0x1B, false), TERM_ESC);
    // Bytes of a multi-byte character print whatever their entry; a text's characters
    // beyond 0xFF always print.
    EXPECT_EQ(parser.Classify(0x85, true), TERM_PRINT);
    EXPECT_EQ(parser.Classify(0x1C8, false), TERM_PRINT);
    parser.Enter(parser.GetTables().csi);
    EXPECT_FALSE(parser.IsGround());
    EXPECT_EQ(parser.Classify('A', false), TERM_CUU);
    // A byte with the high bit inside a sequence is ignored.
    EXPECT_EQ(parser.Classify(0xC8, false), TERM_IGNORE);
    parser.EndSequence();
    EXPECT_TRUE(parser.IsGround());
    // A state the emulation lacks is the ground state.
    parser.Enter(nullptr);
    EXPECT_TRUE(parser.IsGround());
}

}  // namespace
