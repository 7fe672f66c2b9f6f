// Termcap sources: loading a termcap file, selecting entries with inheritance, the fields
// and values of an entry, the prefix index and matching, parameter decoding and the key
// map, on the entries ncurses writes (tests/termcap) and on small hand-made ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "linkdesk/keymap/keymap.h"
#include "terminal/emulation/termcap.h"
#include "terminal/emulation/termcap_capabilities.h"
#include "terminal/emulation/tests/termcap_test_data.h"

namespace {

using MatchResult = Termcap::MatchResult;

constexpr int kLeft = 0x25;
// The extended variant is the plain key number with bit 0x100 set: 0x25 + 0x100 = 0x125.
constexpr int kExtendedLeft = 0x125;

// The three results of one Match call, kept together so that a test can check them in one
// expression.
struct Matched {
    MatchResult result;
    std::uint32_t identifier;
    std::string capability;
};

Matched MatchOf(const Termcap& termcap, std::string_view sequence) {
    // Zeroed first, so identifier is 0 and capability is empty wherever Match leaves them
    // unwritten.
    Matched m{};
    m.result = termcap.Match(sequence, m.identifier, m.capability);
    return m;
}

// The sequence is a complete cm that addresses row and column.
void ExpectAddressing(const Termcap& termcap, std::string_view sequence, int row, int column) {
    // Match comes first because its capability text is the format that the decoding below needs. A
    // failing ASSERT leaves this helper but not the calling test, which goes on with its next
    // line.
    const Matched m = MatchOf(termcap, sequence);
    ASSERT_EQ(m.result, MatchResult::Complete);
    EXPECT_EQ(m.identifier, TermcapId("cm"));
    // No caller expects -1, so a decoder that returns 2 without writing its outputs still fails
    // the checks.
    int decodedRow = -1;
    int decodedColumn = -1;
    EXPECT_EQ(Termcap::DecodeTwoParameters(sequence, m.capability, decodedRow, decodedColumn), 2);
    EXPECT_EQ(decodedRow, row);
    EXPECT_EQ(decodedColumn, column);
}

// GoogleTest builds a new fixture for each test, so a selection made in one test does not reach
// the next. Each test that matches or reads strings has to call Select first.
class NcursesEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs on entries that did not
        // load.
        ASSERT_TRUE(termcap_.LoadFile(NativePath(TermcapDataFolder() / "termcap")));
    }
    Termcap termcap_;
};

TEST_F(NcursesEntriesTest, ListsTheEntriesOfTheFile) {
    std::vector<std::string> names;
    termcap_.GetEntryNames(names);
    // A name here is the whole first field, with aliases and description still joined by bars,
    // whereas Select takes a single one of those parts.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "vt52|DEC VT52", "vt100|vt100-am|DEC VT100 (w/advanced video)",
                         "xterm|xterm-debian|xterm terminal emulator (X Window System)",
                         "linux|Linux console"}));
}

TEST_F(NcursesEntriesTest, Vt52AddressingMatchesAndDecodes) {
    ASSERT_TRUE(termcap_.Select("vt52"));
    const std::vector<std::string>& strings = termcap_.GetCapabilityStrings();
    const std::vector<std::uint32_t>& ids = termcap_.GetCapabilityIdentifiers();
    // cl is cut before its second escape sequence, ESC H; as that is ho, cl is recognised
    // by its last sequence, ESC J.
    const auto cl = std::find(ids.begin(), ids.end(), TermcapId("cl"));
    // The two lists run in parallel: the position of an identifier in ids is the position of its
    // text in strings, which the subtractions below rely on.
    const auto cm = std::find(ids.begin(), ids.end(), TermcapId("cm"));
    ASSERT_NE(cl, ids.end());
    ASSERT_NE(cm, ids.end());
    EXPECT_EQ(Termcap::Unescape("\\EH\\EJ"), "\033H");
    EXPECT_EQ(strings[cl - ids.begin()], "\033J");
    // Each "%+ " stands for one byte holding the parameter plus the blank's value, 0x20. The last
    // blank therefore belongs to the format and must not be trimmed.
    EXPECT_EQ(strings[cm - ids.begin()], "\033Y%+ %+ ");

    EXPECT_EQ(MatchOf(termcap_, "\033Y").result, MatchResult::Partial);
    // The row byte is there but the column byte is missing, so the sequence could still become
    // complete.
    EXPECT_EQ(MatchOf(termcap_, "\033Y&").result, MatchResult::Partial);
    // '&' is 0x26 and 0x26 - 0x20 = 6; '0' is 0x30 and 0x30 - 0x20 = 16.
    ExpectAddressing(termcap_, "\033Y&0", 6, 16);
    // A byte below the offset stands for no parameter.
    EXPECT_EQ(MatchOf(termcap_, "\033Y\x1f").result, MatchResult::None);
}

TEST_F(NcursesEntriesTest, HomeIsNotTakenForTheCutClear) {
    // vt52's cl (ESC H ESC J) is cut to ESC H, which is also ho: ESC H only homes.
    ASSERT_TRUE(termcap_.Select("vt52"));
    const Matched m = MatchOf(termcap_, "\033H");
    EXPECT_EQ(m.result, MatchResult::Complete);
    EXPECT_EQ(m.identifier, TermcapId("ho"));
}

TEST_F(NcursesEntriesTest, DecimalAddressingOfVt100XtermAndLinux) {
    for (const char* entry : {"vt100", "xterm", "linux"}) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(termcap_.Select(entry));
        EXPECT_EQ(MatchOf(termcap_, "\033[").result, MatchResult::Partial);
        // The column may still gain digits and the closing H is missing, so this has to stay
        // Partial.
        EXPECT_EQ(MatchOf(termcap_, "\033[6;1").result, MatchResult::Partial);
        // The %i in cm makes the received numbers count from one, so 6;11 decodes to row 5 and
        // column 10.
        ExpectAddressing(termcap_, "\033[6;11H", 5, 10);
        // More digits than a parameter can have match nothing.
        EXPECT_EQ(MatchOf(termcap_, "\033[123456").result, MatchResult::None);
        // Literal sequences still win over the decimal ones that share their head.
        EXPECT_EQ(MatchOf(termcap_, "\033[K").identifier, TermcapId("ce"));
        // A printable byte starts nothing.
        EXPECT_EQ(MatchOf(termcap_, "5").result, MatchResult::None);
    }
}

TEST_F(NcursesEntriesTest, PaddingIsNotPartOfTheSequence) {
    // vt100 writes cd=50\E[J and cm=5\E[%i%d;%dH: the leading digits are a delay.
    ASSERT_TRUE(termcap_.Select("vt100"));
    EXPECT_EQ(MatchOf(termcap_, "\033[J").identifier, TermcapId("cd"));
    EXPECT_EQ(MatchOf(termcap_, "\033[1;1H").identifier, TermcapId("cm"));
    // The text is still in its escaped form here: RemoveDelays drops the 50 and leaves the
    // backslash and E as two characters.
    EXPECT_EQ(Termcap::RemoveDelays("50\\E[J"), "\\E[J");
    // A leading delay can have a decimal part and a star. A bracketed one can stand in the middle
    // or at the end and carry a slash, and the x between two of them survives.
    EXPECT_EQ(Termcap::RemoveDelays("3.5*\\E[K$<2>x$<5/>"), "\\E[Kx");
    // A dollar sign after a backslash is literal, so the text stays whole; on the next line the
    // brackets hold no number, so that is no delay either.
    EXPECT_EQ(Termcap::RemoveDelays("\\$<2>"), "\\$<2>");
    EXPECT_EQ(Termcap::RemoveDelays("$<x>"), "$<x>");
}

TEST_F(NcursesEntriesTest, KeysGoToTheKeyMap) {
    ASSERT_TRUE(termcap_.Select("vt52"));
    const std::unique_ptr<Keymap> keys = termcap_.GetKeymapCopy();
    // kl binds the plain and the extended Left key.
    for (int key : {kLeft, kExtendedLeft}) {
        EXPECT_EQ(keys->GetKeyCode(key), IKeymap::kFunctionSend);
        // Text from a termcap entry is stored with its escapes resolved, here a real ESC, while
        // the default map's text for 0x2E further down keeps its written form, a backslash and
        // digits.
        EXPECT_EQ(keys->GetKeyValue(key), u"\033D");
    }
    EXPECT_EQ(keys->GetKeyValue(0x70), u"\033P");  // k1: F1
    // A key is not a received sequence.
    EXPECT_EQ(MatchOf(termcap_, "\033P").result, MatchResult::None);
    // The default map is underneath.
    EXPECT_EQ(keys->GetKeyValue(0x2E), u"\\177");
}

TEST_F(NcursesEntriesTest, NamesAreCaseSensitive) {
    EXPECT_TRUE(termcap_.Select("DEC VT52"));
    EXPECT_FALSE(termcap_.Select("VT52"));
    EXPECT_FALSE(termcap_.Select("dec vt52"));
    // The failed calls also drop the earlier selection of "DEC VT52"; its strings do not linger.
    EXPECT_TRUE(termcap_.GetCapabilityStrings().empty());
}

// --- Hand-made entries --------------------------------------------------------------------

TEST(TermcapTest, FieldsCancelledEscapedAndTooShort) {
    Termcap termcap;
    // The escaped colon in ce does not end the field and comes out as a plain colon. The blank
    // after nd=\EC belongs to the value, and tc without a name inherits nothing.
    termcap.LoadText("x|test:.cl=\\EX:ce=a\\:b:up@:do=:nd=\\EC :co#80:am:tc:zz=\\Ez:\n");
    ASSERT_TRUE(termcap.Select("test"));
    // ".cl" is switched off, "up@" and "do=" carry no value, co, am and zz are no strings.
    EXPECT_EQ(termcap.GetCapabilityStrings(), (std::vector<std::string>{"a:b", "\033C "}));
    EXPECT_EQ(termcap.GetCapabilityIdentifiers(),
              (std::vector<std::uint32_t>{TermcapId("ce"), TermcapId("nd")}));
    EXPECT_EQ(termcap.GetFields().front(), "x|test");
}

TEST(TermcapTest, InheritedEntriesComeFirstInOrder) {
    Termcap termcap;
    termcap.LoadText(
        "c|base:ce=\\EK:kl=\\ED:\n"
        "d|more:cd=\\EJ:\n"
        "a|b:tc=c:ce=\\E[K:tc=d:kl=\\E[D:\n");
    ASSERT_TRUE(termcap.Select("b"));
    // The entry's own strings come last even though its ce is written before tc=d. The inherited
    // ce is not replaced: both texts stay in the list. The kl fields are missing because they are
    // keys.
    EXPECT_EQ(termcap.GetCapabilityStrings(),
              (std::vector<std::string>{"\033K", "\033J", "\033[K"}));
    // The field list is the unfiltered view: it keeps the name field of each inherited entry, the
    // tc fields themselves and the keys.
    EXPECT_EQ(termcap.GetFields(),
              (std::vector<std::string>{"c|base", "ce=\\EK", "kl=\\ED", "d|more", "cd=\\EJ", "a|b",
                                        "tc=c", "ce=\\E[K", "tc=d", "kl=\\E[D"}));
    // The entry's own key overrides the inherited one.
    EXPECT_EQ(termcap.GetKeymap().GetKeyValue(kLeft), u"\033[D");
    EXPECT_FALSE(termcap.Select("B"));
}

TEST(TermcapTest, InheritanceCyclesAreStoppedAndReported) {
    Termcap termcap;
    termcap.LoadText(
        "a:ce=\\EK:tc=b:\n"
        "b:cd=\\EJ:tc=a:\n"
        "self:tc=self:up=\\EA:\n");
    ASSERT_TRUE(termcap.Select("a"));
    // Selecting a visits b first, which gives ESC J. The tc=a in b leads back to an entry still
    // being expanded, so it is skipped and reported, and then a adds its own ESC K.
    EXPECT_EQ(termcap.GetCapabilityStrings(), (std::vector<std::string>{"\033J", "\033K"}));
    ASSERT_EQ(termcap.GetProblems().size(), 1u);
    EXPECT_NE(termcap.GetProblems()[0].find("tc=a"), std::string::npos);

    ASSERT_TRUE(termcap.Select("self"));
    EXPECT_EQ(termcap.GetCapabilityStrings(), (std::vector<std::string>{"\033A"}));
    // Still one problem, not two: the list starts afresh with the new selection.
    EXPECT_EQ(termcap.GetProblems().size(), 1u);
}

TEST(TermcapTest, DeepInheritanceIsBounded) {
    std::string text;
    // Builds a chain of 40 links, e0 to e40, with the one real string in the last entry.
    for (int i = 0; i < 40; ++i) {
        text += "e" + std::to_string(i) + ":tc=e" + std::to_string(i + 1) + ":\n";
    }
    text += "e40:up=\\EA:\n";
    Termcap termcap;
    termcap.LoadText(text);
    ASSERT_TRUE(termcap.Select("e0"));
    // From e0 the depth limit cuts the chain before e40, so no string arrives. Select still
    // succeeds, and the cut shows up as a problem.
    EXPECT_TRUE(termcap.GetCapabilityStrings().empty());
    EXPECT_FALSE(termcap.GetProblems().empty());
    // Ten links, e30 to e40, are within the limit, so the string is found.
    ASSERT_TRUE(termcap.Select("e30"));
    EXPECT_EQ(termcap.GetCapabilityStrings().size(), 1u);
}

TEST(TermcapTest, ASelectionReplacesTheEarlierOne) {
    Termcap termcap;
    termcap.LoadText(
        "one:ce=\\EK:kl=\\ED:\n"
        "two:cd=\\EJ:\n");
    ASSERT_TRUE(termcap.Select("one"));
    // Selecting the same entry twice must not append its strings a second time.
    ASSERT_TRUE(termcap.Select("one"));
    EXPECT_EQ(termcap.GetCapabilityStrings().size(), 1u);
    ASSERT_TRUE(termcap.Select("two"));
    EXPECT_EQ(termcap.GetCapabilityStrings(), (std::vector<std::string>{"\033J"}));
    EXPECT_EQ(MatchOf(termcap, "\033K").result, MatchResult::None);
    // Left is back to the default map's function.
    EXPECT_EQ(termcap.GetKeymap().GetKeyValue(kLeft), u"");
    EXPECT_FALSE(termcap.Select("three"));
    // A failed Select empties what Match searches as well, so the sequence of "two" is no longer
    // recognised.
    EXPECT_EQ(MatchOf(termcap, "\033J").result, MatchResult::None);
}

TEST(TermcapTest, SelectingTheSelectedEntryAgainKeepsItUntilTheEntriesChange) {
    Termcap termcap;
    termcap.LoadText("one:ce=\\EK:tc=one:\n");
    ASSERT_TRUE(termcap.Select("one"));
    // A copy, so the comparison after the second Select is against the earlier state and not the
    // list itself.
    const std::vector<std::string> problems = termcap.GetProblems();
    ASSERT_EQ(problems.size(), 1u);
    ASSERT_TRUE(termcap.Select("one"));
    EXPECT_EQ(termcap.GetCapabilityStrings(), (std::vector<std::string>{"\033K"}));
    EXPECT_EQ(termcap.GetProblems(), problems);
    // Asked for twice, because a failed name must not be remembered as the current selection and
    // then reported as a success.
    EXPECT_FALSE(termcap.Select("two"));
    EXPECT_FALSE(termcap.Select("two"));
    EXPECT_TRUE(termcap.GetCapabilityStrings().empty());
    // New entries of the same name are selected afresh.
    ASSERT_TRUE(termcap.Select("one"));
    // Loading has to invalidate the remembered selection: if the name alone were compared, "one"
    // would still give ESC K below.
    termcap.LoadText("one:cd=\\EJ:\ntwo:cl=\\E*:\n");
    ASSERT_TRUE(termcap.Select("one"));
    EXPECT_EQ(termcap.GetCapabilityStrings(), (std::vector<std::string>{"\033J"}));
    ASSERT_TRUE(termcap.Select("two"));
    EXPECT_EQ(termcap.GetCapabilityStrings(), (std::vector<std::string>{"\033*"}));
}

TEST(TermcapTest, UnescapeTable) {
    const struct {
        const char* text;
        // A std::string and not a char pointer, since the value for \0 is a single NUL byte, which
        // a C string could not show.
        std::string value;
    } cases[] = {
        {"^[[A", "\033[A"},
        {"\\0331", "\0331"},
        {"\\9", "\x01"},
        {"\\E[r\\E[H", "\033[r"},
        {"\\a\\b\\f\\n\\r\\t\\v", "\a\b\f\n\r\t\v"},
        {"\\\\\\^\\\"\\'\\?", "\\^\"'?"},
        {"\\0", std::string(1, '\0')},
        {"\\377", "\xff"},
        {"\\777", "\xff"},
        {"\\1234", "S4"},
        {"^", "^"},
        {"\\", ""},
        {"\\xy\\", "xy"},
        {"a^", "a^"},
        {"^M^?", "\r\x1f"},
        {"\\E", "\033"},
        {"a\\E", "a"},
    };
    // Octal escapes take at most three digits, so \1234 is octal 123, the letter S, followed by a
    // 4. An ESC after the start ends the result, which is why a\E gives just a.
    for (const auto& c : cases) {
        EXPECT_EQ(Termcap::Unescape(c.text), c.value) << c.text;
    }
}

TEST(TermcapTest, MatchingAndDecodingRules) {
    const struct {
        const char* sequence;
        const char* capability;
        MatchResult result;
        // The number of decoded parameters, or -1 when the sequence is not a complete match.
        int count;
        // A missing number counts as 0, so with %i the sequence ESC [ G decodes to 0 - 1 = -1,
        // while 12 decodes to 11. Five digits are accepted and a sixth makes the match None.
        int first;
        int second;
    } cases[] = {
        {"\033=&0", "\033=%+ %+ ", MatchResult::Complete, 2, 6, 16},
        {"\033=&", "\033=%+ %+ ", MatchResult::Partial, -1, 0, 0},
        {"\033[12G", "\033[%i%dG", MatchResult::Complete, 1, 11, 0},
        {"\033[G", "\033[%i%dG", MatchResult::Complete, 1, -1, 0},
        {"\033[12", "\033[%i%dG", MatchResult::Partial, -1, 0, 0},
        {"\033[12x", "\033[%i%dG", MatchResult::None, -1, 0, 0},
        {"\033[99999;7H", "\033[%d;%dH", MatchResult::Complete, 2, 99999, 7},
        {"\033[999999;7H", "\033[%d;%dH", MatchResult::None, -1, 0, 0},
        {"\033&5", "\033&%r%d", MatchResult::Partial, -1, 0, 0},
        {"x", "\033&%r", MatchResult::None, -1, 0, 0},
        {"\033[Kx", "\033[K", MatchResult::None, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        EXPECT_EQ(Termcap::MatchCapability(c.sequence, c.capability), c.result);
        int first = 0;
        int second = 0;
        EXPECT_EQ(Termcap::DecodeParameters(c.sequence, c.capability, first, second), c.count);
        if (c.count > 0) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.second);
        }
    }
    int value = 42;
    // A capability with two parameters is refused by the one-parameter decoder, which leaves the
    // caller's variable at 42.
    EXPECT_EQ(Termcap::DecodeOneParameter("\033=&0", "\033=%+ %+ ", value), -1);
    EXPECT_EQ(value, 42);
}

TEST(TermcapTest, LoadingJoinsContinuationsAndSkipsComments) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "termcap_loading_test";
    {
        // Binary mode keeps the line ends exactly as written, including the one CR LF. The
        // enclosing block closes the stream, so the file is complete before LoadFile reads it.
        std::ofstream out(file, std::ios::binary);
        out << "# a comment line\n"
               "first|one:\\\n"
               "   :ce=\\EK:\\\r\n"
               "\n"
               "# between the lines of an entry\n"
               "\t:cd=\\EJ:\n"
               "  second:up=\\EA:\\ \n"
               "third:do=\\EB:\\\n";
    }
    Termcap termcap;
    ASSERT_TRUE(termcap.LoadFile(NativePath(file)));
    std::vector<std::string> names;
    termcap.GetEntryNames(names);
    // A blank after the backslash ends "second"; "third" is unfinished at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"first|one", "second"}));
    ASSERT_TRUE(termcap.Select("one"));
    EXPECT_EQ(termcap.GetCapabilityStrings(), (std::vector<std::string>{"\033K", "\033J"}));
    std::filesystem::remove(file);

    EXPECT_FALSE(termcap.LoadFile(NativePath(file)));
    // The vector still holds two names from above, so an empty result shows that GetEntryNames
    // replaces its contents and that the failed load dropped the old entries.
    termcap.GetEntryNames(names);
    EXPECT_TRUE(names.empty());
}

TEST(TermcapTest, CapabilityTable) {
    const std::span<const TermcapCapability> table = TermcapCapabilities();
    // The size is fixed here, so adding or removing a capability row means changing this number,
    // and the key count below if the row has a key code.
    ASSERT_EQ(table.size(), 203u);
    int keyRows = 0;
    for (const TermcapCapability& row : table) {
        keyRows += row.keyCode != 0;
    }
    // k1-k9, k;, F1-FE, kB, kb, kd kl kr ku twice, kD, kh, kH, kI.
    EXPECT_EQ(keyRows, 10 + 14 + 2 + 8 + 4);
    // The first letter is the high byte: 'c' is 0x63 and 'm' is 0x6D.
    EXPECT_EQ(TermcapId("cm"), 0x636Du);
}

// --- Key map ------------------------------------------------------------------------------

TEST(KeymapTest, ParentFallbackAndCopies) {
    Keymap map;
    map.LoadDefault();
    EXPECT_EQ(map.GetKeyValue(0x08), u"\\010");
    EXPECT_EQ(map.GetKeyCode(0x25), 139);                // VT_CURSOR_LEFT
    EXPECT_EQ(map.GetKeyCode(Keymap::kAlt | 0x31), 71);  // MENU_TAB_1

    auto parent = std::make_unique<Keymap>();
    parent->SetKeyCode(0x41, 1);
    parent->SetKeyValue(0x41, u"parent");
    Keymap child;
    child.SetKeyCode(0x41, 1);
    // Ownership of the parent moves to the child. The child has a code for 0x41 but no text, so
    // the text has to come from the parent.
    child.SetParent(std::move(parent));
    // Code and text fall back independently.
    EXPECT_EQ(child.GetKeyValue(0x41), u"parent");
    EXPECT_EQ(child.GetKeyCode(-1), 0);
    child.SetKeyValue(5000, u"ignored");

    Keymap copy(child);
    // Copying leaves the parent behind, so the text that 0x41 had through it is gone; a copy that
    // needs the fallback must be given a parent again.
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetKeyValue(0x41), u"");
    child = map;
    // Assignment drops the parent too, and the contents now come from map, as the text for 0x08
    // shows.
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(child.GetKeyValue(0x08), u"\\010");
}

}  // namespace
