// Answers what the frame's dialogs open while a test runs: each modal dialog is handed to
// the test's action for its template (which acts on the live dialog and gives the button
// to press, or nothing to leave it open to the injected input), every message box is
// written down and answered with OK, and common dialogs are left to the installed
// standard dialogs.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/modal_responder.h"
#include "platform/window/window_types.h"

class DialogResponder {
public:
    using Act = std::function<std::optional<int>(platform::HWND dialog, int attempt)>;

    DialogResponder();
    ~DialogResponder();
    DialogResponder(const DialogResponder&) = delete;
    DialogResponder& operator=(const DialogResponder&) = delete;

    // The action for dialogs of a template; 0 stands for any template without its own.
    std::map<platform::UINT, Act> dialogs;
    // The message boxes shown, as "caption: text".
    std::vector<std::string> boxes;
    // The captions of the dialogs shown, in order.
    std::vector<std::string> captions;
};

std::string FrameText(const std::u16string& text);
// The text of a dialog's item.
std::string ItemText(platform::HWND dialog, int id);
// Sets an item's text as typing would (EN_CHANGE included for edit boxes).
void SetItemText(platform::HWND dialog, int id, const std::u16string& text);
// Clicks a button of the dialog (BM_CLICK).
void ClickItem(platform::HWND dialog, int id);
bool IsItemChecked(platform::HWND dialog, int id);
