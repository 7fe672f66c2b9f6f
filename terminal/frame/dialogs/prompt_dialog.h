// PromptDialog (template 191): the text prompt that scripts show: a prompt, an answer box
// with a default answer (a password box when asked) and OK and Cancel.
//
// The caption is the given title, else the application's name. The label is measured for
// the prompt in its own font, one line per line feed (a line being the font's height and
// external leading high) and as wide as the widest line; when it is too small the dialog
// grows by what is missing (its position stays), the label takes the needed size, the
// answer box moves down and widens, and OK and Cancel move down and right by half the
// missing width.
#pragma once

#include <string>

#include "platform/framework/dialog.h"

class PromptDialog : public platform::Dialog {
public:
    static constexpr platform::UINT kTemplateId = 191;

    PromptDialog(std::u16string prompt, std::u16string title, std::u16string defaultAnswer,
                 bool password, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The answer box's text after OK.
    const std::u16string& GetText() const { return answer_; }

private:
    // Grows the label, and the dialog around it, to fit the prompt.
    void FitPrompt();

    std::u16string prompt_;
    std::u16string title_;
    std::u16string answer_;
    bool password_;
};
