// TerminalConfig: the terminal settings of one session (emulation, screen size and
// scrollback, fonts and colours, cursor, key map, keyboard modes, bells, bars, answerback,
// window position) as one configuration value of the session, and the small checks that
// belong to them.
//
// The 80 options are the rows of terminal_options.h, read and written by their keys:
// terminal.Get(opt::Emulation), terminal.Set(opt::Rows, 30). Their table order is the order
// in which they are saved, looked up by index and compared by ApplyDelta. Loading fixes
// what older or damaged files hold: unknown emulations become "VT100", the screen size and
// the scrollback are brought within the limits below and the global maximums, and several
// defaults follow other options (see the constructor). A value replaced at load counts as
// modified, so the next save writes the corrected value; loading itself never writes.
//
// Besides the options the object holds fields that are never stored: the accelerators
// flag, the user font map read from the "User Font Map" file (shared by copies), the
// current modes of the terminal that shows the session, and the rows and columns as
// loaded. Used by one thread at a time, like every configuration object.
#pragma once

#include <memory>

#include "linkdesk/config/option_record.h"
#include "linkdesk/config/profile_keymap.h"
#include "linkdesk/config/terminal_options.h"
#include "linkdesk/config/user_font_map.h"

class TerminalConfig : public ScopedOptionRecord<TerminalScope> {
public:
    // A tri-state with the global option in place of "use the global setting".
    bool GetResolved(OptionKey<TerminalScope, OptionKind::TriState> key) const;
    static constexpr int kOptionCount = 80;

    // The screen sizes that a session may load. The screen needs at least one row and one
    // column; no screen is taller than the widest line the program allows (the ceiling of
    // the global "Max Columns"), which also bounds the lines allocated up front.
    static constexpr int kMinRows = 1;
    static constexpr int kMaxRows = 1024;
    static constexpr int kMinCols = 1;
    static constexpr int kMaxCols = 1024;
    // The screen keeps one line slot per scrollback line from the start: a ceiling far
    // above the global default maximum (128000) keeps a damaged global maximum from asking
    // for gigabytes.
    static constexpr int kMaxScrollback = 1000000;

    // The modes of the terminal that shows the session (0 or 1 each), copied from and back
    // to it around the session options dialog.
    struct CurrentModes {
        int keypadMode = 0;  // 0 numeric, 1 application
        int lineWrap = 0;
        int cursorKeyMode = 0;
        int newlineMode = 0;
    };

    // Builds every option and loads it from the key (an absent value takes its default
    // and is marked modified, so that the next save writes it); a null key gives all
    // defaults. Then applies the load rules, and reads the user font map when "User Font
    // Map" names a file (a file that cannot be opened is reported).
    explicit TerminalConfig(YProfileKey* key);
    // Every option and field; a copy shares the user font map of its source.
    TerminalConfig(const TerminalConfig& other);
    TerminalConfig& operator=(const TerminalConfig& other);
    ~TerminalConfig() override;

    // --- The configuration value over the option table ------------------------------------
    // The record's Save, IsModified, Checkpoint, Rollback, ApplyDelta (from another
    // TerminalConfig; the accelerators flag and the other fields are left alone) and Lookup
    // by index, over the 80 options in table order.
    using OptionRecord::Lookup;
    // The options, and with them the current modes and the size as loaded, which a session
    // options dialog edits too: Cancel returns all of them.
    void Checkpoint() override;
    void Rollback() override;
    // The option whose stored name equals `name` without regard to case; null when none.
    virtual YProfileData* Lookup(const char16_t* name) { return FindOption(name); }
    YProfileData* GetOption(const char16_t* name) { return Lookup(name); }

    // Takes a new screen size. When "Rows" and "Cols" still hold the values as loaded (or
    // as last set here), those follow the new size; then both options take it.
    void SetRowsCols(int newRows, int newCols);
    int GetOriginalRows() const { return originalRows_; }
    int GetOriginalCols() const { return originalCols_; }

    // The user font map, or null when the session has none.
    std::shared_ptr<const UserFontMap> GetUserFontMap() const { return userFontMapTable_; }
    CurrentModes& GetCurrentModes() { return currentModes_; }
    const CurrentModes& GetCurrentModes() const { return currentModes_; }

    // An xterm-style position: "-10" is 10 counted from the far (right or bottom) edge,
    // "10" 10 from the near edge. False for a '-' anywhere but first, for text that is not
    // a whole decimal number, and for a number outside the 32-bit range.
    static bool ParseXtermPosition(const char16_t* text, int& value, bool& fromFar);
    // True when the name is exactly (case-sensitive) one of the global "Selected Termcap
    // Entries".
    static bool IsValidTermcap(const char16_t* name);
    // False for faces that draw their own line-drawing glyphs where Unicode ones would go:
    // a face name beginning with "vt100", and exactly "Terminal".
    static bool IsUnicodeLineDrawValid(const platform::LOGFONTW& font);
    // Reads a user font map file: for each non-empty line (at most 256), after its leading
    // white space, a hexadecimal number for the next entry; a line without one leaves its
    // entry 0. A file that cannot be opened is reported (0xE1090006, for the user) and
    // gives null.
    static std::shared_ptr<const UserFontMap> LoadUserFontMap(const YUnicodeString& path);

    // Not stored: set by the terminal program once it has built the window's accelerator
    // table for the session; off in a new object.
    bool AcceleratorsBuilt() const { return acceleratorsBuilt_; }
    void SetAcceleratorsBuilt(bool built) { acceleratorsBuilt_ = built; }

private:
    void ApplyEmulationRules(YProfileKey* key);
    void ApplyScreenRules(YProfileKey* key);
    void ApplyFontRules(YProfileKey* key);
    void ApplyKeyboardRules(YProfileKey* key);

    std::shared_ptr<const UserFontMap> userFontMapTable_;
    CurrentModes currentModes_;
    int originalRows_ = 0;
    int originalCols_ = 0;
    // What Checkpoint took of the fields above.
    CurrentModes checkpointModes_;
    int checkpointRows_ = 0;
    int checkpointCols_ = 0;
    bool checkpointed_ = false;
    bool acceleratorsBuilt_ = false;
};
