// SessionHostLink: the interpreter's partner in one session: everything the interpreter
// asks of its session (ITermSessionServices: replies to the host, the options, the log
// and printing hooks, titles and palette, the host command services, termcap, the key
// maps). What it asks of the session's window goes to the session's current host
// directly (the session's EmulationHost), so an interpreter keeps working when its
// session moves to another window.
//
// It keeps the interpreter's copy of the session's options (reloaded whenever the
// configuration changes) and the session's termcap database.
//
// Everything runs on the session's window thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/termcap.h"
#include "terminal/session/session_core.h"

class SessionConfig;
class SessionKeymaps;
class SessionLogging;
class SessionPrinting;
class SessionSend;
class SessionTransfers;
class SessionWindowServices;

class SessionHostLink final : public ITermSessionServices {
public:
    // The session's roles the interpreter's requests go to.
    struct Roles {
        SessionSend& send;
        SessionKeymaps& keymaps;
        SessionLogging& log;
        SessionPrinting& printing;
        SessionWindowServices& window;
        SessionTransfers& transfers;
    };

    SessionHostLink(ISessionCore& session, const Roles& roles) : session_(session), roles_(roles) {}
    SessionHostLink(const SessionHostLink&) = delete;
    SessionHostLink& operator=(const SessionHostLink&) = delete;

    // Loads the termcap definitions of the program's folder.
    void LoadTermcap();
    // Copies the options the interpreter reads from the configuration and the global
    // options.
    void ReloadOptions(const SessionConfig& config);
    const EmulationOptions& GetOptions() const { return options_; }

    // --- ITermSessionServices
    bool IsInputPaused() override;
    void SendBytes(const char* bytes, std::size_t length) override;
    IEncodingTransformer& GetEncodingTransformer() override;
    void GetEmulationOptions(EmulationOptions& options) override { options = options_; }
    std::string GetEmulationText(EmulationTextOption option) override;
    void PrintCursorLine(platform::BYTE terminator) override;
    bool IsLoggingText() override;
    void LogScreenLine() override;
    void ContinueLogLine() override;
    void StartPrinting() override;
    void StopPrinting() override;
    // The host's title: neither decorated nor locked.
    void SetTitle(std::u16string_view title) override;
    std::u16string GetWindowTitle() override;
    bool SetPaletteColor(int index, platform::DWORD color) override;
    void ResetPalette() override;
    void SetCursorBlink(bool on) override;
    void SetCursorStyle(int style) override;
    void PassHostCommand(std::string_view command) override;
    std::u16string GetDownloadFolder() override;
    HostReceiveFile& GetHostReceiveFile() override;
    void StartPacedSend(std::unique_ptr<YTextFile> file) override;
    Termcap* GetTermcap() override { return termcap_.get(); }
    bool IsValidTermcap(std::string_view name) override;
    void SetKeymap(std::unique_ptr<Keymap> keymap) override;
    bool IsTracing() override;
    void Trace(std::string_view text) override;
    TermScreen& GetScreen() override;
    IKeymap& GetRuntimeKeymap() override;
    std::string ExpandSendString(std::string_view text) override;

private:
    ISessionCore& session_;
    const Roles roles_;
    EmulationOptions options_;
    std::unique_ptr<Termcap> termcap_;
};
