// Test doubles of the interpreter's neighbours: a session that owns a screen and a
// receive buffer, records replies and the print and log calls, and offers settable
// options; a document, an application, a sound hook and a sleeper that record their calls.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/term_screen.h"
#include "terminal/emulation/testing/fake_encodings.h"

struct FakeSessionSettings {
    int rows = 24;
    int columns = 80;
    int scrollback = 0;
    bool colorArrays = true;
    TestEncoding encoding = TestEncoding::Ansi;
};

// Records every key change as "key <index> code <code>" or "key <index> value <bytes>".
class RecordingKeymap : public IKeymap {
public:
    void SetKeyCode(int keyIndex, int functionCode) override;
    void SetKeyValue(int keyIndex, std::string_view text) override;
    std::vector<std::string> changes;
};

class FakeSession : public ITermSessionServices {
public:
    explicit FakeSession(const FakeSessionSettings& settings = {});

    // Appends bytes to the receive buffer (as the connection would).
    void Feed(std::string_view bytes);
    // The bytes received and not yet consumed.
    std::string Unconsumed() const;
    // Replaces the encoding transformer.
    void SetTransformer(std::unique_ptr<IEncodingTransformer> transformer) {
        transformer_ = std::move(transformer);
    }

    TermScreen& GetScreen() override { return screen_; }
    std::span<const platform::BYTE> GetReceivedBytes() override;
    void ConsumeReceivedBytes(std::size_t count) override;
    bool IsInputPaused() override { return inputPaused; }
    void SendBytes(const char* bytes, std::size_t length) override;
    void SendString(std::string_view text) override;
    IKeymap& GetRuntimeKeymap() override { return keymap; }
    IEncodingTransformer& GetEncodingTransformer() override { return *transformer_; }
    void GetEmulationOptions(EmulationOptions& out) override { out = options; }
    std::string GetEmulationText(EmulationTextOption option) override;
    void PrintCursorLine(platform::BYTE terminator) override;
    bool IsLoggingText() override { return loggingText; }
    void LogScreenLine() override;
    void ContinueLogLine() override;

    // Settable options.
    EmulationOptions options;
    std::string emulation = "VT100";
    std::string defaultScs = "B";
    std::string displayTabString = "    ";
    std::string answerback;
    std::string titleBar;
    bool inputPaused = false;
    bool autoPrint = false;
    bool loggingText = false;
    RecordingKeymap keymap;

    // Recorded: every reply in order, and one line per auto-printed line (while autoPrint
    // is on) or log call ("print 0a", "log <row text>", "continue").
    std::string replies;
    std::vector<std::string> events;
    // GetReceivedBytes calls: each is one lock of a real session.
    int receiveBatches = 0;

private:
    TermScreen screen_;
    std::unique_ptr<IEncodingTransformer> transformer_;
    std::string buffer_;
    std::size_t consumed_ = 0;
};

class FakeDocument : public IEmulationDocument {
public:
    bool IsClosing() override { return closing; }
    void SwitchColumns(int columns) override { columnSwitches.push_back(columns); }

    bool closing = false;
    std::vector<int> columnSwitches;
};

class FakeApplication : public IEmulationApplication {
public:
    void DispatchOneNotification() override;

    int dispatches = 0;
    // Called from the dispatch (to test nested runs); may be empty.
    std::function<void()> onDispatch;
};

class RecordingSound : public ISoundHook {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

class RecordingSleeper : public ISleeper {
public:
    void Sleep(platform::DWORD milliseconds) override { sleeps.push_back(milliseconds); }
    std::vector<platform::DWORD> sleeps;
};
