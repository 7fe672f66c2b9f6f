// The recording host of a session's tests.
#include "terminal/session/testing/recording_session_host.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/text.h"

namespace {

std::string HostText(std::u16string_view text) {
    return platform::FromUtf16(std::u16string(text), platform::CP_UTF8);
}

// Pads to eight upper-case digits, so code 5 is recorded as "00000005" and lines of different
// codes stay equally long.
std::string HostHex(platform::DWORD code) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", code);
    return text;
}

// An empty list holds no code, so a host whose code lists were left unset refuses key and menu
// functions.
bool HostHas(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

void RecordingSessionHost::SwitchColumns(int columns) {
    Note("columns " + std::to_string(columns));
}

// Unlike the page printer, this adds no line to calls: a test sees the request only by the new
// entry in printJobs. Without the flag nothing is recorded at all.
std::shared_ptr<IPrinterStream> RecordingSessionHost::CreatePassThroughPrinter() {
    if (!passThroughPrinter) {
        return nullptr;
    }
    printJobs.push_back(std::make_shared<RecordedPrintJob>());
    // The stream shares the job with printJobs, so what was printed can still be examined after
    // the stream is released.
    return std::make_shared<RecordingPrinterStream>(printJobs.back(),
                                                    RecordingPrinterStream::CsiEndSequences());
}

void RecordingSessionHost::SetFrameTitle(std::u16string_view caption) {
    Note("frame title " + HostText(caption));
}

std::intptr_t RecordingSessionHost::ShellOpen(std::u16string_view target) {
    Note("open " + HostText(target));
    return 42;
}

void RecordingSessionHost::RunScript(std::u16string_view path) {
    Note("run " + HostText(path));
}

bool RecordingSessionHost::OpenUrlInBrowser(std::u16string_view url) {
    Note("url " + HostText(url));
    return true;
}

platform::DWORD RecordingSessionHost::LaunchProgram(const std::vector<std::u16string>& arguments) {
    std::string line = "launch-program";
    for (const std::u16string& argument : arguments) {
        // Arguments are joined by single spaces without quoting, so {"a b"} and {"a", "b"} leave
        // the same line. An empty vector leaves just "launch-program".
        line += " " + HostText(argument);
    }
    Note(line);
    return 0;
}

int RecordingSessionHost::SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                                        int paperSource) {
    Note("printer " + HostText(name) + " " + std::to_string(orientation) + " " +
         std::to_string(paperSize) + " " + std::to_string(paperSource));
    return printerAnswer;
}

void RecordingSessionHost::OnSessionStateChanged(int state, const std::u16string& text,
                                                 const IReportMessageParams& report) {
    // The state goes to states as a number and to calls as text, in the same order. An empty text
    // leaves two spaces before the word code, as in "state 4  code 00000000".
    states.push_back(state);
    Note("state " + std::to_string(state) + " " + HostText(text) + " code " +
         HostHex(report.GetCode()));
}

void RecordingSessionHost::OpenChannelTab(int a, int b) {
    Note("channel " + std::to_string(a) + " " + std::to_string(b));
}

std::shared_ptr<IPrinterStream> RecordingSessionHost::CreatePagePrinter() {
    Note("page printer");
    printJobs.push_back(std::make_shared<RecordedPrintJob>());
    return std::make_shared<RecordingPrinterStream>(printJobs.back(),
                                                    RecordingPrinterStream::CsiEndSequences());
}

bool RecordingSessionHost::HandleKeyFunction(int code) {
    // A refused code leaves no line, so a recorded "document N" means that the code was taken.
    if (!HostHas(documentCodes, code)) {
        return false;
    }
    Note("document " + std::to_string(code));
    return true;
}

// The last parameter is not recorded: messages that differ only in it leave equal lines.
void RecordingSessionHost::SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM) {
    Note("frame " + std::to_string(message) + " " + std::to_string(wParam));
}

void RecordingSessionHost::SetStatusBarText(const std::u16string& text) {
    Note("status " + HostText(text));
}

bool RecordingSessionHost::ScrollView(int code) {
    // Noted before the answer is decided, so refused codes are recorded too, unlike those of the
    // key and menu functions.
    Note("scroll " + std::to_string(code));
    return code == 12 || HostHas(scrollCodes, code);
}

void RecordingSessionHost::TrackContextMenu(int x, int y) {
    Note("context-menu " + std::to_string(x) + " " + std::to_string(y));
}

bool RecordingSessionHost::LaunchCommand(std::u16string_view command) {
    Note("launch " + HostText(command));
    return true;
}

bool RecordingSessionHost::PostMenuFunction(int code) {
    if (!HostHas(menuCodes, code)) {
        return false;
    }
    Note("menu " + std::to_string(code));
    return true;
}

void RecordingSessionHost::Paste(std::u16string_view linePrefix) {
    // The line comes before the hook runs, so whatever the hook causes to be recorded follows it.
    Note("paste " + HostText(linePrefix));
    if (onPaste) {
        onPaste(linePrefix);
    }
}

void RecordingSessionHost::RunModalLoop(const std::function<bool()>& whileTrue) {
    Note("modal loop");
    // The round limit is tested first: after 100 rounds the condition is not asked again, and the
    // call returns even if it still holds. A condition that is false at the start gives no round,
    // only the recorded line.
    for (int round = 0; round < 100 && whileTrue(); ++round) {
        if (onModalRound) {
            onModalRound();
        }
    }
}

std::u16string RecordingSessionHost::AskSaveFile(const std::u16string& title, const std::u16string&,
                                                 const std::u16string&) {
    Note("save " + HostText(title));
    return saveFileAnswer;
}

void RecordingSessionHost::ShowMessage(const std::u16string& text) {
    Note("message " + HostText(text));
}

void RecordingSessionHost::ReportToUser(const IReportMessageParams& report) {
    Note("report " + HostHex(report.GetCode()));
}

int RecordingSessionHost::Count(const std::string& prefix) const {
    return static_cast<int>(Matching(prefix).size());
}

// Returns copies in the order recorded, which stay valid as calls grows. The comparison is plain
// text: "launch" also finds "launch-program" lines, while "launch " with its space does not. An
// empty prefix matches every line.
std::vector<std::string> RecordingSessionHost::Matching(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : calls) {
        if (line.starts_with(prefix)) {
            lines.push_back(line);
        }
    }
    return lines;
}
