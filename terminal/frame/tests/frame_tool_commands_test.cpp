// The frame's key tools and termcap emulations run through its command route, headless: the
// SSH2 plug-in's wizards only when bound, the public-key assistant only while the active
// connection has one, the four kept out of the menu bar as it opens, and the termcap entry
// chosen in the dialog listed once; and the customise drop-down the frame fills.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame_command_fixture.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/public_key_assistant.h"
#include "platform/controls/list_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/win_thread.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/main/frame_tool_commands.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// What the plug-in's wizards and the assistant were asked, in order.
std::vector<std::string> g_toolCalls;

void RecordKeygen(IKeyGenerationWizardSink* sink) {
    g_toolCalls.push_back(sink == nullptr ? "keygen" : "keygen with sink");
}
void RecordConvert() {
    g_toolCalls.push_back("convert");
}
void RecordExport() {
    g_toolCalls.push_back("export");
}

class RecordingAssistant final : public IPublicKeyAssistant {
public:
    void Show(HWND owner) override { owners.push_back(owner); }
    std::vector<HWND> owners;
};

std::vector<std::string> SelectedTermcapEntries() {
    const YStringArray entries = GetGlobalConfig()->Get(opt::global::SelectedTermcapEntries);
    std::vector<std::string> names;
    for (int i = 0; i < entries.GetSize(); ++i) {
        const std::u16string_view name = ToU16View(entries[i]);
        names.emplace_back(name.begin(), name.end());
    }
    return names;
}

// A frame with one connected tab.
class FrameToolCommandsTest : public FrameCommandFixture {
protected:
    void SetUp() override {
        FrameCommandFixture::SetUp();
        GetGlobalConfig()->Set(opt::global::AutoSaveOptions, false);
        g_toolCalls.clear();
        Open({u"alpha"}, 1);
    }
    void TearDown() override {
        g_pfnLaunchKeygenWizard = nullptr;
        g_pfnLaunchConvertKeyWizard = nullptr;
        g_pfnExportPublickKey = nullptr;
        SetModalResponder({});
        FrameCommandFixture::TearDown();
    }

    // The ids of the items the menu bar's "Too&ls" menu shows when the user opens it.
    std::vector<UINT> ShownToolsItems() {
        CommandBars& bars = *frame_->GetCommandBars();
        // Alt, then the menu's mnemonic, run as the thread's message loop runs them.
        for (const int key : {VK_MENU, int{'L'}}) {
            InjectKeyInput(GetCurrentThreadId(), key, true);
            InjectKeyInput(GetCurrentThreadId(), key, false);
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
                if (!AfxPreTranslateMessage(&message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
        }
        std::vector<UINT> shown;
        if (!bars.GetOpenPopups().empty()) {
            const CommandBar& tools = *bars.GetOpenPopups().back().bar;
            for (int i = 0; i < tools.GetCount(); ++i) {
                if (tools.GetAt(i)->visible) {
                    shown.push_back(tools.GetAt(i)->id);
                }
            }
        }
        bars.CloseMenus();
        return shown;
    }
};

TEST_F(FrameToolCommandsTest, TheKeyWizardsRunOnlyWhenThePluginOffersThem) {
    const struct {
        UINT command;
        const char* call;
    } cases[] = {
        {IDM_FRAME_TOOLS_CREATE_PUBLIC_KEY, "keygen"},
        {IDM_FRAME_TOOLS_CONVERT_PRIVATE_KEY, "convert"},
        {IDM_FRAME_TOOLS_EXPORT_PUBLIC_KEY, "export"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_FALSE(Update(c.command).enabled);
        Run(c.command);
        EXPECT_TRUE(g_toolCalls.empty());
    }
    g_pfnLaunchKeygenWizard = RecordKeygen;
    g_pfnLaunchConvertKeyWizard = RecordConvert;
    g_pfnExportPublickKey = RecordExport;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_TRUE(Update(c.command).enabled);
        Run(c.command);
        EXPECT_EQ(g_toolCalls, std::vector<std::string>{c.call});
        g_toolCalls.clear();
    }
}

TEST_F(FrameToolCommandsTest, TheAssistantShowsOverTheFrameOnlyWhileTheConnectionHasOne) {
    EXPECT_FALSE(Update(IDM_FRAME_TOOLS_PUBLIC_KEY_ASSISTANT).enabled);
    Run(IDM_FRAME_TOOLS_PUBLIC_KEY_ASSISTANT);
    RecordingAssistant assistant;
    document_.assistant = &assistant;
    EXPECT_TRUE(Update(IDM_FRAME_TOOLS_PUBLIC_KEY_ASSISTANT).enabled);
    Run(IDM_FRAME_TOOLS_PUBLIC_KEY_ASSISTANT);
    EXPECT_EQ(assistant.owners, std::vector<HWND>{frame_->GetSafeHwnd()});
}

TEST_F(FrameToolCommandsTest, TheMenuBarHidesTheKeyToolsAndShowsTermcapOnlyWhileEditingIsOn) {
    g_pfnLaunchKeygenWizard = RecordKeygen;
    const UINT keymapEditor = IDM_FRAME_TOOLS_KEYMAP_EDITOR;
    EXPECT_EQ(ShownToolsItems(), std::vector<UINT>{keymapEditor});
    GetGlobalConfig()->Set(opt::global::EnableTermcapEditing, true);
    EXPECT_EQ(ShownToolsItems(), (std::vector<UINT>{keymapEditor, IDM_FRAME_TOOLS_TERMCAP}));
    // The toolbars and shortcuts still reach them.
    EXPECT_TRUE(Update(IDM_FRAME_TOOLS_CREATE_PUBLIC_KEY).enabled);
}

class TermcapCommandTest : public FrameToolCommandsTest {
protected:
    // Runs Termcap Emulations; the dialog is answered with `answer` after `inside` ran.
    void RunTermcap(int answer, const std::function<void()>& inside = {}) {
        frame_->GetToolCommands().SetTermcapFile(YUnicodeString(ONDREL_TERMCAP_FIXTURE));
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            EXPECT_EQ(prompt.templateId, 259u);
            if (inside) {
                inside();
            }
            return answer;
        });
        Run(IDM_FRAME_TOOLS_TERMCAP);
        SetModalResponder({});
    }
};

TEST_F(TermcapCommandTest, TheChosenEntryIsListedOnceAndCancelListsNothing) {
    RunTermcap(IDCANCEL);
    EXPECT_TRUE(SelectedTermcapEntries().empty());
    // The first row is chosen: "vt100" of the fixture.
    RunTermcap(IDOK);
    EXPECT_EQ(SelectedTermcapEntries(), std::vector<std::string>{"vt100"});
    // The dialog no longer offers it; the next row is "plain".
    RunTermcap(IDOK);
    EXPECT_EQ(SelectedTermcapEntries(), (std::vector<std::string>{"vt100", "plain"}));
}

TEST_F(TermcapCommandTest, AnEntryListedWhileTheDialogWasOpenIsNotListedTwice) {
    // Another window lists "vt100" while this window's dialog, which offered it, is open.
    RunTermcap(IDOK, [] { EXPECT_TRUE(FrameToolCommands::AddSelectedTermcapEntry(u"vt100")); });
    EXPECT_EQ(SelectedTermcapEntries(), std::vector<std::string>{"vt100"});
    EXPECT_FALSE(FrameToolCommands::AddSelectedTermcapEntry(u""));
}

TEST_F(FrameToolCommandsTest, TheCustomizeDropDownOffersTheMainBarsAndTheSheet) {
    CommandBar popup(CommandBarType::Popup, 0, u"");
    popup.Add(BarControlType::Button, 57634, u"&Copy");
    EXPECT_EQ(frame_->SendMessage(platform::kCustomizeDropDownMessage, 0,
                                  reinterpret_cast<LPARAM>(&popup)),
              1);
    std::vector<std::string> items;
    for (int i = 0; i < popup.GetCount(); ++i) {
        const CommandBarControl& item = *popup.GetAt(i);
        items.push_back((item.beginGroup ? "|" : "") + std::to_string(item.id) + " " +
                        std::string(item.caption.begin(), item.caption.end()));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"32911 Main Menu", "32912 Main Toolbar",
                                               "|35001 Customize"}));
}

}  // namespace
