// The dialogs of the script cases: logged and answered the same way every time.
#include "platform/scripting/testing/case_dialogs.h"

#include <string>
#include <vector>

#include "platform/text.h"

namespace scripting_testing {
namespace {

// Stands in for the user when a script opens a dialog. Constructing the object installs it as the
// thread's dialogs and keeps the previous ones, which the destructor puts back, so nested
// instances must end in reverse order. Each dialog is first recorded in the host and then answered
// from its arguments alone.
std::string Utf8(const std::u16string& text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

const char* Ownership(platform::HWND owner) {
    return owner != nullptr ? "owned" : "unowned";
}

// The buttons of each set (the low four bits of a box's type), in their order.
const std::vector<int>& ButtonsOf(platform::UINT type) {
    static const std::vector<int> sets[] = {
        {1}, {1, 2}, {3, 4, 5}, {6, 7, 2}, {6, 7}, {4, 2},
    };
    const platform::UINT set = type & 0x0F;
    // A set number past the table, such as 6, falls back to the first set.
    return sets[set < std::size(sets) ? set : 0];
}

}  // namespace

CaseDialogs::CaseDialogs(TestHost& host)
    : host_(host), previous_(platform::SetThreadScriptDialogs(this)) {}

CaseDialogs::~CaseDialogs() {
    platform::SetThreadScriptDialogs(previous_);
}

int CaseDialogs::MessageBox(platform::HWND owner, const std::u16string& text,
                            const std::u16string& title, platform::UINT type) {
    host_.Record("MsgBox " + Utf8(title) + " [" + std::to_string(type) + "] " + Ownership(owner) +
                 ": " + Utf8(text));
    const std::vector<int>& buttons = ButtonsOf(type);
    // Bits 8 to 11 hold the default button's index from 0: type 0x104 gives set 4, {6, 7}, and
    // index 1, so 7 is returned. An index past the set presses its first button.
    const std::size_t chosen = (type & 0xF00) >> 8;
    return buttons[chosen < buttons.size() ? chosen : 0];
}

std::optional<std::u16string> CaseDialogs::InputBox(platform::HWND owner,
                                                    const std::u16string& prompt,
                                                    const std::u16string& title,
                                                    const std::u16string& answer) {
    host_.Record("InputBox " + Utf8(title) + " " + Ownership(owner) + ": " + Utf8(prompt) + " [" +
                 Utf8(answer) + "]");
    // An exact, case-sensitive match; an empty default is answered with "!" alone.
    if (answer == u"cancel") {
        return std::nullopt;
    }
    return answer + u"!";
}

}  // namespace scripting_testing
