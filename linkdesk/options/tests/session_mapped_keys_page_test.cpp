// The session's Mapped Keys page driven headless: its rows from the key map, keys mapped by
// pressing them (injected key messages into the "Map Key" dialog) and described in "Map
// Selected Key", the replace question, deleting, and the CUA warning.
#include <gtest/gtest.h>

#include "linkdesk/keymap/keymap.h"
#include "linkdesk/options/pages/session_mapped_keys_page.h"
#include "linkdesk/options/tests/session_page_fixture.h"
#include "linkdesk/session_terminal_pages_resources.h"
#include "platform/controls/list_view.h"
#include "platform/window/virtual_keys.h"

using namespace platform;
using namespace dialogtest;

namespace {

constexpr UINT kKeyFunction = 1001;  // "Map Selected Key": the kind of assignment
constexpr UINT kKeySendText = 1268;  // its text to send

std::vector<std::u16string> RowTexts(HWND list) {
    std::vector<std::u16string> rows;
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::u16string line;
        for (int column = 0; column < 3; ++column) {
            char16_t buffer[128] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = buffer;
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&item));
            line += (column > 0 ? u"|" : u"") + std::u16string(buffer);
        }
        rows.push_back(line);
    }
    return rows;
}

int SelectedRow(HWND list) {
    return static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Selects one row as a click on it does.
void ChooseListRow(HWND list, int row) {
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    LVITEMW item{};
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    PumpAsDialog();
}

class SessionMappedKeysPageTest : public SessionPageTest {
protected:
    Keymap& Map() { return Terminal().Option(opt::KeymapV2); }

    // The nested dialogs: "Map Key" gets Ctrl+F1 pressed; "Map Selected Key" sends the next
    // text of `sends`.
    void AnswerNestedDialogs() {
        nested = [this](HWND window, int) -> std::optional<int> {
            if (TextOf(window) == u"Map Key") {
                const DWORD thread = GetCurrentThreadId();
                InjectKeyInput(thread, VK_CONTROL, true, false, 0x1D);
                InjectKeyInput(thread, VK_F1, true, false, 0x3B);
                return std::nullopt;
            }
            const HWND kinds = Item(window, kKeyFunction);
            const std::vector<std::u16string> names = ComboEntries(kinds);
            const auto send = std::find(names.begin(), names.end(), u"Send String");
            EXPECT_NE(send, names.end());
            ChooseEntry(kinds, static_cast<int>(send - names.begin()));
            SetText(Item(window, kKeySendText), sends.at(sent++));
            return std::optional<int>(IDOK);
        };
    }

    // Clicks "Map a Key..." and lets go of the keys the "Map Key" dialog got.
    static void MapAKey(HWND page, std::initializer_list<std::pair<int, int>> held) {
        Click(Item(page, IDC_SKEYS_MAP));
        for (const auto& [key, scanCode] : held) {
            InjectKeyInput(GetCurrentThreadId(), key, false, false, scanCode);
        }
        PumpUntilIdle();
    }

    std::vector<std::u16string> sends;
    std::size_t sent = 0;
};

TEST(SessionMappedKeysRows, RowTextsNameTheCombinationTheFunctionAndItsArgument) {
    Keymap map;
    const int ctrlF1 = IKeymap::kCtrl | VK_F1;
    const int altShiftHomeExtended = IKeymap::kAlt | IKeymap::kShift | IKeymap::kExtended | VK_HOME;
    const int unnamed = 0xDC | IKeymap::kCtrl;
    map.SetKeyCode(ctrlF1, IKeymap::kFunctionSend);
    map.SetKeyValue(ctrlF1, u"ls\\r");
    map.SetKeyCode(altShiftHomeExtended, IKeymap::kFunctionRun);
    map.SetKeyValue(altShiftHomeExtended, u"logon.vbs");
    map.SetKeyCode(unnamed, Keymap::LookupCodeByName(u"MENU_PASTE"));
    map.SetKeyValue(unnamed, u"ignored");
    EXPECT_EQ(MappedKeyRowOf(map, ctrlF1), (MappedKeyRow{u"Ctrl-VK_F1", u"SEND", u"ls\\r"}));
    EXPECT_EQ(MappedKeyRowOf(map, altShiftHomeExtended),
              (MappedKeyRow{u"Alt-Shift-Extended-VK_HOME", u"RUN", u"logon.vbs"}));
    EXPECT_EQ(MappedKeyRowOf(map, unnamed), (MappedKeyRow{u"Ctrl-0xDC", u"MENU_PASTE", u""}));
}

TEST_F(SessionMappedKeysPageTest, AnEmptyKeyMapShowsNoRowsAndNothingToEdit) {
    RunPage(kSessionMappedKeysPage, [&](HWND page, int) {
        EXPECT_TRUE(RowTexts(Item(page, IDC_SKEYS_LIST)).empty());
        EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_SKEYS_EDIT)));
        EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_SKEYS_DELETE)));
        return std::optional<int>(IDOK);
    });
}

// Mapping Ctrl+F1 twice asks whether to replace: No keeps the first assignment in the map
// and the list, Yes takes the second.
TEST_F(SessionMappedKeysPageTest, MappingAKeyTwiceAsksBeforeReplacing) {
    const int ctrlF1 = IKeymap::kCtrl | VK_F1;
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        Session().Checkpoint();
        sends = {u"first", u"second"};
        sent = 0;
        AnswerNestedDialogs();
        messageAnswer = answer;
        RunPage(kSessionMappedKeysPage, [&](HWND page, int) {
            const HWND list = Item(page, IDC_SKEYS_LIST);
            MapAKey(page, {{VK_F1, 0x3B}, {VK_CONTROL, 0x1D}});
            EXPECT_EQ(RowTexts(list), std::vector<std::u16string>{u"Ctrl-VK_F1|SEND|first"});
            EXPECT_EQ(SelectedRow(list), 0);
            EXPECT_TRUE(IsWindowEnabled(Item(page, IDC_SKEYS_EDIT)));
            MapAKey(page, {{VK_F1, 0x3B}, {VK_CONTROL, 0x1D}});
            const std::u16string kept = answer == IDYES ? u"second" : u"first";
            EXPECT_EQ(RowTexts(list), std::vector<std::u16string>{u"Ctrl-VK_F1|SEND|" + kept});
            EXPECT_EQ(Map().GetKeyValue(ctrlF1), kept);
            return std::optional<int>(IDOK);
        });
        EXPECT_EQ(messages, std::vector<std::u16string>{
                                u"Ctrl-VK_F1 is already mapped\n\nDo you want to replace that "
                                u"mapping?"});
        EXPECT_EQ(Map().GetKeyCode(ctrlF1), IKeymap::kFunctionSend);
        // Cancel of the dialog: its caller's roll-back takes the key map back.
        Session().Rollback();
        EXPECT_EQ(Map().GetKeyCode(ctrlF1), 0);
    }
}

// A key-pad digit is mapped as itself, not as the navigation key that shares its place.
TEST_F(SessionMappedKeysPageTest, AKeypadDigitIsMappedByItsVirtualKey) {
    sends = {u"seven"};
    nested = [this](HWND window, int) -> std::optional<int> {
        if (TextOf(window) == u"Map Key") {
            InjectKeyInput(GetCurrentThreadId(), VK_NUMPAD0 + 7, true, false, 0x47);
            return std::nullopt;
        }
        const HWND kinds = Item(window, kKeyFunction);
        const std::vector<std::u16string> names = ComboEntries(kinds);
        const auto send = std::find(names.begin(), names.end(), u"Send String");
        ChooseEntry(kinds, static_cast<int>(send - names.begin()));
        SetText(Item(window, kKeySendText), sends.at(0));
        return std::optional<int>(IDOK);
    };
    RunPage(kSessionMappedKeysPage, [&](HWND page, int) {
        MapAKey(page, {{VK_NUMPAD0 + 7, 0x47}});
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(Map().GetKeyValue(VK_NUMPAD0 + 7), u"seven");
    EXPECT_EQ(Map().GetKeyCode(VK_HOME), 0);
}

// Deleting the last row selects the one before it; the entry leaves the key map.
TEST_F(SessionMappedKeysPageTest, DeletingTheLastRowSelectsThePreviousOne) {
    for (const int key : {VK_F1, VK_F2, VK_F3}) {
        Map().SetKeyCode(key, IKeymap::kFunctionSend);
        Map().SetKeyValue(key, u"x");
    }
    RunPage(kSessionMappedKeysPage, [&](HWND page, int) {
        const HWND list = Item(page, IDC_SKEYS_LIST);
        EXPECT_EQ(RowTexts(list).size(), 3u);
        EXPECT_EQ(SelectedRow(list), 0);
        ChooseListRow(list, 2);
        Click(Item(page, IDC_SKEYS_DELETE));
        EXPECT_EQ(RowTexts(list), (std::vector<std::u16string>{u"VK_F1|SEND|x", u"VK_F2|SEND|x"}));
        EXPECT_EQ(SelectedRow(list), 1);
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(Map().GetKeyCode(VK_F3), 0);
    EXPECT_EQ(Map().GetKeyValue(VK_F3), u"");
    EXPECT_EQ(Map().GetKeyCode(VK_F2), IKeymap::kFunctionSend);
}

// Edit rebuilds the row from the key map, unless the assignment dialog was not opened (a
// key that runs a script while scripting is disabled, its warning cancelled).
TEST_F(SessionMappedKeysPageTest, EditRebuildsTheRowUnlessTheDialogWasRefused) {
    config_->Set(opt::global::DisableAllScripting, true);
    Map().SetKeyCode(VK_F2, IKeymap::kFunctionSend);
    Map().SetKeyValue(VK_F2, u"old");
    Map().SetKeyCode(VK_F3, IKeymap::kFunctionRun);
    Map().SetKeyValue(VK_F3, u"logon.vbs");
    sends = {u"new"};
    nested = [this](HWND window, int) -> std::optional<int> {
        SetText(Item(window, kKeySendText), sends.at(sent++));
        return std::optional<int>(IDOK);
    };
    messageAnswer = IDCANCEL;
    RunPage(kSessionMappedKeysPage, [&](HWND page, int) {
        const HWND list = Item(page, IDC_SKEYS_LIST);
        Click(Item(page, IDC_SKEYS_EDIT));
        ChooseListRow(list, 1);
        Click(Item(page, IDC_SKEYS_EDIT));
        EXPECT_EQ(RowTexts(list),
                  (std::vector<std::u16string>{u"VK_F2|SEND|new", u"VK_F3|RUN|logon.vbs"}));
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(sent, 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Map().GetKeyValue(VK_F2), u"new");
    EXPECT_EQ(Map().GetKeyValue(VK_F3), u"logon.vbs");
}

TEST_F(SessionMappedKeysPageTest, TheCuaWarningComesOnlyWhenCheckingTheBox) {
    RunPage(kSessionMappedKeysPage, [&](HWND page, int) {
        Click(Item(page, IDC_SKEYS_CUA));
        Click(Item(page, IDC_SKEYS_CUA));
        Click(Item(page, IDC_SKEYS_CUA));
        return std::optional<int>(IDOK);
    });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].rfind(u"Warning: Turning on CUA copy and paste", 0), 0u);
    EXPECT_TRUE(Terminal().Get(opt::CuaCopyPaste));
}

}  // namespace
