// OperatingSystemCommands: the host's operating-system commands (ESC ] number ; text,
// ended by BEL or ST): window titles (0, 1, 2, no number, or a single byte that is no
// digit), palette entries (4 ; index ; colour ...) and the palette reset (ESC ] R). Every
// other command is collected to its end and ignored.
//
// The text is collected byte by byte while the command is open; ESC and any other byte,
// CR and LF abandon it (a colour command still applies at ESC) and are then interpreted as
// usual; CAN and SUB cancel it; text beyond SequenceParser::kMaxStringLength drops it, so that an
// unterminated command cannot swallow the output.
#pragma once

#include <string>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/sequence_parser.h"

class OperatingSystemCommands {
public:
    // What became of a byte given to an open command.
    enum class Byte {
        Taken,            // the command took it
        Passed,           // interpret it as usual
        EscapeAndPassed,  // interpret the ESC the command held, then this byte
    };

    // The options are the interpreter's; document may be null.
    OperatingSystemCommands(ISessionTitles& titles, ISessionSettings& settings,
                            const EmulationOptions& options, const EmulationHost& host);

    // ESC ]: a command begins (its number first).
    void Open();
    // Forgets the command in progress.
    void Close();
    bool IsOpen() const { return state_ != kNone; }
    Byte TakeByte(int b);

private:
    // None, collecting a title, the command's number (up to its ';'), a colour command, a
    // command that is collected and ignored.
    static constexpr int kNone = 0;
    static constexpr int kTitle = 1;
    static constexpr int kNumber = 2;
    static constexpr int kColor = 3;
    static constexpr int kIgnored = 4;

    // Ends the command being collected; with apply, a title or colour command takes effect.
    void End(bool apply);
    void ApplyTitle(const std::string& text);
    void ApplyColorCommand(const std::string& text);

    ISessionTitles& titles_;
    ISessionSettings& settings_;
    const EmulationOptions& options_;
    const EmulationHost& host_;
    int state_ = kNone;
    // After ESC: the start of ST, or the end of the command.
    bool afterEscape_ = false;
    std::string text_;
};
