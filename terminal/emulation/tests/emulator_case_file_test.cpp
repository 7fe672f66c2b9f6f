// The reader of the emulator's case files: every directive and escape of a well-formed case,
// and a malformed line reported at its number, so that a typo in a case file fails instead
// of dropping or changing a case.
#include <gtest/gtest.h>

#include <string>

#include "terminal/emulation/tests/emulator_case_file.h"

namespace {

// Feeds short case files, written as string literals, to ParseCaseFile and checks the parsed
// fields or the reported errors. The first test covers the directives and the defaults of a case
// that leaves them out, the second carries settings on through ToEmulatorCase into a FakeSession,
// and the third walks a table of texts with one mistake each. Each test parses its own text, so
// they depend on no order.
TEST(EmulatorCaseFileReaderTest, AWellFormedCase) {
    const CaseFile file = ParseCaseFile(
        "# a comment\n"
        "\n"
        "case first\n"
        "  emulation WYSE60\n"
        "  size 3 7\n"
        "  scrollback 5\n"
        "  encoding UTF-8\n"
        "  set SCO Line Wrap = on\n"
        "  set Answerback = a\\x20b\n"
        "  push \\e[\\x9b\\a\\b\\t\\n\\v\\f\\r\\\\x\n"
        "  push \\{3*ab\\e}.\\x20\n"
        "  expect row 0 \xE2\x94\x80\n"
        "  whole-only\n"
        "case second\n"
        "  push x\n"
        "  expect cursor 0 1\n");
    // The message reads errors[0] only when the check fails, and then there is one. A failure ends
    // the test before the cases are indexed.
    ASSERT_TRUE(file.errors.empty()) << file.errors[0].line << ": " << file.errors[0].message;
    ASSERT_EQ(file.cases.size(), 2u);
    const CaseFileCase& first = file.cases[0];
    EXPECT_EQ(first.line, 3);
    EXPECT_EQ(first.name, "first");
    EXPECT_EQ(first.emulation, "WYSE60");
    EXPECT_EQ(first.rows, 3);
    EXPECT_EQ(first.cols, 7);
    EXPECT_EQ(first.scrollback, 5);
    EXPECT_EQ(first.encoding, TestEncoding::Utf8);
    ASSERT_EQ(first.settings.size(), 2u);
    EXPECT_EQ(first.settings[0].first->name, "SCO Line Wrap");
    EXPECT_EQ(first.settings[0].second, "on");
    // The reader takes exactly two digits after \x, so the b stays a letter, although it is a
    // hexadecimal digit too.
    EXPECT_EQ(first.settings[1].second, "a b");
    // A hexadecimal escape in C++ takes as many digits as follow, so "\x1b" directly before "ab"
    // would be read as one escape; the literal is split to prevent that. The second push is three
    // times "ab" and ESC, then a period and a space, 11 bytes in all.
    EXPECT_EQ(first.pushes, (std::vector<std::string>{"\x1b[\x9b\a\b\t\n\v\f\r\\x",
                                                      "ab\x1b"
                                                      "ab\x1b"
                                                      "ab\x1b. "}));
    EXPECT_EQ(first.expectations, std::vector<std::string>{"row 0 \xE2\x94\x80"});
    EXPECT_TRUE(first.wholeOnly);
    const CaseFileCase& second = file.cases[1];
    // The second case gives no options, so the checks below also show that nothing carries over
    // from the first, such as its size or its whole-only.
    EXPECT_EQ(second.line, 14);
    EXPECT_EQ(second.emulation, "VT100");
    EXPECT_EQ(second.rows, 24);
    EXPECT_EQ(second.cols, 80);
    EXPECT_FALSE(second.wholeOnly);
}

TEST(EmulatorCaseFileReaderTest, SettingsReachTheSession) {
    const CaseFile file = ParseCaseFile(
        "case c\n"
        "  set Strip 8th Bit = on\n"
        "  set SGR Zero Resets ANSI Color = off\n"
        "  set Default SCS = K\n"
        "  set Input Paused = on\n"
        "  push x\n"
        "  expect cursor 0 1\n");
    ASSERT_EQ(file.cases.size(), 1u);
    // The settings are two options, a text and a state, so each branch of the setup function runs.
    // The case stays in `file`, which lives until the end of the test, as the fixture needs.
    const EmulatorCase fixture = ToEmulatorCase(file.cases[0]);
    ASSERT_TRUE(fixture.setup);
    FakeSession session;
    fixture.setup(session);
    EXPECT_TRUE(session.options.strip8thBit);
    EXPECT_FALSE(session.options.sgrZeroResetsAnsiColor);
    EXPECT_EQ(session.defaultScs, "K");
    EXPECT_TRUE(session.inputPaused);
}

TEST(EmulatorCaseFileReaderTest, MalformedLinesAreReportedAtTheirLine) {
    // `message` is a fragment to be found in the error, not its whole text.
    const struct {
        const char* text;
        int line;
        const char* message;
    } kMalformed[] = {
        {"push x\n", 1, "before the first case"},
        {"case\n  push x\n  expect cursor 0 1\n", 1, "no name"},
        {"case a\n  push x\n  expect row 0 x\ncase a\n  push x\n  expect row 0 x\n", 4, "taken"},
        {"case a\n  push x\n", 1, "expects nothing"},
        {"case a\n  expect row 0\n", 1, "pushes no bytes"},
        {"case a\n  push x \n  expect row 0 x\n", 2, "ends in a blank"},
        {"case a\n  expect row 0\n  push x\t\n", 3, "ends in a blank"},
        {"case a\n  emulation VT999\n  push x\n  expect row 0 x\n", 2, "unknown emulation"},
        {"case a\n  size 24\n  push x\n  expect row 0 x\n", 2, "size"},
        {"case a\n  size 0 80\n  push x\n  expect row 0 x\n", 2, "size"},
        {"case a\n  scrollback -1\n  push x\n  expect row 0 x\n", 2, "scrollback"},
        {"case a\n  encoding EBCDIC\n  push x\n  expect row 0 x\n", 2, "unknown encoding"},
        {"case a\n  set Line Wrap\n  push x\n  expect row 0 x\n", 2, "NAME = VALUE"},
        {"case a\n  set No Such Option = on\n  push x\n  expect row 0 x\n", 2, "NAME = VALUE"},
        {"case a\n  set Line Wrap = yes\n  push x\n  expect row 0 x\n", 2, "on or off"},
        {"case a\n  push\n  expect row 0 x\n", 2, "push takes bytes"},
        {"case a\n  push x\n  expect\n", 3, "expect takes"},
        {"case a\n  push \\q\n  expect row 0 x\n", 2, "unknown escape \\q"},
        {"case a\n  push x\\\n  expect row 0 x\n", 2, "a backslash ends"},
        {"case a\n  push \\x4\n  expect row 0 x\n", 2, "two hexadecimal digits"},
        {"case a\n  push \\xg0\n  expect row 0 x\n", 2, "two hexadecimal digits"},
        {"case a\n  push \\{3*ab\n  expect row 0 x\n", 2, "repeat"},
        {"case a\n  push \\{0*ab}\n  expect row 0 x\n", 2, "repeat"},
        {"case a\n  push \\{x*ab}\n  expect row 0 x\n", 2, "repeat"},
        {"case a\n  push \\{2*\\{2*a}}\n  expect row 0 x\n", 2, "repeat"},
        {"case a\n  push x\n  whole-only please\n  expect row 0 x\n", 3, "whole-only"},
        {"case a\n  pusj x\n  expect row 0 x\n", 2, "unknown directive 'pusj'"},
    };
    for (const auto& malformed : kMalformed) {
        SCOPED_TRACE(malformed.text);
        const CaseFile file = ParseCaseFile(malformed.text);
        ASSERT_EQ(file.errors.size(), 1u);
        EXPECT_EQ(file.errors[0].line, malformed.line);
        EXPECT_NE(file.errors[0].message.find(malformed.message), std::string::npos)
            << file.errors[0].message;
        // A case with an error is not run.
        for (const CaseFileCase& c : file.cases) {
            EXPECT_NE(c.line, malformed.line);
        }
    }
}

}  // namespace
