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

#include "linkdesk/keymap/keymap.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/host_receive_file.h"
#include "terminal/emulation/receive_source.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/testing/fake_encodings.h"
#include "terminal/emulation/testing/recording_printer_stream.h"

class TermEmulator;

struct FakeSessionSettings {
    int rows = 24;
    int columns = 80;
    int scrollback = 0;
    bool colorArrays = true;
    TestEncoding encoding = TestEncoding::Ansi;
};

// Records every key change as "key <index> code <code>" or "key <index> value <bytes>"
// (each character of the text as the byte of its value); reads nothing back.
class RecordingKeymap : public IKeymap {
public:
    int GetKeyCode(int) const override { return 0; }
    std::u16string GetKeyValue(int) const override { return {}; }
    void SetKeyCode(int keyIndex, int functionCode) override;
    void SetKeyValue(int keyIndex, std::u16string_view text) override;
    std::vector<std::string> changes;
};

// Plays every part of a session the interpreter reaches (Services() hands them over); its
// received bytes are its own receive source: RunReceived(session) runs them.
class FakeSession : public IHostLink,
                    public IReceivePause,
                    public ISessionSettings,
                    public ISessionLog,
                    public ISessionPrinting,
                    public ISessionTitles,
                    public ICursorLook,
                    public IHostCommandServices,
                    public IDownloadFolder,
                    public ITermcapServices,
                    public IEmulationKeymaps,
                    public ISendStringExpander,
                    public IReceiveSource {
public:
    explicit FakeSession(const FakeSessionSettings& settings = {});

    // Appends bytes to the receive buffer (as the connection would).
    void Feed(std::string_view bytes);
    // Receives bytes where they lie, as a receive buffer filled in place: the interpreter
    // reads them without a copy. The caller keeps them until they are consumed (a later
    // Feed copies what is left).
    void HoldReceived(std::string_view bytes);
    // The bytes received and not yet consumed.
    std::string Unconsumed() const;
    // Replaces the encoding transformer.
    void SetTransformer(std::unique_ptr<IEncodingTransformer> transformer) {
        transformer_ = std::move(transformer);
    }

    // Every part an interpreter reaches is this session.
    TermSessionServices Services() {
        return {GetScreen(), *this, *this, *this, *this, *this, *this,
                *this,       *this, *this, *this, *this, *this};
    }

    // Its own screen unless a derived session shows another.
    virtual TermScreen& GetScreen() { return screen_; }
    std::span<const platform::BYTE> Read() override;
    void Consume(std::size_t count) override;
    bool IsInputPaused() override { return inputPaused; }
    // Every reply comes here: `replies` holds them all, as exact bytes.
    void SendReply(const char* bytes, std::size_t length) override;
    // The answerback is sent as it is configured.
    std::string ExpandSendString(std::string_view text) override;
    IKeymap& GetRuntimeKeymap() override { return keymap; }
    IEncodingTransformer& GetEncodingTransformer() override { return *transformer_; }
    void GetEmulationOptions(EmulationOptions& out) override { out = options; }
    std::string GetEmulationText(EmulationTextOption option) override;
    void PrintCursorLine(platform::BYTE terminator) override;
    bool IsLoggingText() const override { return loggingText; }
    void LogScreenLine() override;
    void ContinueLogLine() override;
    // Pass-through printing: auto print on and off, recorded as "autoprint on" / "off".
    void StartPrinting() override;
    void StopPrinting() override;
    // Wyse screen features.
    void SetBlink(bool on) override { cursorBlink = on; }
    void SetStyle(int style) override { cursorStyle = style; }
    // Termcap emulations: the database is `termcap` (may be null), the valid names are
    // `selectedTermcapEntries`; the entry's key map lands in `termcapKeymap`; trace lines
    // are appended to `trace` while `tracing` is on.
    Termcap* GetTermcap() override { return termcap; }
    bool IsValidTermcap(std::string_view name) override;
    void SetEmulationKeymap(std::unique_ptr<Keymap> map) override;
    bool IsTracing() override { return tracing; }
    void Trace(std::string_view text) override { trace.append(text); }
    // Titles and palette, recorded in `calls` as "title TEXT", "palette INDEX BBGGRR"
    // (refused outside 0-255) and "reset palette".
    void SetHostTitle(std::u16string_view title) override;
    std::u16string GetWindowTitle() override { return windowTitle; }
    bool SetPaletteColor(int index, platform::DWORD color) override;
    void ResetPalette() override;
    // Host command channel: recorded in `calls` as "pass COMMAND" and
    // "paced send LINE|LINE|...".
    void PassHostCommand(std::string_view command) override;
    std::u16string GetDownloadFolder() override { return downloadFolder; }
    HostReceiveFile& GetHostReceiveFile() override { return receiveFile; }
    void StartPacedSend(std::unique_ptr<YTextFile> file) override;
    // The session's receive pump: runs the interpreter and, while the receive file is
    // open, hands it the received bytes instead, until nothing more can be done.
    void Pump(TermEmulator& emulator);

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
    bool cursorBlink = false;
    int cursorStyle = -1;
    Termcap* termcap = nullptr;
    std::vector<std::string> selectedTermcapEntries;
    std::unique_ptr<Keymap> termcapKeymap;
    bool tracing = false;
    std::string trace;
    std::u16string windowTitle;
    std::u16string downloadFolder;
    HostReceiveFile receiveFile;
    // Titles, palette and host command calls, one line each.
    std::vector<std::string> calls;

    // Recorded: every reply in order, and one line per auto-printed line (while autoPrint
    // is on) or log call ("print 0a", "log <row text>", "continue").
    std::string replies;
    std::vector<std::string> events;
    // Read calls: each is one look at a real session's receive buffer.
    int receiveBatches = 0;

private:
    TermScreen screen_;
    std::unique_ptr<IEncodingTransformer> transformer_;
    std::string buffer_;
    std::size_t consumed_ = 0;
    // Bytes received in place (HoldReceived), before the buffer's.
    std::string_view held_;
};

class FakeDocument : public IEmulationDocument {
public:
    bool IsClosing() override { return closing; }
    void SwitchColumns(int columns) override { columnSwitches.push_back(columns); }
    void PrintScreen() override { ++screenPrints; }
    // Records each job in printJobs; the stream ends its passages at printerEndSequences.
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter() override;

    bool closing = false;
    std::vector<int> columnSwitches;
    int screenPrints = 0;
    bool hasPrinter = true;
    std::vector<std::string> printerEndSequences = RecordingPrinterStream::CsiEndSequences();
    std::vector<std::shared_ptr<RecordedPrintJob>> printJobs;

    // Titles: the template expands by putting the title in place of "%x" or "%X" in
    // `titleBar`; recorded in `calls` as "title changed" and "frame CAPTION".
    std::u16string ExpandTitleBar(std::u16string_view title) override;
    void OnTitleChanged() override { calls.emplace_back("title changed"); }
    bool IsActiveSession() override { return activeSession; }
    void SetFrameTitle(std::u16string_view caption) override;
    // Host command channel: "open TARGET" (answers shellResult) and "script PATH".
    std::intptr_t ShellOpen(std::u16string_view target) override;
    void RunScript(std::u16string_view path) override;

    std::u16string titleBar = u"%x";
    bool activeSession = true;
    std::intptr_t shellResult = 42;
    std::vector<std::string> calls;
};

class FakeApplication : public IEmulationApplication {
public:
    void DispatchOneNotification() override;
    bool HasDefaultPrinter() override { return hasDefaultPrinter; }

    // Host command channel, recorded in `calls` as "url URL", "launch ARG|ARG|...",
    // "printer NAME ORIENTATION SIZE SOURCE"; the results are settable.
    bool OpenUrlInBrowser(std::u16string_view url) override;
    platform::DWORD LaunchProgram(const std::vector<std::u16string>& arguments) override;
    int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                      int paperSource) override;
    std::string GetVersionText() override { return versionText; }

    int dispatches = 0;
    bool hasDefaultPrinter = true;
    bool urlResult = true;
    platform::DWORD launchResult = 0;
    int printerResult = 1;
    std::string versionText = "6.0.1.42";
    std::vector<std::string> calls;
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
