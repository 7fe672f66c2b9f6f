// Property sheets: a wizard driven through the responder with validation, back and next,
// a tabbed sheet's apply, OK and cancel, and Enter and Escape typed on a page.
#include <gtest/gtest.h>

#include "framework_test_support.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/property_sheet.h"
#include "platform/window/window_test_hooks.h"
#include "test_registration.h"

namespace platform {
namespace {

// Shared by the pages of all tests here. Take empties it, so each case must take its log at the
// end or its lines would turn up in the next comparison.
test::EventLog pageLog;

class RecordingPage : public PropertyPage {
public:
    RecordingPage(UINT templateId, std::string name)
        : PropertyPage(templateId), name_(std::move(name)) {}
    bool OnSetActive() override {
        pageLog.Add(name_ + " active");
        return PropertyPage::OnSetActive();
    }
    bool OnKillActive() override {
        // The base decides first, because the logged words depend on its answer: a page whose
        // validation fails logs "stays" and remains active.
        const bool allowed = PropertyPage::OnKillActive();
        pageLog.Add(name_ + (allowed ? " lets go" : " stays"));
        return allowed;
    }
    bool OnApply() override {
        pageLog.Add(name_ + " apply");
        return PropertyPage::OnApply();
    }
    void OnCancel() override { pageLog.Add(name_ + " cancel"); }

private:
    std::string name_;
};

class NamePage : public RecordingPage {
public:
    NamePage() : RecordingPage(IDD_PAGE_NAME, "name") {}
    void DoDataExchange(DataExchange* exchange) override {
        DDX_Text(exchange, IDC_NAME, name);
        // The exchange runs in both directions, and the name is still empty when the page is first
        // filled. Checking only while saving keeps the page from complaining as it opens, and
        // testing `failed` keeps a second complaint from following one already made.
        if (exchange->saveAndValidate && !exchange->failed && name.empty()) {
            exchange->Fail(u"Enter a name.");
        }
    }
    std::u16string name;
};

class PortPage : public RecordingPage {
public:
    PortPage() : RecordingPage(IDD_PAGE_PORT, "port") {}
    void DoDataExchange(DataExchange* exchange) override {
        DDX_Text(exchange, IDC_PORT, port);
        // Comes after DDX_Text, so that a save checks the number just read from the box and not
        // the old one.
        DDV_MinMaxInt(exchange, port, 1, 65535);
    }
    // Outside the allowed range, so Next cannot leave the page until a number has been typed.
    int port = 0;
};

class DonePage : public RecordingPage {
public:
    DonePage() : RecordingPage(IDD_PAGE_DONE, "done") {}
};

void SetItemText(PropertyPage& page, UINT id, const char16_t* text) {
    // Changes the control only; the page's member follows when the exchange saves.
    SetWindowTextW(page.GetDlgItem(id), text);
}

TEST(PropertySheetTest, AWizardValidatesEachPageOnNextAndFinishes) {
    test::RegisterTestResources();
    // The sheet is given the addresses of the pages. Being declared before it, they are destroyed
    // after it.
    NamePage name;
    PortPage port;
    DonePage done;
    PropertySheet sheet(u"New session");
    sheet.AddPage(&name);
    sheet.AddPage(&port);
    sheet.AddPage(&done);
    sheet.SetWizardMode();

    std::vector<std::string> boxes;
    std::vector<std::string> buttons;  // Back, Next, Finish enabled and shown, per step
    auto buttonState = [&] {
        std::string state;
        // Gives one letter per button in the order Back, Next, Finish: E for enabled, D for
        // disabled, a dash for hidden. The first page reads "DE-": Back is disabled, Next enabled
        // and Finish hidden.
        for (UINT id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH}) {
            HWND button = sheet.GetDlgItem(id);
            state += IsWindowVisible(button) ? (IsWindowEnabled(button) ? "E" : "D") : "-";
        }
        return state;
    };
    // Each step: what to type on the active page, then the button to press.
    const std::function<int()> steps[] = {
        [&] { return static_cast<int>(ID_WIZNEXT); },  // the name is empty
        [&] {
            SetItemText(name, IDC_NAME, u"alpha");
            return static_cast<int>(ID_WIZNEXT);
        },
        [&] { return static_cast<int>(ID_WIZBACK); },
        [&] { return static_cast<int>(ID_WIZNEXT); },
        [&] {
            SetItemText(port, IDC_PORT, u"23");
            return static_cast<int>(ID_WIZNEXT);
        },
        [&] { return static_cast<int>(ID_WIZFINISH); },
    };
    // One responder answers both the sheet and the message box that a failed validation opens on
    // top of it. The box is dealt with first, so that it uses up no step and adds no button state.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::MessageBox) {
            // Copies each UTF-16 unit into a char, which is enough because the expected text is
            // plain ASCII.
            boxes.push_back(std::string(prompt.text.begin(), prompt.text.end()));
            return IDOK;
        }
        // Recorded before the step runs, so each entry shows the sheet as the previous press left
        // it.
        buttons.push_back(std::to_string(sheet.GetActiveIndex()) + " " + buttonState());
        // Attempts count from 1, the steps from 0.
        const auto step = static_cast<std::size_t>(prompt.attempt - 1);
        return step < std::size(steps) ? std::optional<int>(steps[step]()) : std::nullopt;
    });
    EXPECT_EQ(sheet.DoModal(), static_cast<LONG_PTR>(ID_WIZFINISH));
    // The responder holds references to locals of this test and must not outlive them.
    SetModalResponder({});

    EXPECT_EQ(boxes, std::vector<std::string>{"Enter a name."});
    // The first two entries are equal because Next was refused while the name was empty. After
    // Back the sheet shows page 0 again, and on the last page Finish takes the place of Next.
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"0 DE-", "0 DE-", "1 EE-", "0 DE-", "1 EE-", "2 E-E"}));
    // Back returns from the port page without asking it: "name active" follows "port active" with
    // no line for letting go. That is why port, still 0 and out of range, does not hold the wizard
    // there.
    EXPECT_EQ(pageLog.Take(),
              (std::vector<std::string>{"name active", "name stays", "name lets go", "port active",
                                        "name active", "name lets go", "port active",
                                        "port lets go", "done active", "done lets go"}));
    // The name was typed once, in the second step, and has survived leaving the page, coming back
    // and leaving it again.
    EXPECT_EQ(name.name, u"alpha");
    EXPECT_EQ(port.port, 23);
}

TEST(PropertySheetTest, ATabbedSheetAppliesTheMadePagesAndCancelsWithoutApplying) {
    test::RegisterTestResources();
    const struct {
        const char* name;
        std::vector<int> presses;
        LONG_PTR result;
        // Apply and OK both ask the page to let go before applying it, so the pair appears twice.
        // The page stays active in between, so "name active" does not appear again.
        std::vector<std::string> log;
    } cases[] = {
        {"apply then OK",
         {ID_APPLY_NOW, IDOK},
         IDOK,
         {"name active", "name lets go", "name apply", "name lets go", "name apply"}},
        {"cancel", {IDCANCEL}, IDCANCEL, {"name active", "name cancel"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        NamePage name;
        DonePage done;  // never shown: never applied
        PropertySheet sheet(u"Options");
        sheet.AddPage(&name);
        sheet.AddPage(&done);
        std::vector<bool> applyEnabled;
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            const auto press = static_cast<std::size_t>(prompt.attempt - 1);
            // Typing and marking the page happen on the first prompt only; a second SetModified
            // would enable Apply again and hide that applying had cleared it.
            if (press == 0) {
                SetItemText(name, IDC_NAME, u"beta");
                name.SetModified();
            }
            // Read after SetModified and before the press, so entry 0 shows the changed page and
            // entry 1 the state after the first press.
            applyEnabled.push_back(IsWindowEnabled(sheet.GetDlgItem(ID_APPLY_NOW)) != FALSE);
            return press < testCase.presses.size() ? std::optional<int>(testCase.presses[press])
                                                   : std::nullopt;
        });
        EXPECT_EQ(sheet.DoModal(), testCase.result);
        SetModalResponder({});
        EXPECT_EQ(pageLog.Take(), testCase.log);
        EXPECT_TRUE(applyEnabled.front());
        // The cancel case ends at its first press and records one entry, so there is no second one
        // to read.
        if (testCase.presses.size() > 1) {
            EXPECT_FALSE(applyEnabled[1]);  // applied: nothing left to apply
        }
    }
}

// A sheet that ends with -2 once its loop has read every message without ending: a key
// that reached nothing fails the test instead of leaving the loop waiting.
class KeyedSheet : public PropertySheet {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    using PropertySheet::PropertySheet;
    LRESULT OnKickIdle(WPARAM, LPARAM) {
        // The value differs from the results the cases expect, so an unhandled key shows up in the
        // comparison of DoModal's result.
        EndDialog(-2);
        return 0;
    }
};

const MessageMap* KeyedSheet::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&KeyedSheet::OnKickIdle>(WM_KICKIDLE),
    };
    // Chained to PropertySheet, so the sheet keeps handling its own messages and commands and only
    // the idle message is taken over.
    static const MessageMap map = MessageMap::Of<PropertySheet>(entries);
    return &map;
}

TEST(PropertySheetTest, EnterAndEscapeOnAPagePressTheSheetsButtons) {
    test::RegisterTestResources();
    const struct {
        const char* name;
        bool wizard;
        std::vector<int> keys;
        LONG_PTR result;
        std::vector<std::string> log;
    } cases[] = {
        {"OK", false, {VK_RETURN}, IDOK, {"name active", "name lets go", "name apply"}},
        {"cancel", false, {VK_ESCAPE}, IDCANCEL, {"name active", "name cancel"}},
        {"next, then finish",
         true,
         {VK_RETURN, VK_RETURN},
         ID_WIZFINISH,
         {"name active", "name lets go", "done active", "done lets go"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        NamePage name;
        DonePage done;
        KeyedSheet sheet(u"Keys");
        sheet.AddPage(&name);
        sheet.AddPage(&done);
        if (testCase.wizard) {
            sheet.SetWizardMode();
        }
        SetModalResponder([&](const ModalPrompt&) -> std::optional<int> {
            // The keys go to the name box on the page; the sheet's loop reads them.
            SetItemText(name, IDC_NAME, u"gamma");
            // Keys go to the window with the focus, so a page that did not place it in its name
            // box would make the rest of the case meaningless.
            EXPECT_EQ(GetFocus(), name.GetDlgItem(IDC_NAME));
            // All keys are queued before the loop reads the first. In the wizard case the first
            // Enter acts as Next on the name page, and the second has to find its way from the
            // page shown after it.
            for (int key : testCase.keys) {
                InjectKeyInput(GetCurrentThreadId(), key, true);
                InjectKeyInput(GetCurrentThreadId(), key, false);
            }
            // No button is pressed for the sheet; it has to end through the keys that its own loop
            // reads.
            return std::nullopt;
        });
        EXPECT_EQ(sheet.DoModal(), testCase.result);
        SetModalResponder({});
        EXPECT_EQ(pageLog.Take(), testCase.log);
    }
}

}  // namespace
}  // namespace platform
