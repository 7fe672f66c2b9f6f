// The load rules of the global options, a configuration written by an older version,
// lookups, temporary values, the typed accessors and merging an imported key.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/profile_multi_sz.h"

namespace {

// Checks how GlobalConfig turns stored values into used ones and what its saves put back into
// Global.ini. Most tests write values with Store or StoreDword, build a configuration with Load,
// look at it through typed accessors or GetOption, then save and search the file with Holds. Used
// and stored values may differ on purpose, so many tests check both sides. The last test works on
// the process-wide instance instead, which TearDown resets.
class GlobalRulesTest : public ConfigFolderTest {
protected:
    // Reset before the base class takes its folder down, so that an instance made by
    // GetGlobalConfig does not carry its values into the next test.
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }
    // Gives an object independent of the process-wide instance. Each call reads the folder again,
    // so values stored after one Load are seen by the next.
    std::unique_ptr<GlobalConfig> Load(const char16_t* applicationName = u"Ondrel") {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Global");
        return std::make_unique<GlobalConfig>(&key, applicationName);
    }
    // A failing ASSERT leaves only this helper, not the test that called it.
    void StoreDword(const char16_t* name, platform::DWORD value) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Global");
        ASSERT_TRUE(key.SetDword(name, value));
    }
    // The line end is part of the search, so a value that merely begins with the expected text
    // does not match.
    bool Holds(const std::string& line) {
        return Stored("Global.ini").find(line + "\r\n") != std::string::npos;
    }
};

}  // namespace

TEST_F(GlobalRulesTest, NumbersOutsideTheirRangeAreUsedAtTheBoundAndStoredAsTheyWere) {
    struct Case {
        const char16_t* name;
        platform::DWORD stored;
        // The stored number is taken as signed: 0xFFFFFFFD is -3 and is used as 0. Max Columns
        // goes to the nearer bound, 80 to 132 and 5000 to 1024, but Transfer Type uses 3 for 0 as
        // well as for 7.
        int used;
        const char* line;  // the stored value after a plain and a forced save
    };
    const Case cases[] = {
        {u"Max Columns", 80, 132, "D:\"Max Columns\"=00000050"},
        {u"Max Columns", 5000, 1024, "D:\"Max Columns\"=00001388"},
        {u"Max Columns", 200, 200, "D:\"Max Columns\"=000000c8"},
        {u"MRU Count", 0, 0, "D:\"MRU Count\"=00000000"},
        {u"MRU Count", 0xFFFFFFFD, 0, "D:\"MRU Count\"=fffffffd"},
        {u"MRU Count", 12, 9, "D:\"MRU Count\"=0000000c"},
        {u"Min Tab Width", 5, 20, "D:\"Min Tab Width\"=00000005"},
        {u"Min Tab Width", 500, 500, "D:\"Min Tab Width\"=000001f4"},
        {u"Status Indicator Width", 0, 1, "D:\"Status Indicator Width\"=00000000"},
        {u"Status Indicator Width", 11, 10, "D:\"Status Indicator Width\"=0000000b"},
        {u"View Left Margin", 0xFFFFFFFF, 0, "D:\"View Left Margin\"=ffffffff"},
        {u"View Left Margin", 2000, 1024, "D:\"View Left Margin\"=000007d0"},
        {u"Transfer Type", 7, 3, "D:\"Transfer Type\"=00000007"},
        {u"Transfer Type", 0, 3, "D:\"Transfer Type\"=00000000"},
        {u"Transfer Type", 2, 2, "D:\"Transfer Type\"=00000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << YString(c.name).operator const char*() << " " << c.stored);
        // The file is not cleared between cases; each one overwrites the value its predecessor
        // left under the same name.
        StoreDword(c.name, c.stored);
        auto config = Load();
        EXPECT_EQ(dynamic_cast<YProfile<int>&>(*config->GetOption(c.name)).GetValue(), c.used);
        // Using a bound in place of the stored number must not mark the option as modified, or the
        // plain save would replace what the user's file holds.
        EXPECT_FALSE(config->GetOption(c.name)->IsModified());
        EXPECT_TRUE(config->Save(false));
        EXPECT_TRUE(Holds(c.line));
        // A forced save writes unmodified options too, and must still write the number as it was
        // stored: 5000 stays 00001388 although 1024 is used.
        EXPECT_TRUE(config->Save(true));
        EXPECT_TRUE(Holds(c.line));
        EXPECT_EQ(dynamic_cast<YProfile<int>&>(*config->GetOption(c.name)).GetValue(), c.used);
    }
    // A value the user sets replaces the stored one.
    StoreDword(u"Max Columns", 80);
    auto config = Load();
    // 300 is within the range and is written as 0000012c; the earlier 80 is no longer remembered.
    config->Set(opt::global::MaxColumns, 300);
    EXPECT_TRUE(config->Save(false));
    EXPECT_TRUE(Holds("D:\"Max Columns\"=0000012c"));
}

TEST_F(GlobalRulesTest, AConfigurationOfAnOlderVersionKeepsItsValues) {
    Store("Global.ini", Fixture("global_older.ini"));
    auto config = Load();
    EXPECT_FALSE(config->GetShowConnectDialog());
    EXPECT_TRUE(config->Get(opt::global::ShowChatWindow));        // from "Chat Window"
    EXPECT_TRUE(config->Get(opt::global::RightClickPopupShown));  // "Version" existed
    EXPECT_EQ(config->Get(opt::global::MaxColumns), 132);
    EXPECT_EQ(config->Get(opt::global::MruCount), 9);
    EXPECT_EQ(config->Get(opt::global::TransferType), 3);
    EXPECT_EQ(config->Get(opt::global::UsePrinterPort), 0);  // raw mode prints to the printer
    EXPECT_EQ(config->Get(opt::global::AnonymousPassword), YUnicodeString(u"guest@example.org"));
    // The cast gives null both for an unknown name and for an option of another type, so the
    // ASSERT covers the two. The name is in lower case because lookups ignore case.
    auto* baud = dynamic_cast<YProfile<int>*>(config->GetOption(u"printer baud rate"));
    ASSERT_NE(baud, nullptr);
    EXPECT_EQ(baud->GetValue(), 9600);
    EXPECT_EQ(config->GetPrinterSerialSettings().port.GetValue(), YUnicodeString(u"/dev/ttyUSB0"));
    auto* color = &config->Option(opt::global::LogErrorTextColor);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetValue(), 0xFFu);
    auto* termcap = &config->Option(opt::global::SelectedTermcapEntries);
    ASSERT_NE(termcap, nullptr);
    // Guards the index 1 on the next line.
    ASSERT_EQ(termcap->GetValue().GetSize(), 2);
    EXPECT_EQ(termcap->GetValue()[1], YUnicodeString(u"vt320-local"));
    EXPECT_TRUE(config->Get(opt::global::EnableTermcapEditing));
    const platform::WINDOWPLACEMENT placement = config->Get(opt::global::WindowPlacement);
    EXPECT_EQ(placement.showCmd, 3u);
    EXPECT_EQ(placement.rcNormalPosition.right, 810);

    EXPECT_TRUE(config->Save(false));
    // The pointers baud, color and termcap refer into the configuration and must not be used from
    // here on. The remaining checks look at the file alone.
    config.reset();
    // Kept as stored: the values the catalogue does not know, the numbers outside their
    // ranges, the termcap selection; added: the options the older version did not have.
    EXPECT_TRUE(Holds("D:\"Retired Option\"=0000002a"));
    EXPECT_TRUE(Holds("S:\"Retired Text\"=kept as it was"));
    // The older name stays in the file beside its successor, which is written with the value taken
    // from it.
    EXPECT_TRUE(Holds("D:\"Chat Window\"=00000001"));
    EXPECT_TRUE(Holds("D:\"Show Chat Window\"=00000001"));
    EXPECT_TRUE(Holds("D:\"Max Columns\"=00000050"));
    EXPECT_TRUE(Holds("D:\"Transfer Type\"=00000007"));
    EXPECT_TRUE(Holds("D:\"Use Printer Port\"=00000000"));
    EXPECT_TRUE(Holds("D:\"Enable Termcap Editing\"=00000001"));
    // A list value starts with its count, here 2, followed by one continuation line per entry,
    // each beginning with a space.
    EXPECT_TRUE(Holds("Z:\"Selected Termcap Entries\"=00000002\r\n wy60-custom\r\n vt320-local"));
    EXPECT_TRUE(Holds("D:\"Right Click Popup Shown\"=00000001"));
    EXPECT_TRUE(Holds("D:\"Hide Dot Session Files\"=00000001"));
}

TEST_F(GlobalRulesTest, ANewConfigurationHasNotShownTheRightClickPopup) {
    // Loading writes nothing, so the folder is still empty when the two values below are stored.
    EXPECT_FALSE(Load()->Get(opt::global::RightClickPopupShown));
    // The two names get opposite values, so the result shows which one was read. The older name
    // counts only when the newer one is absent.
    StoreDword(u"Show Chat Window", 0);
    StoreDword(u"Chat Window", 1);
    EXPECT_FALSE(Load()->Get(opt::global::ShowChatWindow));  // the newer value wins
}

TEST_F(GlobalRulesTest, GetOptionSearchesTheTableThenThePrinterGroup) {
    auto config = Load();
    EXPECT_EQ(config->GetOption(u"show CONNECT dialog"), config->GetOption(u"Show Connect Dialog"));
    // The comparison above would also hold if both lookups failed, so one of them is checked for
    // null.
    EXPECT_NE(config->GetOption(u"Show Connect Dialog"), nullptr);
    // Compares addresses: the lookup hands out the group's own object, so a change made through it
    // is a change to the printer settings.
    EXPECT_EQ(config->GetOption(u"Printer Baud Rate"),
              &config->GetPrinterSerialSettings().baudRate);
    EXPECT_EQ(config->GetOption(u"Printer Port"), &config->GetPrinterSerialSettings().port);
    YReportMessageParams report;
    // The report is an optional argument; when given, it receives the reason for the null result.
    EXPECT_EQ(config->GetOption(u"No Such Option", &report), nullptr);
    EXPECT_EQ(report.GetCode(), LDK_E_UNKNOWN_OPTION);
    // The two send delays cannot be found by name, though the typed accessor below still reads the
    // line delay.
    EXPECT_EQ(config->GetOption(u"Line Send Delay"), nullptr);
    EXPECT_EQ(config->GetOption(u"Character Send Delay"), nullptr);
    EXPECT_EQ(config->Get(opt::global::LineSendDelay), 5);
    EXPECT_EQ(config->GetOption(u"Show Toolbar FRW"), nullptr);  // the terminal's key only
    EXPECT_EQ(config->GetOption(u"Color Schemes"), &config->GetColorSchemes());
    // The count is one past the last valid index. Indexes outside the table on either side give
    // null.
    EXPECT_EQ(config->Lookup(config->GetOptionCount()), nullptr);
    EXPECT_EQ(config->Lookup(-1), nullptr);
}

TEST_F(GlobalRulesTest, TemporaryValuesAreNotSaved) {
    StoreDword(u"Transfer Type", 2);
    StoreDword(u"Retry Attempts", 5);
    auto config = Load();
    // Marks the transfer type as temporary before it is set, so the 1 is in use while the file
    // keeps 2. The retry attempts are not marked yet and are saved as 7.
    config->SetTemporaryValues(GlobalTemporaryValues::TransferType, true);
    config->Set(opt::global::TransferType, 1);
    config->Set(opt::global::RetryAttempts, 7);
    EXPECT_TRUE(config->Save(false));
    EXPECT_TRUE(Holds("D:\"Transfer Type\"=00000002"));
    EXPECT_TRUE(Holds("D:\"Retry Attempts\"=00000007"));
    // One flag covers both the attempts and the delay.
    config->SetTemporaryValues(GlobalTemporaryValues::Retry, true);
    config->Set(opt::global::RetryAttempts, 9);
    config->Set(opt::global::RetryDelay, 1);
    // Even a forced save passes over temporary values: the file keeps the 7 attempts saved before,
    // not 9, and a delay of 10 (0000000a), not 1.
    EXPECT_TRUE(config->Save(true));
    EXPECT_TRUE(Holds("D:\"Retry Attempts\"=00000007"));
    EXPECT_TRUE(Holds("D:\"Retry Delay\"=0000000a"));
}

TEST_F(GlobalRulesTest, CheckpointRollbackAndDeltaWorkOverTheWholeTable) {
    auto config = Load();
    config->Checkpoint();
    EXPECT_FALSE(config->IsModified());
    config->SetShowConnectDialog(false);
    config->SetConnectExpandPath(u"Folder\\Session");
    EXPECT_TRUE(config->IsModified());
    auto other = Load();
    // Has to come before the Rollback below, which takes the two changes back in the source
    // configuration.
    other->ApplyDelta(config.get());
    EXPECT_FALSE(other->GetShowConnectDialog());
    EXPECT_EQ(other->GetConnectExpandPath(), YUnicodeString(u"Folder\\Session"));
    config->Rollback();
    EXPECT_TRUE(config->GetShowConnectDialog());
    EXPECT_FALSE(config->IsModified());
    EXPECT_TRUE(config->IsAlwaysOpaque());
    // Lowering the alpha of the inactive window alone is enough to end the opaque state.
    config->Set(opt::global::InactiveWindowAlphaTransparency, 200);
    EXPECT_FALSE(config->IsAlwaysOpaque());
}

TEST_F(GlobalRulesTest, MergedValuesBecomeCurrentAndCheckpointedButNotModified) {
    auto config = Load();
    // Puts the current values into Global.ini, so that the checks after the merge can tell an
    // untouched file from a rewritten one.
    EXPECT_TRUE(config->Save(false));
    {
        YProfileStore store;
        YProfileKey imported(store.GetRootKey(), u"Imported");
        ASSERT_TRUE(imported.SetDword(u"Show Connect Dialog", 0));
        ASSERT_TRUE(imported.SetDword(u"Line Send Delay", 50));
        // Follows the rule for loaded numbers: 132 is used after the merge, while the forced save
        // writes the imported 80 as 00000050.
        ASSERT_TRUE(imported.SetDword(u"Max Columns", 80));
        ASSERT_TRUE(imported.SetDword(u"Printer Baud Rate", 1200));
        // This value and the next two are not taken over by the merge; the checks below find 255
        // and two false flags.
        ASSERT_TRUE(imported.SetDword(u"Active Window Alpha Transparency", 10));
        ASSERT_TRUE(imported.SetDword(u"Right Click Popup Shown", 1));
        ASSERT_TRUE(imported.SetDword(u"Ondrel XML File Fixed", 1));
        ASSERT_TRUE(imported.SetString(u"Anonymous Password", u"me@example.org"));
        config->Merge(imported);
    }
    EXPECT_FALSE(config->GetShowConnectDialog());
    EXPECT_EQ(config->Get(opt::global::LineSendDelay), 50);
    EXPECT_EQ(config->Get(opt::global::MaxColumns), 132);
    EXPECT_EQ(config->GetPrinterSerialSettings().baudRate.GetValue(), 1200);
    EXPECT_EQ(config->Get(opt::global::ActiveWindowAlphaTransparency), 255);
    EXPECT_FALSE(config->Get(opt::global::RightClickPopupShown));
    EXPECT_FALSE(config->Get(opt::global::OndrelXmlFileFixed));
    EXPECT_EQ(config->Get(opt::global::AnonymousPassword), YUnicodeString(u"me@example.org"));
    // Since merged values count as unmodified, a caller that wants them in the file must save with
    // force.
    EXPECT_FALSE(config->IsModified());

    // Not modified: a plain save leaves the store alone; the import saves with force.
    EXPECT_TRUE(config->Save(false));
    EXPECT_TRUE(Holds("D:\"Show Connect Dialog\"=00000001"));
    EXPECT_TRUE(config->Save(true));
    EXPECT_TRUE(Holds("D:\"Show Connect Dialog\"=00000000"));
    EXPECT_TRUE(Holds("D:\"Max Columns\"=00000050"));
    EXPECT_TRUE(Holds("D:\"Printer Baud Rate\"=000004b0"));
    EXPECT_TRUE(Holds("S:\"Anonymous Password\"=me@example.org"));
    // The merged delay of 50, which would be 00000032, is in use but is not written under this
    // name, not even by the forced save.
    EXPECT_FALSE(Holds("D:\"Line Send Delay\"=00000032"));
}

TEST_F(GlobalRulesTest, TheProcessInstanceMergesAnImportedKey) {
    Store("Imported.ini", "D:\"MRU Count\"=00000002\r\nD:\"Alpha Transparency\"=00000001\r\n");
    {
        YProfileStore store;
        YProfileKey imported(store.GetRootKey(), u"Imported");
        // The call has no lasting effect: the instance made on the next line starts with an MRU
        // count of 4, not the imported 2.
        MergeGlobalConfig(imported);  // no instance yet: nothing to merge into
        EXPECT_EQ(GetGlobalConfig()->Get(opt::global::MruCount), 4);
        // The same key again, now that GetGlobalConfig has made an instance to receive it.
        MergeGlobalConfig(imported);
    }
    EXPECT_EQ(GetGlobalConfig()->Get(opt::global::MruCount), 2);
    // The key holds 1 for this option, but the merge does not take it over.
    EXPECT_FALSE(GetGlobalConfig()->Get(opt::global::AlphaTransparency));
    EXPECT_TRUE(SaveGlobalConfig(true));
    EXPECT_TRUE(Holds("D:\"MRU Count\"=00000002"));

    const platform::UINT change = GlobalConfig::GetGlobalConfigChangeMessage();
    // Message numbers registered by name with the system start at 0xC000. The same name gives the
    // same number each time, and different names give different ones.
    EXPECT_GE(change, 0xC000u);
    EXPECT_EQ(GlobalConfig::GetGlobalConfigChangeMessage(), change);
    EXPECT_NE(GlobalConfig::GetKindrowShowSelectionMessage(), change);
    EXPECT_GE(GlobalConfig::GetKindrowShowSelectionMessage(), 0xC000u);
}
