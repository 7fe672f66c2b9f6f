// SessionEmulationLink: what the interpreter asks of its session that no other role of the
// session owns: the interpreter's copy of the session's options (reloaded whenever the
// configuration changes) and its texts, the encoding transformer, the session's termcap
// database and trace, and the host command channel's requests (commands for the
// connection, the receive file, the paced send of a file). Every other request goes to
// the role that owns it (the session hands the interpreter each of them in
// TermSessionServices), and what the interpreter asks of the session's window goes to the
// session's current host (its EmulationHost), so an interpreter keeps working when its
// session moves to another window.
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
class SessionLogging;
class SessionSend;

class SessionEmulationLink final : public ISessionSettings,
                                   public ITermcapServices,
                                   public IHostCommandServices {
public:
    // The host command channel's receive file is the log's receive capture; its paced
    // sends go out through the send road.
    SessionEmulationLink(ISessionCore& session, SessionLogging& log, SessionSend& send)
        : session_(session), log_(log), send_(send) {}
    SessionEmulationLink(const SessionEmulationLink&) = delete;
    SessionEmulationLink& operator=(const SessionEmulationLink&) = delete;

    // Loads the termcap definitions of the program's folder.
    void LoadTermcap();
    // Copies the options the interpreter reads from the configuration and the global
    // options.
    void ReloadOptions(const SessionConfig& config);
    const EmulationOptions& GetOptions() const { return options_; }

    // --- ISessionSettings
    IEncodingTransformer& GetEncodingTransformer() override;
    void GetEmulationOptions(EmulationOptions& options) override { options = options_; }
    std::string GetEmulationText(EmulationTextOption option) override;

    // --- ITermcapServices
    Termcap* GetTermcap() override { return termcap_.get(); }
    bool IsValidTermcap(std::string_view name) override;
    bool IsTracing() override;
    void Trace(std::string_view text) override;

    // --- IHostCommandServices
    void PassHostCommand(std::string_view command) override;
    HostReceiveFile& GetHostReceiveFile() override;
    void StartPacedSend(std::unique_ptr<YTextFile> file) override;

private:
    ISessionCore& session_;
    SessionLogging& log_;
    SessionSend& send_;
    EmulationOptions options_;
    std::unique_ptr<Termcap> termcap_;
};
