// SessionHostLink: the interpreter's partner in one session: everything the interpreter
// asks of its session (ITermSessionServices: replies to the host, the options, the log
// and printing hooks, titles and palette, the host command services, termcap, the key
// maps) and of the session's window (IEmulationDocument, IEmulationApplication). The
// window's calls go to the session's current host, so an interpreter keeps working when
// its session moves to another window.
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

class SessionConfig;
class TermSession;

class SessionHostLink final : public ITermSessionServices,
                              public IEmulationDocument,
                              public IEmulationApplication {
public:
    explicit SessionHostLink(TermSession& session) : session_(session) {}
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

    // --- IEmulationDocument and IEmulationApplication: the session's current host
    bool IsClosing() override;
    void SwitchColumns(int columns) override;
    void PrintScreen() override;
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter() override;
    std::u16string ExpandTitleBar(std::u16string_view title) override;
    void OnTitleChanged() override;
    bool IsActiveSession() override;
    void SetFrameTitle(std::u16string_view caption) override;
    std::intptr_t ShellOpen(std::u16string_view target) override;
    void RunScript(std::u16string_view path) override;
    void DispatchOneNotification() override;
    bool HasDefaultPrinter() override;
    bool OpenUrlInBrowser(std::u16string_view url) override;
    platform::DWORD LaunchProgram(const std::vector<std::u16string>& arguments) override;
    int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                      int paperSource) override;
    std::string GetVersionText() override;

private:
    TermSession& session_;
    EmulationOptions options_;
    std::unique_ptr<Termcap> termcap_;
};
