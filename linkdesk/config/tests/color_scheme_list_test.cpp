// The colour-scheme list through the INI store: the built-in schemes, a user's scheme
// saved and read back, a scheme of a later version kept byte for byte, lookups, editing
// with checkpoint and roll-back, removal and the names the list refuses.
#include <gtest/gtest.h>

#include <cstdio>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/store_names.h"
#include "linkdesk/config/tests/global_config_test_support.h"

namespace {

// Runs ProfileColorSchemeList against a real "Color Schemes.ini" in the test's configuration
// folder. Loaded() makes a new list from that file each time, so a second call after Save shows
// what was really written, while Stored() and Holds() look at the raw text. Expected values come
// from fixed texts or from SchemeValue. Several tests count on the order of the list: stored
// schemes come first, a missing Monochrome is added behind them, and new schemes go to the end.
class ColorSchemeListTest : public ConfigFolderTest {
protected:
    std::unique_ptr<ProfileColorSchemeList> Loaded() {
        auto list = std::make_unique<ProfileColorSchemeList>();
        list->Load();
        return list;
    }
    std::vector<std::u16string> Names(const ProfileColorSchemeList& list) {
        std::vector<std::u16string> names;
        for (int i = 0; i < list.GetCount(); ++i) {
            names.emplace_back(list.GetAt(i).GetName());
        }
        return names;
    }
    // This name hides the base method that takes a file name, so the call must be qualified to
    // reach it.
    std::string Stored() { return ConfigFolderTest::Stored("Color Schemes.ini"); }
    bool Holds(const std::string& text) { return Stored().find(text) != std::string::npos; }
};

// A value of 80 bytes, as a later version with a longer record would write it.
const char kLaterScheme[] =
    "B:\"Later\"=00000050\r\n"
    " 01 01 01 01 11 11 11 00 22 22 22 00 33 33 33 00 44 44 44 00 55 55 55 00 66 66 66 00 77 77 77 "
    "00\r\n"
    " 88 88 88 00 99 99 99 00 aa aa aa 00 bb bb bb 00 cc cc cc 00 dd dd dd 00 ee ee ee 00 ff ff ff "
    "00\r\n"
    " 10 10 10 00 20 20 20 00 30 30 30 00 40 40 40 00\r\n";
// The length 0x44 is 68 bytes, laid out as two lines of 32 and one of 4.
const char kOcean[] =
    "B:\"Ocean\"=00000044\r\n"
    " 00 01 01 01 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff "
    "00\r\n"
    " ff ff ff 00 40 20 00 00 40 20 00 00 40 20 00 00 40 20 00 00 40 20 00 00 40 20 00 00 40 20 00 "
    "00\r\n"
    " 40 20 00 00\r\n";

// A scheme as the INI store writes it: the length, then 32 bytes per line.
std::string SchemeValue(const std::string& name, const ColorScheme& scheme) {
    std::string text = "B:\"" + name + "\"=00000044";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&scheme);
    // Room for one byte of text: a space, two hexadecimal digits and the terminator.
    char hex[4];
    for (std::size_t i = 0; i < sizeof scheme; ++i) {
        // The break comes before bytes 0, 32 and 64, so the length stands alone on its line.
        text += i % 32 == 0 ? "\r\n" : "";
        std::snprintf(hex, sizeof hex, " %02x", bytes[i]);
        text += hex;
    }
    return text + "\r\n";
}

}  // namespace

TEST_F(ColorSchemeListTest, AnEmptyStoreGetsTheBuiltInSchemesWrittenAtTheNextSave) {
    auto list = Loaded();
    const std::vector<std::u16string> expected = {
        u"Monochrome", u"Black / Floral White", u"Yellow / Black",           u"Traditional",
        u"Windows",    u"Black / Cyan",         u"Floral White / Dark Cyan", u"White / Black"};
    EXPECT_EQ(Names(*list), expected);
    EXPECT_TRUE(list->Save(nullptr, false));
    EXPECT_EQ(Stored(), Fixture("color_schemes_builtin.ini"));
}

TEST_F(ColorSchemeListTest, AUserSchemeIsSavedAndReadBack) {
    auto list = Loaded();
    EXPECT_TRUE(list->Save(nullptr, false));
    ASSERT_TRUE(list->Add(ProfileColorScheme(u"Ocean", ColorScheme(0xFFFFFF, 0x002040)), nullptr));
    EXPECT_TRUE(list->Save(nullptr, false));
    EXPECT_TRUE(Holds(kOcean));

    auto again = Loaded();
    // The eight built-in schemes plus Ocean; the lookups that follow ignore letter case.
    EXPECT_EQ(again->GetCount(), 9);
    EXPECT_TRUE(again->Exists(u"OCEAN"));
    EXPECT_EQ(again->Find(u"ocean").GetValue(), ColorScheme(0xFFFFFF, 0x002040));
    // Saving a list that was loaded and not changed must reproduce the file exactly.
    const std::string before = Stored();
    EXPECT_TRUE(again->Save(nullptr, false));
    EXPECT_EQ(Stored(), before);
}

TEST_F(ColorSchemeListTest, ASchemeOfALaterVersionIsKeptByteForByteUntilEdited) {
    Store("Color Schemes.ini", std::string("\xEF\xBB\xBF") + kLaterScheme + kOcean);
    auto list = Loaded();
    ASSERT_TRUE(list->Exists(u"Later"));
    // An 80-byte value is longer than the 68-byte record, so the scheme reads as the default
    // colours while its stored bytes are kept for the next save.
    EXPECT_EQ(list->Find(u"Later").GetValue(), ColorScheme());
    EXPECT_TRUE(list->Save(nullptr, false));
    EXPECT_TRUE(Holds(kLaterScheme));
    EXPECT_TRUE(list->Save(nullptr, true));
    EXPECT_TRUE(Holds(kLaterScheme));
    EXPECT_TRUE(Holds(kOcean));
    EXPECT_TRUE(Holds("B:\"Monochrome\"=00000044"));  // added, as it was missing

    // Editing that scheme writes the edited record in its place.
    const int later = list->GetCount() - 3;
    ASSERT_EQ(list->GetAt(later).GetName(), YUnicodeString(u"Later"));
    ProfileColorScheme edited = list->GetAt(later);
    edited.SetValue(ColorScheme(0x000000, 0x00FF00));
    ASSERT_TRUE(list->SetAt(later, edited, nullptr));
    EXPECT_TRUE(list->Save(nullptr, false));
    EXPECT_FALSE(Holds(kLaterScheme));
    EXPECT_TRUE(Holds("B:\"Later\"=00000044"));
}

TEST_F(ColorSchemeListTest, LookupsFallBackToMonochromeAndWindowsShowsTheSystemColors) {
    // Windows is stored with other colours, which the lookup passes over for the system colour
    // constants.
    Store("Color Schemes.ini",
          std::string(kOcean) + SchemeValue("Windows", ColorScheme(0xFF, 0xFF00)));
    auto list = Loaded();
    EXPECT_TRUE(list->Exists(u"monochrome"));
    EXPECT_EQ(list->Find(u"No Such Scheme").GetName(), YUnicodeString(u"Monochrome"));
    EXPECT_EQ(list->Find(u"windows").GetValue(),
              ColorScheme(ProfileColorSchemeList::kWindowTextColor,
                          ProfileColorSchemeList::kWindowColor));
    list->RemoveAt(list->GetCount() - 1);  // Monochrome, added last
    EXPECT_FALSE(list->Exists(u"Monochrome"));
    // With Monochrome itself gone the lookup still answers, with black on white.
    EXPECT_EQ(list->Find(u"No Such Scheme").GetValue(), ColorScheme(0x000000, 0xFFFFFF));
    EXPECT_THROW(list->GetAt(list->GetCount()), YArray<ProfileColorScheme*>::OutOfRange);
}

TEST_F(ColorSchemeListTest, RemovedAndRenamedSchemesLeaveOneValueEach) {
    Store("Color Schemes.ini", std::string(kOcean));
    auto list = Loaded();
    // Monochrome was added during Load, so the checkpoint already includes it and the list counts
    // as unmodified.
    list->Checkpoint();
    EXPECT_FALSE(list->IsModified());
    // A copy, so it outlives the removal of the entry it came from.
    ProfileColorScheme renamed = list->Find(u"Ocean");
    renamed.SetName(u"Deep Ocean");
    list->RemoveAt(0);
    ASSERT_TRUE(list->Add(renamed, nullptr));
    EXPECT_TRUE(list->IsModified());
    EXPECT_TRUE(list->Save(nullptr, false));
    EXPECT_FALSE(Holds("\"Ocean\""));
    EXPECT_TRUE(Holds("B:\"Deep Ocean\"=00000044"));
    EXPECT_EQ(Names(*Loaded()), (std::vector<std::u16string>{u"Monochrome", u"Deep Ocean"}));

    // Saving does not move the checkpoint: the roll-back returns to Ocean and Monochrome although
    // the file now holds Deep Ocean.
    list->Rollback();
    EXPECT_EQ(Names(*list), (std::vector<std::u16string>{u"Ocean", u"Monochrome"}));
    EXPECT_FALSE(list->IsModified());
    // Renamed in place, colours unchanged: still a change to save.
    ProfileColorScheme same = list->GetAt(0);
    same.SetName(u"Renamed");
    ASSERT_TRUE(list->SetAt(0, same, nullptr));
    EXPECT_TRUE(list->IsModified());
}

TEST_F(ColorSchemeListTest, WithoutACheckpointNothingIsModifiedAndRollbackKeepsTheList) {
    auto list = Loaded();
    list->RemoveAt(0);
    // Changes are judged against a checkpoint; with none taken, removing one of the eight schemes
    // goes unnoticed and Rollback leaves the other seven.
    EXPECT_FALSE(list->IsModified());
    list->Rollback();
    EXPECT_EQ(list->GetCount(), 7);
}

TEST_F(ColorSchemeListTest, NamesThatCannotBeStoredAreRefused) {
    auto list = Loaded();
    struct Case {
        const char16_t* name;
        platform::DWORD code;
    };
    // A code of 0 marks a name that is accepted. Two dots are refused alone or between backslashes
    // but allowed inside a longer name, and a duplicate is found whatever its letter case.
    const Case cases[] = {
        {u"", LDK_E_INVALID_STORE_NAME},
        {u"A \"quoted\" name", LDK_E_INVALID_STORE_NAME},
        {u"Line\rBreak", LDK_E_INVALID_STORE_NAME},
        {u"Line\nBreak", LDK_E_INVALID_STORE_NAME},
        {u"Slash/Name", LDK_E_INVALID_STORE_NAME},
        {u"..", LDK_E_INVALID_STORE_NAME},
        {u"x\\..\\y", LDK_E_INVALID_STORE_NAME},
        {u"MONOCHROME", LDK_E_DUPLICATE_COLOR_SCHEME},
        {u"a..b", 0},
        {u"Dots . and .. inside", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(YString(c.name).operator const char*());
        // Made anew for each name, so the code of a refusal cannot carry over to an accepted name.
        YReportMessageParams report;
        const bool added = list->Add(ProfileColorScheme(c.name, ColorScheme()), &report);
        EXPECT_EQ(added, c.code == 0);
        EXPECT_EQ(report.GetCode(), c.code);
    }
    // A built-in scheme keeps its name with a '/' when its colours change.
    ProfileColorScheme cyan = list->Find(u"Black / Cyan");
    cyan.SetValue(ColorScheme(0x101010, 0x202020));
    // Index 5 is the place of "Black / Cyan" in load order; the two names accepted above were
    // added behind it.
    EXPECT_TRUE(list->SetAt(5, cyan, nullptr));
    cyan.SetName(u"black / cyan");  // only the letter case changes: still the same name
    EXPECT_TRUE(list->SetAt(5, cyan, nullptr));
    // A really new name goes through the checks again, so its '/' is refused.
    cyan.SetName(u"Black / Teal");
    YReportMessageParams report;
    EXPECT_FALSE(list->SetAt(5, cyan, &report));
    EXPECT_EQ(report.GetCode(), LDK_E_INVALID_STORE_NAME);
    // Another entry already has this name. The same report is reused, so the new code must replace
    // the earlier one.
    cyan.SetName(u"Traditional");
    EXPECT_FALSE(list->SetAt(5, cyan, &report));
    EXPECT_EQ(report.GetCode(), LDK_E_DUPLICATE_COLOR_SCHEME);
}
