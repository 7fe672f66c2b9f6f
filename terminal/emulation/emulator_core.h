// IEmulatorCore: the options, side channels and shared operations that the dispatchers of
// the grammars (VT/ANSI, Wyse, termcap) use besides the screen and the interpreter state.
//
// A dispatcher takes one complete sequence from the parser and carries it out: it moves
// the cursor and edits cells through the session's screen directly, sets the modes, the
// rendition, the character sets and the tab stops in EmulatorState, and reaches the reply
// path, the side channels and the print path's operations through this core. TermEmulator
// is the one core; the calls come once per sequence, never per printed byte.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/host_command_channel.h"
#include "terminal/emulation/operating_system_commands.h"
#include "terminal/emulation/pass_through_printer.h"
#include "terminal/emulation/user_defined_keys.h"

class IEmulatorCore {
public:
    // How a step ended.
    enum class Step {
        Done,        // the step's bytes are consumed
        Incomplete,  // the step needs bytes that have not arrived: the run ends, nothing
                     // of the step is consumed
    };

    virtual ~IEmulatorCore() = default;

    // --- Options and side channels -------------------------------------------------------

    virtual const EmulationOptions& Options() const = 0;
    virtual PassThroughPrinter& Printer() = 0;
    virtual HostCommandChannel& HostCommands() = 0;
    virtual OperatingSystemCommands& OperatingSystemCommandChannel() = 0;
    virtual UserDefinedKeys& UserKeys() = 0;

    // --- Shared operations ----------------------------------------------------------------

    // Writes the screen's pending run of characters.
    virtual void FlushPending() = 0;
    // Prints one character at the cursor; false when the encoding left it incomplete.
    virtual bool PrintChar(int b, int rendition, bool insert, bool offer) = 0;
    // REP: the last character printed, `count` more times (nothing when none was).
    virtual void RepeatLastCharacter(int count) = 0;
    // A line feed (the terminator is the byte that caused it: logged, printed, newline
    // mode).
    virtual Step LineFeed(platform::BYTE terminator) = 0;
    virtual void Bell() = 0;
    virtual void HorizontalTab() = 0;
    // The next tab stop right of the cursor, or the column count when none comes before it.
    virtual int NextTabStop() const = 0;
    // The last tab stop left of the cursor, or column 0 when none comes after it.
    virtual int PreviousTabStop() const = 0;
    virtual void FormFeed() = 0;
    // Full reset: modes, state, strings, tab stops, introducers, colours.
    virtual void Reset() = 0;
    // The mode reset of RIS and DECSTR.
    virtual void ResetModes() = 0;
    // Chooses the tables of an emulation by its name.
    virtual void SelectEmulation(std::string_view name) = 0;
    // Closes the string channels: device control string, operating-system command, host
    // command.
    virtual void CloseStrings() = 0;
    // Modes 0 and 1 erase part of the screen; every other mode the whole screen.
    virtual void EraseInDisplay(int mode, bool full, bool homeOnFull) = 0;
    // The cursor to the last tab stop left of it.
    virtual void CursorBackTab() = 0;
    virtual void SwitchColumns(int columns) = 0;
    // Sends bytes to the host (the one reply path).
    virtual void SendReply(const std::string& reply) = 0;
    virtual void SendAnswerback() = 0;
    virtual void PrintScreen() = 0;
    // The printer controller on, and the screen printed, after the pending run.
    virtual void StartPrinterController() = 0;

protected:
    IEmulatorCore() = default;
    IEmulatorCore(const IEmulatorCore&) = default;
    IEmulatorCore& operator=(const IEmulatorCore&) = default;
};
