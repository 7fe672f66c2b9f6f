// A responder for the tests of sibling programs and plug-in loading: it records every
// message box and dialog the code shows and answers each with the next scripted answer
// (IDOK when none is left). Installed for the life of the object. A test may also look at
// each prompt while it is shown (a dialog's window exists only then).
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/framework_messages.h"
#include "platform/framework/modal_responder.h"

class PromptRecorder {
public:
    PromptRecorder() {
        previous_ = platform::SetModalResponder([this](const platform::ModalPrompt& prompt) {
            std::lock_guard guard(lock_);
            prompts_.push_back(prompt);
            if (inspect_) {
                inspect_(prompt);
            }
            if (answers_.empty()) {
                return std::optional<int>(platform::IDOK);
            }
            const int answer = answers_.front();
            answers_.pop_front();
            return std::optional<int>(answer);
        });
    }
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;
    ~PromptRecorder() { platform::SetModalResponder(std::move(previous_)); }

    void Answer(int id) {
        std::lock_guard guard(lock_);
        answers_.push_back(id);
    }
    void Inspect(std::function<void(const platform::ModalPrompt&)> inspect) {
        std::lock_guard guard(lock_);
        inspect_ = std::move(inspect);
    }
    std::vector<platform::ModalPrompt> Prompts() {
        std::lock_guard guard(lock_);
        return prompts_;
    }

private:
    std::mutex lock_;
    std::deque<int> answers_;
    std::vector<platform::ModalPrompt> prompts_;
    std::function<void(const platform::ModalPrompt&)> inspect_;
    platform::ModalResponder previous_;
};
