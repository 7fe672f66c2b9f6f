// RecordingTermSession: a stand-in for the session a connection calls back, for tests of
// connections and of code that drives them.
//
// Every call is recorded as one line of text (below), from whatever thread it comes;
// answers are settable. The receive room follows the buffer's rule on an attached
// connection's buffer unless a fixed answer is set.
//
// Recorded lines: "state <n> <text>" (with " report <code>" for a non-zero report),
// "closed <reason>" (with " report <code>"), "ready", "disconnect", "send <bytes>",
// "text <UTF-8 of the text>", "direct <bytes>", "flush", "icon <n>", "channel <a> <b>",
// "hold-screen <0|1>", "flow-hold <0|1>", "local-flow <0|1>", "busy", "idle".
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/counted_object.h"
#include "terminal/session/connection/term_session_interface.h"

class TermStream;

class RecordingTermSession : public YUnknown<ITermSession> {
public:
    RecordingTermSession() = default;

    // The connection whose buffer the room query reads (not held: the test keeps it
    // alive while attached); null detaches.
    void AttachStream(TermStream* stream);
    // A fixed answer to GetReceiveRoom (negative: the buffer's rule again).
    void SetReceiveRoom(int room);
    // The room rule's file-transfer case.
    void SetTransferRunning(bool running);
    void SetSize(int rows, int columns);
    void SetTerminalType(std::string_view type);
    // What OnReadyToSend answers (true unless set).
    void SetReadyToSendAnswer(bool answer);
    // What SendBytes, SendText and SendBytesDirect answer: -1 (the default) for all given.
    void SetSendAnswer(int answer);

    // Copies of the recorded lines, in order.
    std::vector<std::string> GetCalls() const;
    // How many recorded lines start with `prefix`.
    int CountCalls(std::string_view prefix) const;
    // The last state reported (1 until one is).
    int GetLastState() const;
    void ClearCalls();

    // ITermSession.
    void GetSessionConfig(ISessionConfig** config) override;
    bool GetConnectConfig(ConnectConfig** config) override;
    YString& GetTerminalType(YString& type) override;
    int GetRows() override;
    int GetColumns() override;
    void SetWindowIcon(int index) override;
    bool IsSftpTab() override { return false; }
    void FlushOutput() override;
    bool IsHoldScreen() override;
    void SetLocalFlowControl(bool on) override;
    bool IsInputPaused() override;
    void BeginBusy() override;
    void EndBusy() override;
    void Disconnect() override;
    bool OnReadyToSend() override;
    void OnConnectionStateChanged(int state, const YUnicodeString& text,
                                  IReportMessageParams* report) override;
    void OpenChannelTab(int a, int b) override;
    void OnConnectionClosed(IReportMessageParams* report, int reason) override;
    ISessionConfig* GetConfig() override { return nullptr; }
    bool IsConnected() override;
    int SendBytes(const char* bytes, int count) override;
    int SendText(const char16_t* text, int count) override;
    int SendBytesDirect(const char* bytes, int count) override;
    int GetReceiveRoom() override;
    void SetHoldScreen(bool hold) override;
    bool IsLocalFlowControl() override;
    void SetFlowHold(bool hold) override;

private:
    void Record(std::string line);
    int SendAnswer(int count) const;

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    TermStream* stream_ = nullptr;
    int fixedRoom_ = -1;
    bool transferRunning_ = false;
    int rows_ = 24;
    int columns_ = 80;
    std::string terminalType_ = "xterm";
    bool readyAnswer_ = true;
    int sendAnswer_ = -1;
    int lastState_ = kTermStateNotConnected;
    bool holdScreen_ = false;
    bool flowHold_ = false;
    bool localFlow_ = false;
};
