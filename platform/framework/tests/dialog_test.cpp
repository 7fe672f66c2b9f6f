// Dialogs from compiled templates: modal runs answered through the responder, data
// exchange and validation, the owner disabled and enabled again however the dialog ends,
// dialog keys, and nested modal loops on two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "framework_test_support.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/win_thread.h"
#include "platform/synch.h"
#include "platform/window/window_help.h"
#include "platform/window/window_test_hooks.h"
#include "platform/window/window_timers.h"
#include "test_registration.h"

namespace platform {
namespace {

// Handlers note here what ran, and Take returns the entries and empties the log, so each check
// covers what happened since the previous one. Dialogs on two threads write to it in the last part
// of the tests.
test::EventLog dialogLog;

// Converts one code unit to one char, which is right for the ASCII texts used here and would
// garble others.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Goes through the Wnd object that belongs to the handle, so the dialog must be a live framework
// window. Text beyond 255 characters is cut off.
std::u16string TextOfItem(HWND dialog, UINT id) {
    Wnd* object = Wnd::FromHandle(dialog);
    char16_t buffer[256] = {};
    GetWindowTextW(object->GetDlgItem(id), buffer, 256);
    return buffer;
}

// The dialog most tests use. Its members hold the data before and after the run, and its overrides
// log the button handlers before passing control on to Dialog.
class ConnectDialog : public Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit ConnectDialog(Wnd* parent = nullptr) : Dialog(IDD_CONNECT, parent) {}
    // Runs in both directions: members to controls when the dialog opens, controls to members when
    // it is accepted. Each check follows the transfer of its own field, because a failed check
    // returns the focus to the field handled last.
    void DoDataExchange(DataExchange* exchange) override {
        DDX_Text(exchange, IDC_HOST, host);
        DDV_MaxChars(exchange, host, 20);
        DDX_Text(exchange, IDC_PORT, port);
        DDV_MinMaxInt(exchange, port, 1, 65535);
        DDX_Check(exchange, IDC_SAVE, save);
    }
    void OnLogin() { dialogLog.Add("login"); }
    // Logs before the base class validates, so "ok" records that the handler was reached and not
    // that the data was accepted.
    void OnOK() override {
        dialogLog.Add("ok");
        Dialog::OnOK();
    }
    void OnCancel() override {
        dialogLog.Add("cancel");
        Dialog::OnCancel();
    }

    std::u16string host = u"initial";
    int port = 22;
    int save = 0;
};

// Names Dialog as the base map, so messages without an entry here get the standard dialog
// handling.
const MessageMap* ConnectDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&ConnectDialog::OnLogin>(IDC_LOGIN),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTestResources();
        ASSERT_TRUE(owner_.CreateEx(0, nullptr, u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    RECT{0, 0, 400, 300}, nullptr, 0));
        // Discards entries left over from an earlier test or from creating the owner.
        dialogLog.Take();
    }
    void TearDown() override {
        // Responders here capture locals of the test by reference, and those are gone once the
        // test body has returned.
        SetModalResponder({});
        owner_.DestroyWindow();
        MSG message{};
        // Tests share one thread and so one message queue. Draining it keeps a leftover message,
        // such as a posted close or quit, from reaching the next test's loop.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    Wnd owner_;
};

// The first answer enters a port that fails validation, and the second one corrects it. The same
// responder is asked for the dialog, for the validation box and for the dialog again, with the
// attempt number telling the two dialog prompts apart.
TEST_F(DialogTest, AModalDialogExchangesAndValidatesItsDataThroughTheResponder) {
    ConnectDialog dialog(&owner_);
    std::vector<std::string> prompts;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::MessageBox) {
            prompts.push_back("box " + Narrow(prompt.text));
            return IDOK;
        }
        prompts.push_back("dialog " + Narrow(prompt.caption) + " " +
                          std::to_string(prompt.attempt));
        // Checked on both attempts: the owner has to stay disabled after a failed validation too.
        EXPECT_FALSE(IsWindowEnabled(owner_.GetSafeHwnd()));
        HWND window = prompt.window;
        if (prompt.attempt == 1) {
            // Loaded from the members, the focus on the first tab stop; the template's
            // 200 x 90 dialog units in the 8-point font's 6 x 13 cells.
            EXPECT_EQ(TextOfItem(window, IDC_HOST), u"initial");
            EXPECT_EQ(TextOfItem(window, IDC_PORT), u"22");
            EXPECT_EQ(GetFocus(), dialog.GetDlgItem(IDC_HOST));
            RECT client{};
            GetClientRect(window, &client);
            // Horizontal units are quarters of the cell width and vertical ones eighths of its
            // height: 200 * 6 / 4 = 300, and 90 * 13 / 8 = 146.25, which becomes 146.
            EXPECT_EQ(client.right, 300);
            EXPECT_EQ(client.bottom, 146);
            SetWindowTextW(dialog.GetDlgItem(IDC_HOST), u"example.org");
            // Above the limit of 65535, so pressing OK brings up the validation box and the dialog
            // stays open.
            SetWindowTextW(dialog.GetDlgItem(IDC_PORT), u"99999");
            SendMessageW(dialog.GetDlgItem(IDC_SAVE), BM_CLICK, 0, 0);
            return IDOK;
        }
        EXPECT_EQ(GetFocus(), dialog.GetDlgItem(IDC_PORT));  // where validation failed
        // The blanks around the number check that they are ignored when the text is read as an
        // integer.
        SetWindowTextW(dialog.GetDlgItem(IDC_PORT), u" 2222 ");
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(prompts, (std::vector<std::string>{"dialog Connect 1",
                                                 "box Enter a whole number from 1 to 65535.",
                                                 "dialog Connect 2"}));
    // The host was typed on the first attempt and not touched again; its control kept the text
    // through the failed validation.
    EXPECT_EQ(dialog.host, u"example.org");
    EXPECT_EQ(dialog.port, 2222);
    EXPECT_EQ(dialog.save, 1);
    EXPECT_TRUE(IsWindowEnabled(owner_.GetSafeHwnd()));
    // The window is gone by now, but the object still holds the data, which is why the members can
    // be read after DoModal.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, TheOwnerIsEnabledAgainHoweverTheDialogEnds) {
    const struct {
        const char* name;
        // Receives the dialog window and either gives the answer or does something to the window
        // and returns an empty optional, which leaves the dialog running its loop.
        std::function<std::optional<int>(HWND dialog)> respond;
        LONG_PTR result;
        bool quitHandedOn;
    } cases[] = {
        {"cancel pressed", [](HWND) { return IDCANCEL; }, IDCANCEL, false},
        {"closed",
         [](HWND dialog) {
             // Posted rather than sent, so the close is handled by the modal loop after the
             // responder has returned.
             PostMessageW(dialog, WM_CLOSE, 0, 0);
             return std::nullopt;
         },
         IDCANCEL, false},
        {"quit",
         [](HWND) {
             // A quit message ends the modal loop with -1 and must not be swallowed there: it is
             // put back for the loop outside, with its exit code 5.
             PostQuitMessage(5);
             return std::nullopt;
         },
         -1, true},
        {"invalid data, then cancel",
         [](HWND dialog) -> std::optional<int> {
             // "x" is no number, so the first OK fails validation and the responder is asked a
             // second time.
             SetWindowTextW(Wnd::FromHandle(dialog)->GetDlgItem(IDC_PORT), u"x");
             // Counts across calls, since the lambda captures nothing: the first call gives 1 and
             // answers IDOK, the second gives 2 and answers IDCANCEL.
             static int calls = 0;
             return ++calls % 2 == 1 ? IDOK : IDCANCEL;
         },
         IDCANCEL, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind == ModalPrompt::Kind::MessageBox) {
                // Dismisses the validation box, so that the owner check below applies to the
                // dialog prompts alone.
                return IDOK;
            }
            EXPECT_FALSE(IsWindowEnabled(owner_.GetSafeHwnd()));
            return testCase.respond(prompt.window);
        });
        ConnectDialog dialog(&owner_);
        EXPECT_EQ(dialog.DoModal(), testCase.result);
        EXPECT_TRUE(IsWindowEnabled(owner_.GetSafeHwnd()));
        MSG message{};
        // Takes the quit message out of the queue as well as looking for it; left there, it would
        // end the next case's dialog at once.
        const bool quit = PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(quit, testCase.quitHandedOn);
        if (quit) {
            EXPECT_EQ(message.wParam, 5u);
        }
    }
}

// A thread message that arrives while the dialog runs and that nothing in its loop takes
// waits, in order, for the loop outside.
// A dialog that ends itself with -2 when its window timer fires: the test's safety net.
class TimedDialog : public ConnectDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    using ConnectDialog::ConnectDialog;
    // The result -2 differs from IDCANCEL, so a run ended by this timer fails the test instead of
    // hanging it.
    LRESULT OnTimer(WPARAM, LPARAM) {
        EndDialog(-2);
        return 0;
    }
};

// Chains to ConnectDialog, so the login and cancel handling stay in force beside the timer entry.
const MessageMap* TimedDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&TimedDialog::OnTimer>(WM_TIMER),
    };
    static const MessageMap map = MessageMap::Of<ConnectDialog>(entries);
    return &map;
}

// A timer procedure has no parameter for user data, so the responder leaves the dialog's window
// here for it.
HWND timedDialogWindow = nullptr;

// Stops the timer first so that it fires once, then posts the cancel command to the dialog. The
// null window marks the timer as belonging to the thread, identified by its id alone.
void CancelTimedDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    PostMessageW(timedDialogWindow, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(DialogTest, AThreadTimerProcedureRunsWhileADialogIsOpen) {
    TimedDialog dialog(&owner_);
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        timedDialogWindow = prompt.window;
        // The timer's message names no window, so it takes effect only if the modal loop
        // dispatches such messages to their procedure. It is due after 1 ms, while the safety net
        // on the dialog waits for 5000 ms.
        SetTimer(nullptr, 0, 1, &CancelTimedDialog);
        SetTimer(prompt.window, 1, 5000, nullptr);
        return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The two messages are told apart by their wParam, so the final check covers their order as well
// as their number. They go into the queue before the close, so the dialog's loop meets them while
// it still runs.
TEST_F(DialogTest, AThreadMessageNobodyTakesWaitsForTheLoopOutside) {
    constexpr UINT kOuterMessage = WM_APP + 40;
    SetModalResponder([](const ModalPrompt& prompt) -> std::optional<int> {
        PostThreadMessageW(GetCurrentThreadId(), kOuterMessage, 1, 0);
        PostThreadMessageW(GetCurrentThreadId(), kOuterMessage, 2, 0);
        PostMessageW(prompt.window, WM_CLOSE, 0, 0);
        return std::nullopt;
    });
    ConnectDialog dialog(&owner_);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    std::vector<WPARAM> kept;
    MSG message{};
    // The filter looks for this message alone; other messages left in the queue do not disturb the
    // check.
    while (PeekMessageW(&message, nullptr, kOuterMessage, kOuterMessage, PM_REMOVE)) {
        kept.push_back(message.wParam);
    }
    EXPECT_EQ(kept, (std::vector<WPARAM>{1, 2}));
}

// Dispatches what the thread can retrieve now, with the framework's pre-translation.
void PumpWithPreTranslation() {
    // Stands in for a message loop in tests of modeless dialogs, which run none of their own.
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Dialog keys such as Tab and Escape are handled in this step. A message it consumed must
        // not be dispatched as well, or the key would act twice.
        if (!AfxPreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Queues the press and the release together and then processes both, so the effects are complete
// when this returns.
void PressKey(int key) {
    InjectKeyInput(GetCurrentThreadId(), key, true);
    InjectKeyInput(GetCurrentThreadId(), key, false);
    PumpWithPreTranslation();
}

// The modifier is released only after the key has been processed; released earlier, it would no
// longer count as held when the key is interpreted.
void PressWith(int modifier, int key) {
    InjectKeyInput(GetCurrentThreadId(), modifier, true);
    PressKey(key);
    InjectKeyInput(GetCurrentThreadId(), modifier, false);
    PumpWithPreTranslation();
}

// The dialog is modeless, so the test itself feeds keys into the queue and pumps them. The steps
// build on each other: each one starts from the focus the previous one left.
TEST_F(DialogTest, DialogKeysFollowTheTabOrderMnemonicsAndTheDefaultButton) {
    ConnectDialog dialog(&owner_);
    ASSERT_TRUE(dialog.Create(IDD_CONNECT, &owner_)) << GetLastError();
    ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
    auto item = [&](UINT id) { return dialog.GetDlgItem(id); };
    EXPECT_EQ(GetFocus(), item(IDC_HOST));
    EXPECT_EQ(dialog.GetDefID(), static_cast<UINT>(IDOK));

    // "&Login..." is no tab stop.
    const UINT tabOrder[] = {IDC_PORT, IDC_SAVE, IDOK, IDCANCEL, IDC_HOST};
    // The focus starts on the host field, and five presses lead through the other four stops and
    // back to it, which also covers the wrap at the end.
    for (UINT id : tabOrder) {
        PressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), item(id)) << id;
    }
    // Going backwards from the first stop wraps to the last one, the Cancel button.
    PressWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(GetFocus(), item(IDCANCEL));

    PressWith(VK_MENU, 'P');  // a label's mnemonic: the next tab stop after it
    EXPECT_EQ(GetFocus(), item(IDC_PORT));
    PressWith(VK_MENU, 'S');  // a check box's: clicked
    EXPECT_EQ(GetFocus(), item(IDC_SAVE));
    // The member save is 0, so the box started unchecked and one click checks it.
    EXPECT_EQ(SendMessageW(item(IDC_SAVE), BM_GETCHECK, 0, 0), 1);
    // The login button is no tab stop, yet its mnemonic still clicks it.
    PressWith(VK_MENU, 'L');
    EXPECT_EQ(dialogLog.Take(), std::vector<std::string>{"login"});

    // Typing into an edit box is no mnemonic.
    SetFocus(item(IDC_HOST));
    SetWindowTextW(item(IDC_HOST), u"");
    // Without Shift the key yields a small letter, and it goes into the edit box as text.
    PressKey('H');
    EXPECT_EQ(TextOfItem(dialog.GetSafeHwnd(), IDC_HOST), u"h");
    EXPECT_EQ(GetFocus(), item(IDC_HOST));

    // Both keys reach their handlers one after the other, because a modeless dialog has no modal
    // loop for Escape to end. Enter then runs the data exchange, which puts "h" into the member
    // checked below.
    PressKey(VK_ESCAPE);
    PressKey(VK_RETURN);
    EXPECT_EQ(dialogLog.Take(), (std::vector<std::string>{"cancel", "ok"}));
    EXPECT_EQ(dialog.host, u"h");
}

TEST_F(DialogTest, AModalDialogIsTheForegroundWindowWhileItAsks) {
    // The owner is brought to the front first, so finding the dialog there shows that opening it
    // changed the foreground window.
    SetForegroundWindow(owner_.GetSafeHwnd());
    HWND foregroundWhileAsking = nullptr;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        foregroundWhileAsking = GetForegroundWindow();
        EXPECT_EQ(foregroundWhileAsking, prompt.window);
        return IDCANCEL;
    });
    ConnectDialog dialog(&owner_);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Fails if the responder never ran, in which case the comparison inside it would have been
    // skipped unnoticed.
    EXPECT_NE(foregroundWhileAsking, nullptr);
}

TEST_F(DialogTest, ADialogActivatedWhileTheKeyboardIsElsewhereTakesItBack) {
    ConnectDialog dialog(&owner_);
    ASSERT_TRUE(dialog.Create(IDD_CONNECT, &owner_)) << GetLastError();
    ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
    auto item = [&](UINT id) { return dialog.GetDlgItem(id); };
    // Another window took the keyboard before the dialog was ever deactivated: the first
    // tab stop gets it back.
    SetFocus(owner_.GetSafeHwnd());
    // Activation is sent straight to the dialog, so the outcome does not depend on a window
    // manager.
    SendMessageW(dialog.GetSafeHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), item(IDC_HOST));
    // Deactivated with the keyboard in another item: that item gets it back.
    SetFocus(item(IDC_PORT));
    // The dialog remembers its focused item at this moment, before the focus moves to the owner,
    // and restores it on the next activation.
    SendMessageW(dialog.GetSafeHwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(owner_.GetSafeHwnd());
    SendMessageW(dialog.GetSafeHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), item(IDC_PORT));
    // Activated with the keyboard in an item already: it stays there.
    SetFocus(item(IDC_SAVE));
    SendMessageW(dialog.GetSafeHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), item(IDC_SAVE));
}

// A dialog that gives the keyboard to an item of its choice as it starts.
class PortFirstDialog : public ConnectDialog {
public:
    using ConnectDialog::ConnectDialog;
    // The base class runs first, so the controls are set up before the focus moves. Returning
    // false says that the focus is already set; true would ask for the default, the first tab
    // stop.
    bool OnInitDialog() override {
        ConnectDialog::OnInitDialog();
        GotoDlgCtrl(GetDlgItem(IDC_PORT));
        return false;
    }
};

// A question answered before the dialog's first activation left the keyboard with the
// owner: the item that the dialog chose gets it, not the first item.
TEST_F(DialogTest, AtItsFirstActivationADialogGivesTheKeyboardToTheItemItChose) {
    PortFirstDialog dialog(&owner_);
    ASSERT_TRUE(dialog.Create(IDD_CONNECT, &owner_)) << GetLastError();
    ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(IDC_PORT));
    SetFocus(owner_.GetSafeHwnd());
    // No deactivation has come before this, so the item restored is the one chosen during
    // initialisation.
    SendMessageW(dialog.GetSafeHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(IDC_PORT));
}

class ProtocolDialog : public Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    ProtocolDialog() : Dialog(IDD_PROTOCOL) {}
    // One handler serves a range of buttons and receives the id of the one clicked, which it logs
    // so that steps can check which button it was.
    void OnProtocolClicked(UINT id) { dialogLog.Add("clicked " + std::to_string(id)); }
};

// The single entry covers the ids from IDC_TELNET to IDC_MANUAL. The test expects logged clicks
// for Telnet, SSH and Serial, so their ids must stay within these bounds.
const MessageMap* ProtocolDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommandRange<&ProtocolDialog::OnProtocolClicked>(IDC_TELNET, IDC_MANUAL),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

// Each arrow key is checked for three effects: where the focus goes, which button is checked, and
// whether a click was reported. Moving onto an auto radio button clicks it unless it is checked
// already.
TEST_F(DialogTest, ArrowKeysMoveWithinAGroupOfRadioButtonsAndCheckTheAutoOnes) {
    ProtocolDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROTOCOL, &owner_)) << GetLastError();
    ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
    auto item = [&](UINT id) { return dialog.GetDlgItem(id); };
    // Sets the state directly, without a click, so nothing is logged before the first step.
    SendMessageW(item(IDC_TELNET), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(GetFocus(), item(IDC_TELNET));
    const UINT radios[] = {IDC_TELNET, IDC_SSH, IDC_RAW, IDC_MANUAL, IDC_SERIAL};
    // Returns a list rather than a single id, so two buttons checked at once would fail the
    // comparison.
    auto checked = [&] {
        std::vector<UINT> ids;
        for (UINT id : radios) {
            if (SendMessageW(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    // The steps run in this order on one dialog, each from the state before it. After the second,
    // for example, the focus is on Manual while SSH is still checked, and the third moves on to
    // Serial and checks that.
    const struct {
        int key;
        UINT focus;
        UINT checked;
        bool clicked;
    } steps[] = {
        {VK_DOWN, IDC_SSH, IDC_SSH, true},
        {VK_DOWN, IDC_MANUAL, IDC_SSH, false},  // Raw is disabled; Manual is no auto button
        {VK_RIGHT, IDC_SERIAL, IDC_SERIAL, true},
        {VK_DOWN, IDC_TELNET, IDC_TELNET, true},  // wraps: the check box is another group
        {VK_UP, IDC_SERIAL, IDC_SERIAL, true},
        {VK_LEFT, IDC_MANUAL, IDC_SERIAL, false},
        {VK_RIGHT, IDC_SERIAL, IDC_SERIAL, false},  // checked already: no second click
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        PressKey(step.key);
        EXPECT_EQ(GetFocus(), item(step.focus));
        EXPECT_EQ(checked(), std::vector<UINT>{step.checked});
        EXPECT_EQ(dialogLog.Take(),
                  step.clicked ? std::vector<std::string>{"clicked " + std::to_string(step.focus)}
                               : std::vector<std::string>{});
    }
    // Arrows on what is no radio button leave the focus where it is.
    SetFocus(item(IDC_LOG));
    PressKey(VK_DOWN);
    EXPECT_EQ(GetFocus(), item(IDC_LOG));
    EXPECT_EQ(GetNextDlgGroupItem(dialog.GetSafeHwnd(), item(IDC_LOG), FALSE), item(IDOK));
    // The owner is not a control of this dialog, so there is no group to search and the result is
    // null.
    EXPECT_EQ(GetNextDlgGroupItem(dialog.GetSafeHwnd(), owner_.GetSafeHwnd(), FALSE), nullptr);
    dialog.DestroyWindow();
}

// Two threads, each in a modal dialog at the same time: thread messages reach the threads'
// maps inside the nested loops, the dialogs send to each other across the threads, and the
// Escape key ends each of them.
constexpr UINT kRunModal = WM_APP + 30;
constexpr UINT kModalPing = WM_APP + 31;
constexpr UINT kAskOther = WM_APP + 32;  // to a dialog: send kAnswer to the dialog in lParam
constexpr UINT kAnswer = WM_APP + 33;

// Run by each of the two threads, with a tag to tell them apart. It publishes its window so that
// the test can post to it from outside.
class EchoDialog : public Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    EchoDialog(std::atomic<HWND>& published, int tag)
        : Dialog(IDD_CONNECT), published_(published), tag_(tag) {}
    bool OnInitDialog() override {
        // Published before the base class initialises the dialog, so seeing the handle does not
        // mean that the dialog is ready; the test also waits for its thread to be idle.
        published_.store(hwnd_);
        return Dialog::OnInitDialog();
    }
    LRESULT OnAskOther(WPARAM, LPARAM other) {
        // Blocks until the other thread answers, and both dialogs may do this at the same time. It
        // does not deadlock because a thread waiting in SendMessage still handles messages sent to
        // it.
        const LRESULT answer = SendMessageW(reinterpret_cast<HWND>(other), kAnswer, tag_, 0);
        dialogLog.Add("dialog " + std::to_string(tag_) + " heard " + std::to_string(answer));
        return 0;
    }
    // Combines both tags so that the direction shows: dialog 1 asking dialog 2 gets 1 * 10 + 2 =
    // 12, and the other way round 21.
    LRESULT OnAnswer(WPARAM asker, LPARAM) { return static_cast<LRESULT>(asker * 10 + tag_); }

private:
    // Refers to a member of the ModalThread that runs the dialog, which outlives the dialog on
    // that thread's stack.
    std::atomic<HWND>& published_;
    int tag_;
};

const MessageMap* EchoDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&EchoDialog::OnAskOther>(kAskOther),
        MapMessage<&EchoDialog::OnAnswer>(kAnswer),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

class ModalThread : public WinThread {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit ModalThread(int tag) : tag(tag) {}
    bool InitInstance() override { return true; }
    // Does not return until the dialog ends, so the thread's own loop is suspended in this handler
    // while the dialog's loop does the dispatching.
    void OnRunModal(WPARAM, LPARAM) {
        EchoDialog dialog(dialogWindow, tag);
        const LONG_PTR result = dialog.DoModal();
        dialogLog.Add("thread " + std::to_string(tag) + " ended " + std::to_string(result));
    }
    // Logs the loop depth at the time of the call; 1 shows that the message was delivered from
    // inside the dialog's loop and not after it.
    void OnPing(WPARAM, LPARAM) {
        dialogLog.Add("thread " + std::to_string(tag) + " ping in " + std::to_string(modalDepth) +
                      " modal loop");
    }

    const int tag;
    // Atomic because the modal thread writes it while the test thread polls it.
    std::atomic<HWND> dialogWindow{nullptr};
};

const MessageMap* ModalThread::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapThreadMessage<&ModalThread::OnRunModal>(kRunModal),
        MapThreadMessage<&ModalThread::OnPing>(kModalPing),
    };
    static const MessageMap map = MessageMap::Of<WinThread>(entries);
    return &map;
}

TEST(NestedModalLoopTest, TwoThreadsRunModalDialogsAtOnce) {
    test::RegisterTestResources();
    // With no responder to answer them, the dialogs stay open and wait for real input.
    SetModalResponder({});
    ModalThread first(1);
    ModalThread second(2);
    ModalThread* threads[] = {&first, &second};
    for (ModalThread* thread : threads) {
        // The thread objects are locals of this test, so they must not delete themselves when
        // their threads end.
        thread->autoDelete = false;
        ASSERT_TRUE(thread->CreateThread());
        PostThreadMessageW(thread->GetThreadId(), kRunModal, 0, 0);
    }
    for (ModalThread* thread : threads) {
        // Polls for up to 5000 rounds of 1 ms, so a dialog that never opens fails the test instead
        // of hanging it.
        for (int wait = 0; thread->dialogWindow.load() == nullptr && wait < 5000; ++wait) {
            Sleep(1);
        }
        ASSERT_NE(thread->dialogWindow.load(), nullptr);
        // Idle means the dialog has been set up and its loop is waiting, so what is posted next
        // meets a running modal loop.
        ASSERT_TRUE(WaitForThreadIdle(thread->GetThreadId(), 5000));
    }
    dialogLog.Take();

    for (ModalThread* thread : threads) {
        PostThreadMessageW(thread->GetThreadId(), kModalPing, 0, 0);
    }
    PostMessageW(first.dialogWindow.load(), kAskOther, 0,
                 reinterpret_cast<LPARAM>(second.dialogWindow.load()));
    PostMessageW(second.dialogWindow.load(), kAskOther, 0,
                 reinterpret_cast<LPARAM>(first.dialogWindow.load()));
    for (ModalThread* thread : threads) {
        ASSERT_TRUE(WaitForThreadIdle(thread->GetThreadId(), 5000));
    }
    std::vector<std::string> seen = dialogLog.Take();
    // The two threads log in no fixed order, so the entries are sorted before they are compared.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog 1 heard 12", "dialog 2 heard 21",
                                              "thread 1 ping in 1 modal loop",
                                              "thread 2 ping in 1 modal loop"}));

    for (ModalThread* thread : threads) {
        // The dialog has the focus of its thread: the key reaches it there.
        InjectKeyInput(thread->GetThreadId(), VK_ESCAPE, true);
    }
    for (ModalThread* thread : threads) {
        // The dialog must have ended before the quit is posted; a quit that arrived earlier would
        // end the dialog itself, with a result other than cancel.
        ASSERT_TRUE(WaitForThreadIdle(thread->GetThreadId(), 5000));
        PostThreadMessageW(thread->GetThreadId(), WM_QUIT, 0, 0);
        // Waits until the thread has really ended, because its object is destroyed when this test
        // returns.
        EXPECT_EQ(WaitForSingleObject(thread->GetThreadHandle(), 5000), WAIT_OBJECT_0);
    }
    seen = dialogLog.Take();
    std::sort(seen.begin(), seen.end());
    // The result 2 is IDCANCEL, which is what Escape gives.
    EXPECT_EQ(seen, (std::vector<std::string>{"thread 1 ended 2", "thread 2 ended 2"}));
}

// A dialog that answers help requests.
class HelpedDialog : public ConnectDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    using ConnectDialog::ConnectDialog;
    // The HELPINFO behind lParam is read during the call and not kept. Returning TRUE reports the
    // request as handled.
    LRESULT OnHelp(WPARAM, LPARAM lParam) {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        dialogLog.Add("help " + std::to_string(info->iCtrlId) + " " +
                      std::to_string(info->dwContextId));
        return TRUE;
    }
};

const MessageMap* HelpedDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&HelpedDialog::OnHelp>(WM_HELP),
    };
    static const MessageMap map = MessageMap::Of<ConnectDialog>(entries);
    return &map;
}

TEST_F(DialogTest, F1AsksTheDialogForHelpAboutTheFocusedItem) {
    HelpedDialog dialog(&owner_);
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        // In decimal 0x20064 is 131172 and 0x203EA is 132074. The host field gets no id of its
        // own, so its request carries the dialog's, while the port field's carries its own.
        SetWindowContextHelpId(prompt.window, 0x20064);
        SetWindowContextHelpId(dialog.GetDlgItem(IDC_PORT), 0x203EA);
        PressKey(VK_F1);  // the host field (the first tab stop) has the focus
        SetFocus(dialog.GetDlgItem(IDC_PORT));
        PressKey(VK_F1);
        // The keys are pumped inside the responder, so the dialog has already been cancelled when
        // it returns without an answer.
        PressKey(VK_ESCAPE);
        return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogLog.Take(),
              (std::vector<std::string>{"help 1001 131172", "help 1002 132074", "cancel"}));
}

}  // namespace
}  // namespace platform
