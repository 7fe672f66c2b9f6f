// The dialogs' test support.
#include "dialogs_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/dialogs/install_dialogs.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/win_thread.h"
#include "platform/framework/wnd.h"
#include "platform/threads.h"
#include "platform/window/message_queue.h"
#include "platform/window/registered_messages.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "platform/window/window_timers.h"

namespace platform::dialogtest {

// The responder captures `this`, so a driver can't be copied and must outlive the dialog it
// drives. A later driver's responder takes the place of an earlier one's.
DialogDriver::DialogDriver(Act act, std::deque<int> boxAnswers)
    : act_(std::move(act)), boxAnswers_(std::move(boxAnswers)) {
    InstallStandardDialogs();
    SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
        switch (prompt.kind) {
            case ModalPrompt::Kind::MessageBox:
                // Boxes that a live dialog opens are answered; the first box is shown.
                if (dialogSeen_) {
                    boxes.push_back(prompt.text);
                    // Answers are used up from the front: with one answer of IDNO the first box
                    // gets IDNO and each later one IDOK.
                    const int answer = boxAnswers_.empty() ? IDOK : boxAnswers_.front();
                    if (!boxAnswers_.empty()) {
                        boxAnswers_.pop_front();
                    }
                    return answer;
                }
                return std::nullopt;
            case ModalPrompt::Kind::Dialog:
                // Set before `act_` runs, because a click inside it may open a message box at
                // once, and that box must be answered here.
                dialogSeen_ = true;
                return act_(prompt.window, prompt.attempt);
            default:
                return std::nullopt;
        }
    });
}

// The responder holds a pointer to this object, so it must not stay installed after it.
DialogDriver::~DialogDriver() {
    SetModalResponder({});
}

// The input is not handled on return: the caller pumps messages or returns to the dialog's loop
// before looking for an effect.
void PressKey(int virtualKey) {
    InjectKeyInput(GetCurrentThreadId(), virtualKey, true);
    InjectKeyInput(GetCurrentThreadId(), virtualKey, false);
}

void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Dialog keys such as Enter and Escape are taken here first. A message that was taken must
        // not be dispatched too, or it would be handled twice.
        if (!AfxPreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A thread timer wakes the wait now and then, so that `done` is asked again.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    // Asked once before waiting, so a condition that already holds returns at once, even with a
    // limit of zero.
    bool result = done();
    while (!result && std::chrono::steady_clock::now() < deadline) {
        // WaitMessage has no time limit of its own. Without the 10 ms timer a quiet queue would
        // block here and the deadline would never be checked.
        WaitMessage();
        PumpMessages();
        result = done();
    }
    KillTimer(nullptr, timer);
    return result;
}

namespace {

// The texts of a list's items, asked for by the list's count and text messages.
std::vector<std::u16string> ItemTexts(HWND list, UINT countMessage, UINT textMessage) {
    std::vector<std::u16string> items;
    // The count is signed: an error answer of -1 skips the loop and gives an empty list.
    const LRESULT count = SendMessageW(list, countMessage, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The text messages carry no buffer size, so an item must fit in 511 characters and the
        // terminator.
        char16_t text[512] = {};
        SendMessageW(list, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

}  // namespace

std::vector<std::u16string> ListBoxItems(HWND list) {
    return ItemTexts(list, LB_GETCOUNT, LB_GETTEXT);
}

std::vector<std::u16string> ComboBoxItems(HWND box) {
    return ItemTexts(box, CB_GETCOUNT, CB_GETLBTEXT);
}

LRESULT FindReportsWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The find message's number is registered at run time, so it is compared here and can't be a
    // constant case label.
    if (message != RegisterWindowMessageW(FINDMSGSTRINGW)) {
        return Wnd::WindowProc(message, wParam, lParam);
    }
    const auto* record = reinterpret_cast<const FINDREPLACEW*>(lParam);
    // The mask keeps the four lowest flags: FR_DOWN 1, FR_WHOLEWORD 2, FR_MATCHCASE 4 and
    // FR_FINDNEXT 8. Match case with find next gives "12".
    const std::string flags = std::to_string(record->Flags & 0xF);
    reports.push_back(std::u16string(record->lpstrFindWhat) + u" " +
                      std::u16string(flags.begin(), flags.end()) +
                      ((record->Flags & FR_DIALOGTERM) != 0 ? u" closing" : u""));
    return 0;
}

std::u16string ItemText(HWND dialog, int id) {
    return WindowText(GetDlgItem(dialog, id));
}

void Click(HWND dialog, int id) {
    // BM_CLICK is sent, not posted, so the button has handled it when this returns.
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Must be made inside a running test, whose suite and name go into the folder's name. Two fixtures
// in one test would share a folder.
FixtureFolder::FixtureFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs of the suite in other build folders out of each other's way.
    root_ = ::testing::TempDir() + "dialogs-" + std::to_string(getpid()) + "-" +
            test->test_suite_name() + "-" + test->name();
    // Clears what an earlier run that ended early may have left under the same name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

FixtureFolder::~FixtureFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

void FixtureFolder::AddFile(const std::string& name) const {
    // A stream creates no folders, so the folder part of `name` must exist already.
    std::ofstream(root_ + "/" + name) << "fixture\n";
}

void FixtureFolder::AddFolder(const std::string& name) const {
    std::filesystem::create_directories(root_ + "/" + name);
}

std::u16string FixtureFolder::Path(const std::string& name) const {
    const std::string path = name.empty() ? root_ : root_ + "/" + name;
    // Widens byte by byte, which is right for ASCII paths only.
    return std::u16string(path.begin(), path.end());
}

}  // namespace platform::dialogtest
