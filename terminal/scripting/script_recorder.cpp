// The script recorder.
#include "terminal/scripting/script_recorder.h"

#include "foundation/path_variables.h"
#include "foundation/report.h"
#include "foundation/text_file.h"
#include "foundation_ui/file_dialog.h"
#include "platform/errors.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"

namespace {

// Turns a live session into a VBScript that replays it. Sent text gathers until a carriage return;
// Flush then stores the last unfinished line received as a wait, followed by the sent text, and
// opens the recording of received text until the user sends again. BuildScript renders the stored
// items in order between the fixed head and tail, and saving writes the result to a file.
constexpr std::u16string_view kRecorderScriptHead =
    u"#$language = \"VBScript\"\r\n#$interface = \"1.0\"\r\n\r\n"
    u"ondrel.Screen.Synchronous = True\r\n\r\n"
    u"' This automatically generated script may need to be\r\n"
    u"' edited in order to work correctly.\r\n\r\nSub Main\r\n";
constexpr std::u16string_view kRecorderScriptTail = u"End Sub\r\n";
constexpr std::u16string_view kRecorderWaitLine = u"\tondrel.Screen.WaitForString ";
constexpr std::u16string_view kRecorderSendLine = u"\tondrel.Screen.Send ";

// The quote is left out because it would end the literal, and codes above 122 go out as numbers:
// "{" becomes chr(123).
bool RecorderIsQuotable(char16_t c) {
    return c >= 32 && c <= 122 && c != u'"';
}

void RecorderAppendAscii(std::u16string& out, const std::string& text) {
    for (char c : text) {
        out += static_cast<char16_t>(c);
    }
}

}  // namespace

// "ls\rpwd" stores "ls\r" as an item and leaves "pwd" pending.
void ScriptRecorder::RecordSentText(std::u16string_view text) {
    while (true) {
        // Keeps the echo of typed keys out of the next wait.
        recordReceived_ = false;
        const auto cr = text.find(u'\r');
        if (cr == std::u16string_view::npos) {
            pendingSent_ += text;
            return;
        }
        pendingSent_ += text.substr(0, cr + 1);
        Flush();
        text.remove_prefix(cr + 1);
        // Returning here leaves recordReceived_ set by Flush, so the reply is recorded; another
        // round would clear it.
        if (text.empty()) {
            return;
        }
    }
}

void ScriptRecorder::RecordReceivedText(std::u16string_view text) {
    if (!recordReceived_) {
        return;
    }
    pendingReceived_ += text;
    // Searching the joined text finds a line end split over two calls. "a\r\n$ " shrinks to "$ ".
    const auto cr = pendingReceived_.rfind(u'\r');
    if (cr != std::u16string::npos && cr + 1 < pendingReceived_.size() &&
        pendingReceived_[cr + 1] == u'\n') {
        pendingReceived_.erase(0, cr + 2);
    }
}

bool ScriptRecorder::HasRecording() const {
    return !items_.empty() || !pendingSent_.empty();
}

// Even an empty text would add an item, so Flush checks first. The view points into text, which is
// therefore cleared last.
void ScriptRecorder::AddItems(Item::Kind kind, std::u16string& text) {
    std::u16string_view rest(text);
    while (rest.size() > kMaxItemText) {
        items_.push_back(Item{kind, std::u16string(rest.substr(0, kMaxItemText))});
        rest.remove_prefix(kMaxItemText);
    }
    items_.push_back(Item{kind, std::u16string(rest)});
    text.clear();
}

// With nothing sent, received text stays pending. The wait goes before the send so that the replay
// types only after the prompt appears.
void ScriptRecorder::Flush() {
    if (pendingSent_.empty()) {
        return;
    }
    if (!pendingReceived_.empty()) {
        AddItems(Item::kWaitForString, pendingReceived_);
    }
    AddItems(Item::kSend, pendingSent_);
    recordReceived_ = true;
}

// The text ab"\r becomes "ab" & chr(34) & chr(13).
std::u16string ScriptRecorder::QuoteString(std::u16string_view text) {
    std::u16string out;
    bool inRun = false;
    for (char16_t c : text) {
        if (RecorderIsQuotable(c)) {
            if (!inRun) {
                if (!out.empty()) {
                    out += u"& ";
                }
                out += u'"';
                inRun = true;
            }
            out += c;
            continue;
        }
        if (inRun) {
            out += u"\" ";
            inRun = false;
        }
        if (!out.empty()) {
            out += u"& ";
        }
        // chr takes only the codes of one byte; ChrW gives every other character.
        const unsigned code = static_cast<unsigned>(c);
        RecorderAppendAscii(out, (code > 255 ? "ChrW(" : "chr(") + std::to_string(code) + ") ");
    }
    if (inRun) {
        out += u'"';
    }
    if (!out.empty() && out.back() == u' ') {
        out.pop_back();
    }
    return out;
}

// Flushes first so that a line without its carriage return is included; the items stay, so
// recording can go on.
std::u16string ScriptRecorder::BuildScript() {
    Flush();
    std::u16string script(kRecorderScriptHead);
    for (const Item& item : items_) {
        script += item.kind == Item::kWaitForString ? kRecorderWaitLine : kRecorderSendLine;
        script += QuoteString(item.text);
        script += u"\r\n";
    }
    script += kRecorderScriptTail;
    return script;
}

bool ScriptRecorder::Save(const YUnicodeString& path) {
    const std::u16string script = BuildScript();
    YTextFile file;
    file.SetByteOrderMark(YTextFile::BomUtf8);
    if (!file.Open(path, platform::GENERIC_WRITE, platform::CREATE_ALWAYS)) {
        return false;
    }
    return file.Write(ToYUnicodeString(script));
}

bool ScriptRecorder::PromptAndSave() {
    YUnicodeString start;
    if (IsU3Environment() && GetU3DeviceDocumentPath(start)) {
        start += u"/";
    }
    YFileDialog dialog(false, u"RecordedScript.vbs", u"Save As", u"Save", u"", start,
                       platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT,
                       u"Script Files (*.vbs)|*.vbs|All Files (*.*)|*.*||", nullptr);
    // Cancelling gives false without a message.
    if (dialog.DoModal() != platform::IDOK) {
        return false;
    }
    const std::u16string& path = dialog.GetPathName();
    if (Save(ToYUnicodeString(path))) {
        return true;
    }
    // Read before the message is built, since later calls may overwrite it.
    const platform::DWORD error = platform::GetLastError();
    std::u16string message = u"Unable to save the script to ";
    message += path;
    message += u":\n";
    message += YReportMessageParams(error).GetText();
    platform::AfxMessageBox(message, platform::MB_OK | platform::MB_ICONERROR);
    return false;
}
