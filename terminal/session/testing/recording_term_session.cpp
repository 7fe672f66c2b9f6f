/*
 * Turns the notifications and sends a connection makes into text lines in one list, while plain
 * queries are answered from fields and leave no line. One mutex guards the list, the settable
 * answers and the state the callbacks change, so a test can read them while other threads call in.
 * Record and SendAnswer lock that mutex themselves and it is not recursive, so a method that also
 * touches a field does so in a lock scope of its own, before or after those calls.
 */
#include "terminal/session/testing/recording_term_session.h"

#include <algorithm>

#include "foundation/interfaces.h"
#include "foundation/utf8.h"
#include "terminal/session/connection/term_stream.h"

namespace {

// A null report and a code of 0 both add nothing, so a plain end stays exactly "closed 0"; code 5
// gives "closed 0 report 5".
std::string RecordingReportSuffix(IReportMessageParams* report) {
    if (report == nullptr || report->GetCode() == 0) {
        return std::string();
    }
    return " report " + std::to_string(report->GetCode());
}

}  // namespace

void RecordingTermSession::AttachStream(TermStream* stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    stream_ = stream;
}

void RecordingTermSession::SetReceiveRoom(int room) {
    std::lock_guard<std::mutex> lock(mutex_);
    fixedRoom_ = room;
}

void RecordingTermSession::SetTransferRunning(bool running) {
    std::lock_guard<std::mutex> lock(mutex_);
    transferRunning_ = running;
}

void RecordingTermSession::SetSize(int rows, int columns) {
    std::lock_guard<std::mutex> lock(mutex_);
    rows_ = rows;
    columns_ = columns;
}

void RecordingTermSession::SetTerminalType(std::string_view type) {
    std::lock_guard<std::mutex> lock(mutex_);
    terminalType_ = type;
}

void RecordingTermSession::SetReadyToSendAnswer(bool answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    readyAnswer_ = answer;
}

void RecordingTermSession::SetSendAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    sendAnswer_ = answer;
}

// The copy is made under the lock, so the caller can walk it while other threads go on recording.
std::vector<std::string> RecordingTermSession::GetCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int RecordingTermSession::CountCalls(std::string_view prefix) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const std::string& call : calls_) {
        // substr clamps to the line's length, so a line shorter than the prefix simply compares
        // unequal. An empty prefix counts every line, and "state 2" would also count "state 20".
        if (std::string_view{call}.substr(0, prefix.size()) == prefix) {
            ++count;
        }
    }
    return count;
}

int RecordingTermSession::GetLastState() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastState_;
}

// Only the lines go; the last state, the flags and the set answers stay as they were.
void RecordingTermSession::ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void RecordingTermSession::Record(std::string line) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(line));
}

// A set answer is capped at what was offered: with 3 set, a send of 5 answers 3 and a send of 2
// answers 2. Zero acts as a session that takes nothing.
int RecordingTermSession::SendAnswer(int count) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sendAnswer_ < 0 ? count : std::min(sendAnswer_, count);
}

void RecordingTermSession::GetSessionConfig(ISessionConfig** config) {
    *config = nullptr;
}

bool RecordingTermSession::GetConnectConfig(ConnectConfig** config) {
    *config = nullptr;
    return false;
}

YString& RecordingTermSession::GetTerminalType(YString& type) {
    std::lock_guard<std::mutex> lock(mutex_);
    type = YString(terminalType_.c_str(), static_cast<int>(terminalType_.size()));
    return type;
}

int RecordingTermSession::GetRows() {
    std::lock_guard<std::mutex> lock(mutex_);
    return rows_;
}

int RecordingTermSession::GetColumns() {
    std::lock_guard<std::mutex> lock(mutex_);
    return columns_;
}

void RecordingTermSession::SetWindowIcon(int index) {
    Record("icon " + std::to_string(index));
}

void RecordingTermSession::FlushOutput() {
    Record("flush");
}

bool RecordingTermSession::IsHoldScreen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return holdScreen_;
}

void RecordingTermSession::SetLocalFlowControl(bool on) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        localFlow_ = on;
    }
    Record(on ? "local-flow 1" : "local-flow 0");
}

// Follows SetFlowHold, not SetHoldScreen: the two flags are independent.
bool RecordingTermSession::IsInputPaused() {
    std::lock_guard<std::mutex> lock(mutex_);
    return flowHold_;
}

void RecordingTermSession::BeginBusy() {
    Record("busy");
}

void RecordingTermSession::EndBusy() {
    Record("idle");
}

// Leaves the attached stream and the last state alone, so IsConnected keeps its answer.
void RecordingTermSession::Disconnect() {
    Record("disconnect");
}

bool RecordingTermSession::OnReadyToSend() {
    Record("ready");
    std::lock_guard<std::mutex> lock(mutex_);
    return readyAnswer_;
}

void RecordingTermSession::OnConnectionStateChanged(int state, const YUnicodeString& text,
                                                    IReportMessageParams* report) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored before the line is recorded, so whoever finds the line gets this state or a later
        // one from GetLastState.
        lastState_ = state;
    }
    std::string line = "state " + std::to_string(state);
    if (!text.IsEmpty()) {
        const YString utf8 = UnicodeToUtf8(text, text.GetLength());
        // The length is that of the UTF-8 bytes, which can exceed the text's own length. State 2
        // with text "ok" and report code 5 becomes "state 2 ok report 5".
        line += " " + std::string(utf8, static_cast<std::size_t>(utf8.GetLength()));
    }
    Record(line + RecordingReportSuffix(report));
}

void RecordingTermSession::OpenChannelTab(int a, int b) {
    Record("channel " + std::to_string(a) + " " + std::to_string(b));
}

void RecordingTermSession::OnConnectionClosed(IReportMessageParams* report, int reason) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastState_ = kTermStateNotConnected;
    }
    Record("closed " + std::to_string(reason) + RecordingReportSuffix(report));
}

// Tells whether a stream is attached, whatever state was last reported; it stays true after
// OnConnectionClosed until AttachStream(nullptr).
bool RecordingTermSession::IsConnected() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stream_ != nullptr;
}

int RecordingTermSession::SendBytes(const char* bytes, int count) {
    // The explicit length keeps zero bytes in the line; count must not be negative, as the cast
    // would make it huge. All bytes offered are recorded, even when the answer is smaller.
    Record("send " + std::string(bytes, static_cast<std::size_t>(count)));
    return SendAnswer(count);
}

int RecordingTermSession::SendText(const char16_t* text, int count) {
    const YString utf8 = UnicodeToUtf8(text, count);
    Record("text " + std::string(utf8, static_cast<std::size_t>(utf8.GetLength())));
    // Answers in UTF-16 units, as count is given, not in the UTF-8 bytes recorded.
    return SendAnswer(count);
}

int RecordingTermSession::SendBytesDirect(const char* bytes, int count) {
    Record("direct " + std::string(bytes, static_cast<std::size_t>(count)));
    return SendAnswer(count);
}

int RecordingTermSession::GetReceiveRoom() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fixedRoom_ >= 0) {
        return fixedRoom_;
    }
    if (stream_ == nullptr) {
        return 0;
    }
    // Runs with the mutex held, so once AttachStream(nullptr) returns no query is still using the
    // old stream. The buffer's rule must not call back into this session, which would deadlock.
    return stream_->GetBuffer().GetReceiveRoom(transferRunning_);
}

void RecordingTermSession::SetHoldScreen(bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        holdScreen_ = hold;
    }
    Record(hold ? "hold-screen 1" : "hold-screen 0");
}

bool RecordingTermSession::IsLocalFlowControl() {
    std::lock_guard<std::mutex> lock(mutex_);
    return localFlow_;
}

// Records a line even when the value does not change, so repeated calls can be counted.
void RecordingTermSession::SetFlowHold(bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        flowHold_ = hold;
    }
    Record(hold ? "flow-hold 1" : "flow-hold 0");
}
