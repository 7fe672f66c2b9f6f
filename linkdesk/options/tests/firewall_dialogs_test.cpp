// The firewall dialogs: the properties dialog's types and ports, its checks of the name,
// what OK writes and what the save of a renamed definition leaves, a stored type the list
// does not offer; and the credential prompts that the library installs, with and without
// leave to keep what the user enters.
#include <gtest/gtest.h>

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "linkdesk/options/firewall_dialogs.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "net/firewall_credentials.h"
#include "platform/controls/edit.h"

using namespace platform;
using namespace dialogtest;

namespace {

using Properties = FirewallPropertiesDialog;

// The tests run the firewall dialogs over definitions kept as files in a test folder. SetUp stores
// two of them; a test loads one into an object, hands that object to a dialog, and a DialogDriver
// works the controls while the modal loop runs. Results are then checked in two places: in the
// loaded object, and, where a save follows, in the file or in a second object loaded from it. The
// object has to outlive the dialog, which is given a plain pointer.
class FirewallDialogsTest : public FirewallFolderTest {
protected:
    void SetUp() override {
        FirewallFolderTest::SetUp();
        // The port is stored in hexadecimal: 00000c38 is 3128, the number the first test expects
        // in the port box.
        StoreFirewall("Office",
                      "S:\"Firewall Type\"=HTTP\r\nS:\"Firewall Address\"=proxy.example.org\r\n"
                      "D:\"Firewall Port\"=00000c38\r\nS:\"Firewall User\"=alice\r\n");
        // The second definition is there for names to collide with, and to show that saving a
        // renamed one leaves the others alone.
        StoreFirewall("Lab", "S:\"Firewall Type\"=SOCKSv4\r\n");
    }

    // Reads the definition anew from the store, so a second call after a save shows what reached
    // the file, apart from what the first object still holds in memory.
    YUnknownPointer<FirewallConfig> Load(const char16_t* name) {
        return YUnknownPointer<FirewallConfig>(LoadFirewallConfig(YUnicodeString(name)), true);
    }
    static std::string Narrow(const YUnicodeString& text) {
        return FromUtf16(static_cast<const char16_t*>(text), CP_UTF8);
    }
};

TEST_F(FirewallDialogsTest, OpeningKeepsTheStoredPortAndEachTypeChangeSetsItsUsualPortAndFields) {
    auto office = Load(u"Office");
    Properties dialog(office.Get(), false);
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        const HWND types = Item(window, Properties::kTypeId);
        EXPECT_EQ(ComboEntries(types).size(), 11u);  // "None" is not offered
        EXPECT_EQ(SelectedComboText(types), u"HTTP (no authentication)");
        // The stored port wins at opening: the usual one for this type is 8080, as the second step
        // below shows.
        EXPECT_EQ(TextOf(Item(window, Properties::kPortId)), u"3128");
        EXPECT_EQ(SendMessageW(Item(window, Properties::kPasswordId), EM_GETPASSWORDCHAR, 0, 0),
                  u'*');

        // The steps run in order on one open dialog, and the generic row depends on the row before
        // it. The port goes 3128, 1080, 8080, stays 8080 for the generic proxy, then 21 and 1080;
        // moving the generic row would change its expected port.
        const struct {
            int entry;  // the list's position (type - 1)
            const char16_t* port;
            bool credentials;
            bool generic;
        } steps[] = {
            {3, u"1080", true, false},   // SOCKS version 5 (username/password)
            {4, u"8080", false, false},  // HTTP (no authentication)
            {0, u"8080", true, true},    // Generic proxy keeps the port
            {10, u"21", true, false},    // USER user@host login
            {1, u"1080", false, false},  // SOCKS version 4
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.entry);
            ChooseEntry(types, step.entry);
            EXPECT_EQ(TextOf(Item(window, Properties::kPortId)), step.port);
            EXPECT_EQ(IsWindowVisible(Item(window, Properties::kPromptId)) != FALSE, step.generic);
            // Visible and enabled are checked apart because they differ: for the generic proxy the
            // user box is hidden, as the prompt box shows instead, yet it is still enabled.
            // Comparing with FALSE turns the BOOL into a bool, since a true BOOL need not be 1.
            EXPECT_EQ(IsWindowVisible(Item(window, Properties::kUserId)) != FALSE, !step.generic);
            EXPECT_EQ(IsWindowEnabled(Item(window, Properties::kUserId)) != FALSE,
                      step.credentials);
            EXPECT_EQ(IsWindowEnabled(Item(window, Properties::kPasswordLabelId)) != FALSE,
                      step.credentials);
            EXPECT_EQ(TextOf(Item(window, Properties::kUserLabelId)),
                      step.generic ? u"&Proxy prompt:" : u"&Username:");
        }
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Five changes of type were made before Cancel, so this shows that they stayed in the
    // controls.
    EXPECT_FALSE(office->IsModified());
}

TEST_F(FirewallDialogsTest, TheNameIsTrimmedAndRefusedWhenEmptyIllegalOrAnothersWithTheFocusOnIt) {
    // Names are compared without regard to case, so "lab" meets "Lab". The definition's own name
    // is no collision while it is edited, but the same text is refused when isNew is set. In
    // "a|b:c" the colon is reported although the bar comes first: the search follows the order of
    // the illegal characters, not the text.
    const struct {
        const char* name;
        bool isNew;
        const char16_t* typed;
        const char16_t* refusal;  // the message's text, or null when the name is taken
    } cases[] = {
        {"leading blank", false, u"  Office", nullptr},
        {"own name in another case", false, u"OFFICE", nullptr},
        {"empty", false, u"   ", u"The firewall name must be specified"},
        {"slash", false, u"Home/Work", u"The firewall name contains an illegal character: ' / '"},
        {"first illegal found", false, u"a|b:c",
         u"The firewall name contains an illegal character: ' : '"},
        {"parent part", false, u"..", u"The name \"..\" cannot be used."},
        {"another's name", false, u"lab", u"The firewall name 'lab' already exists"},
        {"a new one with an existing name", true, u"Office",
         u"The firewall name 'Office' already exists"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto office = Load(u"Office");
        Properties dialog(office.Get(), entry.isNew);
        // A refusal leaves the dialog open and the driver calls again with the next attempt
        // number; that second call checks the focus and cancels. An accepted name ends the dialog
        // on the first attempt, so the result of DoModal tells the two apart.
        DialogDriver driver([&](HWND window, int attempt) -> std::optional<int> {
            if (attempt == 1) {
                SetText(Item(window, Properties::kNameId), entry.typed);
                return IDOK;
            }
            EXPECT_EQ(GetFocus(), Item(window, Properties::kNameId));
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), entry.refusal != nullptr ? IDCANCEL : IDOK);
        if (entry.refusal != nullptr) {
            // Has to stop the test on failure, because the next check reads messages[0].
            ASSERT_EQ(driver.messages.size(), 1u);
            // Only the start of the message is compared, so it may go on after the expected text.
            // A shorter message gives a shorter substring and fails the comparison.
            EXPECT_EQ(driver.messages[0].substr(0, std::u16string(entry.refusal).size()),
                      entry.refusal);
            EXPECT_EQ(Narrow(office->GetFirewallName()), "Office");
        } else {
            // The name is kept as typed apart from its leading blanks: "  Office" becomes
            // "Office", while "OFFICE" replaces the stored spelling.
            YUnicodeString trimmed(entry.typed);
            trimmed.TrimLeft();
            EXPECT_EQ(Narrow(office->GetFirewallName()), Narrow(trimmed));
        }
    }
}

TEST_F(FirewallDialogsTest, OkWritesEveryFieldAndARenamedDefinitionIsSavedOnce) {
    auto office = Load(u"Office");
    Properties dialog(office.Get(), false);
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        SetText(Item(window, Properties::kNameId), u"Branch");
        // Chosen before the credentials are filled in, since the user and password boxes are
        // disabled under the stored type, HTTP without authentication.
        ChooseEntry(Item(window, Properties::kTypeId), 5);  // HTTP (Basic username/password)
        SetText(Item(window, Properties::kHostId), u"gate.example.org");
        SetText(Item(window, Properties::kUserId), u"bob");
        SetText(Item(window, Properties::kPasswordId), u"s3cret");
        return IDOK;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The object already carries the new name, so the old one has to come from the dialog; the
    // save below needs it to remove the file "Office".
    EXPECT_EQ(Narrow(dialog.GetOriginalName()), "Office");
    EXPECT_EQ(Narrow(office->GetFirewallName()), "Branch");
    EXPECT_EQ(Narrow(office->Get(opt::FirewallType)), "HTTP_BASICAUTH");
    EXPECT_EQ(Narrow(office->Get(opt::FirewallAddress)), "gate.example.org");
    // No port was typed: choosing the type replaced the stored 3128.
    EXPECT_EQ(office->Get(opt::FirewallPort), 8080u);
    EXPECT_EQ(Narrow(office->Get(opt::FirewallUser)), "bob");
    EXPECT_EQ(Narrow(office->Get(opt::FirewallPassword)), "s3cret");

    ASSERT_TRUE(SaveEditedFirewall(*office.Get(), dialog.GetOriginalName()));
    EXPECT_FALSE(FirewallFileExists("Office"));
    ASSERT_TRUE(FirewallFileExists("Branch"));
    EXPECT_EQ(StoredFirewall("Branch").find("s3cret"), std::string::npos);  // sealed
    // Finding the address shows that the edited fields were written, so the missing password above
    // is not due to an empty or stale file.
    EXPECT_NE(StoredFirewall("Branch").find("gate.example.org"), std::string::npos);
    EXPECT_TRUE(FirewallFileExists("Lab"));
}

TEST_F(FirewallDialogsTest, AStoredTypeTheListDoesNotOfferIsShownAndKept) {
    StoreFirewall("Odd", "S:\"Firewall Type\"=Carrier Pigeon\r\nD:\"Firewall Port\"=00000050\r\n");
    auto odd = Load(u"Odd");
    Properties dialog(odd.Get(), false);
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        const HWND types = Item(window, Properties::kTypeId);
        EXPECT_EQ(SelectedComboText(types), u"Carrier Pigeon");
        return IDOK;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Narrow(odd->Get(opt::FirewallType)), "Carrier Pigeon");
    // OK without a choice must not count as an edit, even though the type is unknown to the list.
    EXPECT_FALSE(odd->IsModified());
}

TEST_F(FirewallDialogsTest, TheLibrarysPromptsAskForMissingCredentialsAndKeepThemAsAllowed) {
    StoreFirewall("Socks", "S:\"Firewall Type\"=SOCKSv5_USERPASS\r\n");
    const struct {
        const char* name;
        bool passwordsAllowed;
        bool passwordKept;
    } cases[] = {
        {"both may be kept", true, true},
        {"the policy forbids keeping passwords", false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each row begins with reset policies and a registry of its own, so the value set for the
        // second row meets nothing left from the first.
        ResetCredentialPoliciesForTesting();
        PrivateRegistry registry;
        if (!entry.passwordsAllowed) {
            SetPolicy(u"Save Passwords", 0);
        }
        auto socks = Load(u"Socks");
        std::vector<UINT> asked;
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            // Both prompts arrive through this one callback; the template id tells which is open
            // and records the order they came in.
            const UINT id =
                static_cast<platform::Dialog*>(Wnd::FromHandle(window))->GetTemplateId();
            asked.push_back(id);
            const bool user = id == FirewallUsernameDialog::kTemplateId;
            const UINT box =
                user ? FirewallUsernameDialog::kSaveId : FirewallPasswordDialog::kSaveId;
            // The policy touches passwords alone: the user name's box stays enabled in both rows.
            EXPECT_EQ(IsWindowEnabled(Item(window, box)) != FALSE, user || entry.passwordsAllowed);
            SetText(Item(window, user ? FirewallUsernameDialog::kUsernameId
                                      : FirewallPasswordDialog::kPasswordId),
                    user ? u"carol" : u"pa55");
            if (IsWindowEnabled(Item(window, box))) {
                Click(Item(window, box));
            }
            return IDOK;
        });
        EXPECT_TRUE(net::AskMissingFirewallCredentials(*socks.Get()));
        EXPECT_TRUE(SaveKeptFirewallCredentials(*socks.Get()));
        EXPECT_EQ(asked, (std::vector<UINT>{FirewallUsernameDialog::kTemplateId,
                                            FirewallPasswordDialog::kTemplateId}));
        // The password entered is there for this run even when it may not be kept; only the
        // reloaded object below shows whether it reached the file.
        YUnicodeStringI password;
        EXPECT_TRUE(socks->GetFirewallPassword(&password));
        EXPECT_EQ(ToU16String(password.GetString()), u"pa55");
        auto reloaded = Load(u"Socks");
        EXPECT_EQ(Narrow(reloaded->Get(opt::FirewallUser)), "carol");
        EXPECT_EQ(reloaded->Get(opt::FirewallPassword).IsEmpty(), !entry.passwordKept);
        // Puts back the definition without credentials. Otherwise the next row would find "carol"
        // stored and the user name would not be missing.
        StoreFirewall("Socks", "S:\"Firewall Type\"=SOCKSv5_USERPASS\r\n");
    }
}

// The user name is entered and kept, the password prompt cancelled: nothing further is
// asked and the definition's file stays byte for byte as it was.
TEST_F(FirewallDialogsTest, ACancelledPromptAsksNothingFurtherAndKeepsNothing) {
    StoreFirewall("Socks", "S:\"Firewall Type\"=SOCKSv5_USERPASS\r\n");
    auto socks = Load(u"Socks");
    int asked = 0;
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        // The count goes up before the test, so the first prompt is answered and the second
        // cancelled; a third would show as asked being 3.
        if (++asked > 1) {
            return IDCANCEL;
        }
        SetText(Item(window, FirewallUsernameDialog::kUsernameId), u"carol");
        Click(Item(window, FirewallUsernameDialog::kSaveId));
        return IDOK;
    });
    const std::string before = StoredFirewall("Socks");
    EXPECT_FALSE(net::AskMissingFirewallCredentials(*socks.Get()));
    // True here although nothing was kept, so the result does not say that a write took place; the
    // comparison of the file does.
    EXPECT_TRUE(SaveKeptFirewallCredentials(*socks.Get()));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(StoredFirewall("Socks"), before);
}

}  // namespace
