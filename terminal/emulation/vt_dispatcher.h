// VtDispatcher: carries out the complete sequences of the VT/ANSI family of tables (VT100,
// VT102, VT220, VT52, ANSI, SCO ANSI, Linux, Xterm): the controls, the escape and CSI
// sequences, modes, renditions, character sets, and the reports and printer commands. It
// sets the interpreter state, edits the screen, and reaches the reply path, the side
// channels and the shared operations through the emulator core.
#pragma once

#include <string>
#include <string_view>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/emulator_core.h"
#include "terminal/emulation/emulator_state.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/sequence_parser.h"
#include "terminal/emulation/sgr_colors.h"

class VtDispatcher {
public:
    using Step = IEmulatorCore::Step;
    using Charset = EmulatorState::Charset;

    // app may be null (local screens, tests).
    VtDispatcher(IEmulatorCore& core, EmulatorState& state, SequenceParser& parser,
                 TermScreen& screen, const TermSessionServices& session, const EmulationHost& host)
        : core_(core),
          state_(state),
          parser_(parser),
          params_(parser.Parameters()),
          screen_(screen),
          session_(session),
          host_(host) {}

    // Carries out an action other than printing (b is the byte that completed it, the
    // parameters and arguments are the parser's). Actions of other grammars are ignored.
    Step Dispatch(int action, int b);

    // CUP and HVP: the cursor to a row and a column, 1-based with 0 counting as 1, the row
    // counted from the scrolling region's top in origin mode.
    void CursorPosition(int row, int column) {
        screen_.MoveCursorTo(std::max(row, 1) - 1, std::max(column, 1) - 1, state_.originMode);
    }

    // The set a default-character-set name designates into G0.
    static Charset DefaultCharset(std::string_view defaultScs);
    // Whether SGR 0 resets the colours too.
    bool SgrZeroResetsColors() const;

private:
    // --- Controls and escapes (vt_dispatcher.cpp) ---------------------------------------------

    Step ExecuteEscape(int action, int b);
    void EscapeSpace(std::string_view arguments);
    void Vt52Address(std::string_view arguments);
    void SaveCursor();
    void RestoreCursor();

    // --- CSI actions (vt_dispatcher_csi.cpp) ----------------------------------------------

    void ExecuteCsi(int action, int b);
    void CsiQuote(std::string_view arguments);
    void ScrollRegionSet();

    // --- SGR (vt_dispatcher_sgr.cpp) ------------------------------------------------------

    void SelectGraphicRendition();
    // The attributes of a parameter (by its index); its colours are ApplySgrColor's
    // (sgr_colors.h).
    void ApplyRendition(int index);
    void ScoSelectGraphicRendition();
    void SetColors(const SgrColors& colors);

    // --- Modes (vt_dispatcher_modes.cpp) --------------------------------------------------

    void SetModes(bool set);
    void SetDecModes(bool set);
    void SetDecMode(int mode, bool set);
    // The state of a mode as DECRPM gives it: 1 set, 2 reset, 0 not known.
    int DecModeState(int mode) const;
    int AnsiModeState(int mode) const;
    void ExecuteHash(int action, int b);

    // --- Character sets (vt_dispatcher_charsets.cpp) --------------------------------------

    static Charset CharsetForFinal(int final);
    void Designate(int final);

    // --- Replies and pass-through printing (vt_dispatcher_replies.cpp) --------------------

    void ReplyDeviceAttributes(int action, bool escZ);
    void ReplySecondaryDeviceAttributes();
    void ReplyStatusReport(int action);
    void ReplyTerminalParameters();
    // DECRQM: DECRPM with the first parameter's mode (a DEC private mode or an ANSI mode)
    // and its state: 1 set, 2 reset, 0 for a mode this emulator does not have.
    void ReplyModeReport(bool decPrivate);
    static bool IsSecondaryAttributesRequest(std::string_view arguments);
    void MediaCopy(int action);
    // The cursor position that reports give, 1-based (row relative to the scrolling
    // region in origin mode).
    int ReportRow() const;
    int ReportColumn() const;

    IEmulatorCore& core_;
    EmulatorState& state_;
    SequenceParser& parser_;
    // The parameters of the sequence being dispatched (the parser's).
    const SequenceParameters& params_;
    TermScreen& screen_;
    const TermSessionServices& session_;
    const EmulationHost& host_;
};
