// Test helpers for code that asks the user and writes files, shared by the tests of the
// script recorder, the session's window services and the session log:
//   - ScriptedPrompts answers message boxes and common dialogs from a list (IDCANCEL once
//     the list is used up) and records each as "box: TEXT" or "dialog: TITLE [INITIAL]";
//   - ScratchFolder is a temporary folder of its own, removed with everything in it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/framework/framework_messages.h"
#include "platform/framework/modal_responder.h"

class ScriptedPrompts {
public:
    struct Answer {
        int button;
        std::u16string reply;  // a common dialog's result
    };
    explicit ScriptedPrompts(std::deque<Answer> answers = {}) : answers_(std::move(answers)) {
        previous_ = platform::SetModalResponder(
            [this](const platform::ModalPrompt& prompt) { return Respond(prompt); });
    }
    ~ScriptedPrompts() { platform::SetModalResponder(previous_); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    std::vector<std::u16string> shown;

private:
    std::optional<int> Respond(const platform::ModalPrompt& prompt) {
        if (prompt.kind == platform::ModalPrompt::Kind::CommonDialog) {
            shown.push_back(u"dialog: " + prompt.caption + u" [" + prompt.text + u"]");
        } else {
            shown.push_back(u"box: " + prompt.text);
        }
        if (answers_.empty()) {
            return platform::IDCANCEL;
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        if (prompt.reply != nullptr) {
            *prompt.reply = answer.reply;
        }
        return answer.button;
    }

    std::deque<Answer> answers_;
    platform::ModalResponder previous_;
};

class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        folder_ =
            std::filesystem::temp_directory_path() /
            ("ondrel_scratch_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of a file in the folder, as UTF-16.
    std::u16string PathOf(const std::string& name) const {
        const std::string path = (folder_ / name).string();
        return std::u16string(path.begin(), path.end());
    }
    // The whole content of a file in the folder (empty when it cannot be read).
    std::string Read(const std::string& name) const { return ReadWholeFile(folder_ / name); }

    static std::string ReadWholeFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

private:
    std::filesystem::path folder_;
};
