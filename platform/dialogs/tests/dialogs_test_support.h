// What the dialogs' tests share: the library's dialogs installed, a responder that leaves
// every prompt to the user and then acts on the live dialog as a person would, and a
// fixture folder of files.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::dialogtest {

// While it lives: the library's dialogs are installed, and the responder leaves message
// boxes and common dialogs to them. Each time a live dialog is offered (after it opened,
// and again while it stays open) `act` runs on it: it may click and type, and returns the
// id of a button to press or nothing to let the dialog's loop run the input it queued.
// Once a live dialog was offered, message boxes (those the dialog opens) are answered from
// `boxAnswers`, in order (IDOK when none is left), and kept in `boxes`; one driver shows
// one dialog.
class DialogDriver {
public:
    using Act = std::function<std::optional<int>(HWND dialog, int attempt)>;
    explicit DialogDriver(Act act, std::deque<int> boxAnswers = {});
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    std::vector<std::u16string> boxes;

private:
    Act act_;
    std::deque<int> boxAnswers_;
    bool dialogSeen_ = false;
};

// Presses and releases a key on the calling thread's focus window.
void PressKey(int virtualKey);
// Runs what the calling thread's queue holds now as a message loop would (dialog keys
// included).
void PumpMessages();
// Waits for messages and runs them the same way until `done` holds or `limit` passes;
// returns `done()`.
bool PumpMessagesUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
// The texts of a list box's items.
std::vector<std::u16string> ListBoxItems(HWND list);
// The texts of a combo box's items.
std::vector<std::u16string> ComboBoxItems(HWND box);
// The text of a dialog's item.
std::u16string ItemText(HWND dialog, int id);
// Clicks a button of the dialog.
void Click(HWND dialog, int id);

// A window that keeps what the find dialog reports, one line each: the text, the flags
// FR_DOWN to FR_FINDNEXT as a number, and "closing" with FR_DIALOGTERM.
class FindReportsWindow : public Wnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<std::u16string> reports;
};

// A folder of its own under the test's temporary folder, removed with its contents.
class FixtureFolder {
public:
    FixtureFolder();
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    // Makes a file (with a line of text) or a folder, given relative to the fixture.
    void AddFile(const std::string& name) const;
    void AddFolder(const std::string& name) const;
    std::u16string Path(const std::string& name = {}) const;

private:
    std::string root_;
};

}  // namespace platform::dialogtest
