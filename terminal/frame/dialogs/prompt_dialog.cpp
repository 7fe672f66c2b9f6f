// The scripts' prompt: its caption, its measured label and its answer.
#include "terminal/frame/dialogs/prompt_dialog.h"

#include <algorithm>
#include <vector>

#include "foundation_ui/window_text_measure.h"
#include "platform/controls/edit.h"
#include "platform/framework/app_state.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Shows a prompt in a dialog that grows to fit its text and keeps the user's answer. The texts are
// stored at construction and reach the controls in OnInitDialog, once the window exists. On the
// way the prompt is split into lines and measured, and the dialog and its controls are enlarged or
// moved by what the label lacks. OnOK then replaces the default answer with the text typed.
std::vector<std::u16string> PromptLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u'\n', start);
        // After the last line break `end` is npos, and substr cuts the oversized length at the end
        // of the text. "a\r\nb" gives "a" and "b", and an empty text gives one empty line, so the
        // height is never counted as zero lines.
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        if (end == std::u16string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// A child's rectangle in its dialog's client coordinates.
RECT ChildRect(HWND dialog, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// MoveWindow places a child in its parent's client coordinates, so the rectangle is converted
// first and then shifted and enlarged.
void MoveChild(HWND dialog, HWND child, LONG dx, LONG dy, LONG growWidth, LONG growHeight) {
    const RECT rect = ChildRect(dialog, child);
    MoveWindow(child, rect.left + dx, rect.top + dy, rect.right - rect.left + growWidth,
               rect.bottom - rect.top + growHeight, TRUE);
}

}  // namespace

PromptDialog::PromptDialog(std::u16string prompt, std::u16string title,
                           std::u16string defaultAnswer, bool password, Wnd* parent)
    : Dialog(kTemplateId, parent),
      prompt_(std::move(prompt)),
      title_(std::move(title)),
      answer_(std::move(defaultAnswer)),
      password_(password) {
    RegisterTerminalFrameResources();
}

bool PromptDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    // A script that gives no title gets the application's name as the caption.
    SetWindowTextW(hwnd_, (title_.empty() ? AfxGetAppName() : title_).c_str());
    FitPrompt();
    SetWindowTextW(GetDlgItem(IDC_PROMPT_TEXT), prompt_.c_str());
    const HWND answer = GetDlgItem(IDC_PROMPT_ANSWER);
    SetWindowTextW(answer, answer_.c_str());
    if (password_) {
        SetWindowLongPtrW(answer, GWL_STYLE, GetWindowLongPtrW(answer, GWL_STYLE) | ES_PASSWORD);
        // The mask character is set by message as well, because the edit control already exists
        // when its style is changed.
        SendMessageW(answer, EM_SETPASSWORDCHAR, u'*', 0);
    }
    return true;
}

void PromptDialog::FitPrompt() {
    const HWND label = GetDlgItem(IDC_PROMPT_TEXT);
    const std::vector<std::u16string> lines = PromptLines(prompt_);
    long neededWidth = 0;
    long neededHeight = 0;
    {
        const WindowTextMeasure measure(label);
        for (const std::u16string& line : lines) {
            neededWidth = std::max(neededWidth, measure.Width(line));
        }
        neededHeight = measure.LineHeight() * static_cast<long>(lines.size());
    }
    const RECT labelRect = ChildRect(hwnd_, label);
    // Only missing space counts, so a short prompt never shrinks the dialog. A label 200 wide with
    // a line of 260 lacks 60.
    const LONG missingWidth = std::max<LONG>(0, neededWidth - (labelRect.right - labelRect.left));
    const LONG missingHeight = std::max<LONG>(0, neededHeight - (labelRect.bottom - labelRect.top));
    if (missingWidth == 0 && missingHeight == 0) {
        return;
    }
    RECT window{};
    GetWindowRect(hwnd_, &window);
    // The window grows by exactly what the label lacks and its top left corner stays, so the
    // margins around the controls are kept.
    MoveWindow(hwnd_, window.left, window.top, window.right - window.left + missingWidth,
               window.bottom - window.top + missingHeight, TRUE);
    MoveChild(hwnd_, label, 0, 0, missingWidth, missingHeight);
    // The answer box moves down below the taller label and widens with it, but keeps its height.
    MoveChild(hwnd_, GetDlgItem(IDC_PROMPT_ANSWER), 0, missingHeight, missingWidth, 0);
    for (const UINT button : {UINT{IDOK}, UINT{IDCANCEL}}) {
        // Half the added width keeps the buttons centred as a pair: with 60 more, each moves 30 to
        // the right.
        MoveChild(hwnd_, GetDlgItem(button), missingWidth / 2, missingHeight, 0, 0);
    }
}

void PromptDialog::OnOK() {
    // The text is read before EndDialog, while the edit control still exists.
    answer_ = WindowText(GetDlgItem(IDC_PROMPT_ANSWER));
    EndDialog(IDOK);
}
