// The script's own dialogs, over the platform's message box and the session's prompt.
#include "terminal/scripting/script_thread_dialogs.h"

#include <memory>

#include "platform/framework/message_box.h"
#include "terminal/scripting/script_thread.h"

// The script engine's message box and prompt take different routes. MessageBox runs on the calling
// thread and returns once the user has closed the box, while InputBox sends the session a request
// through ScriptThread::Call and blocks until the answer comes.
int ScriptThreadDialogs::MessageBox(platform::HWND owner, const std::u16string& text,
                                    const std::u16string& title, platform::UINT type) {
    return platform::MessageBoxW(owner, text.c_str(), title.c_str(), type);
}

std::optional<std::u16string> ScriptThreadDialogs::InputBox(platform::HWND,
                                                            const std::u16string& prompt,
                                                            const std::u16string& title,
                                                            const std::u16string& answer) {
    auto request = std::make_unique<DlgPromptRequest>();
    request->prompt = prompt;
    request->title = title;
    request->defaultText = answer;
    std::unique_ptr<ScriptReply> reply;
    // A refused or interrupted request gives no text, which is kept apart from a reply whose text
    // is empty.
    if (thread_.Call(kRequestPrompt, std::move(request), reply) != platform::S_OK ||
        reply == nullptr) {
        return std::nullopt;
    }
    return reply->text;
}
