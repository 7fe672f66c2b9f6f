// TerminalConfig: the terminal settings of one session (emulation, screen size and
// scrollback, fonts and colours, cursor, key map, keyboard modes, bells, bars, answerback,
// window position) as one configuration value of the session, and the small checks that
// belong to them.
//
// The 80 options are public members; the terminal program reads them directly when it
// builds a session. Their table order is the catalogue order in which they are saved,
// looked up by index and compared by ApplyDelta. Loading fixes what older or damaged
// files hold: unknown emulations become "VT100", the screen size and the scrollback are
// brought within the limits below and the global maximums, and several defaults follow
// other options (see the constructor). A value replaced at load counts as modified, so
// the next save writes the corrected value; loading itself never writes.
//
// Besides the options the object holds fields that are never stored: the accelerators
// flag, the user font map read from the "User Font Map" file (shared by copies), the
// current modes of the terminal that shows the session, and the rows and columns as
// loaded. Used by one thread at a time, like every configuration object.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "linkdesk/config/profile_keymap.h"
#include "linkdesk/config/user_font_map.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/text_states.h"

class TerminalConfig : public YProfileData {
public:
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
    // Every option in table order (a failure does not stop the others); true when all saved.
    bool Save(YProfileKey* key, bool force) override;
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    // Each option takes the value of the other configuration's option at its place when
    // that one is modified; anything but a TerminalConfig is ignored. The accelerators
    // flag and the other fields are left alone.
    void ApplyDelta(const YProfileData* source) override;
    // The option at `index` in table order; null outside the table.
    YProfileData* Lookup(int index) override;
    // The option whose stored name equals `name` without regard to case; null when none.
    virtual YProfileData* Lookup(const char16_t* name);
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

    // --- The options, in table order -----------------------------------------------------
    YProfile<bool> ansiColor;                        // "ANSI Color"
    YProfile<bool> colorSchemeOverridesAnsiColor;    // "Color Scheme Overrides Ansi Color"
    YProfileString emulation;                        // "Emulation"
    YProfileString defaultScs;                       // "Default SCS"
    YProfile<int> keypadMode;                        // "Keypad Mode"
    YProfile<bool> lineWrap;                         // "Line Wrap"
    YProfile<bool> cursorKeyMode;                    // "Cursor Key Mode"
    YProfile<bool> newlineMode;                      // "Newline Mode"
    YProfile<bool> enable80132ColumnSwitching;       // "Enable 80-132 Column Switching"
    YProfile<bool> enableCursorKeyModeSwitching;     // "Enable Cursor Key Mode Switching"
    YProfile<bool> enableKeypadModeSwitching;        // "Enable Keypad Mode Switching"
    YProfile<bool> enableLineWrapModeSwitching;      // "Enable Line Wrap Mode Switching"
    YProfile<bool> waitForStringsIgnoresColor;       // "WaitForStrings Ignores Color"
    YProfile<bool> sgrZeroResetsAnsiColor;           // "SGR Zero Resets ANSI Color"
    YProfile<bool> scoLineWrap;                      // "SCO Line Wrap"
    YProfile<bool> displayTab;                       // "Display Tab"
    YProfileString displayTabString;                 // "Display Tab String"
    YProfileWindowPlacement windowPlacement;         // "Window Placement"
    YProfile<bool> isFullScreen;                     // "Is Full Screen"
    YProfile<int> rows;                              // "Rows"
    YProfile<int> cols;                              // "Cols"
    YProfile<int> scrollback;                        // "Scrollback"
    YProfile<int> resizeMode;                        // "Resize Mode"
    YProfile<bool> syncViewRows;                     // "Sync View Rows"
    YProfile<bool> syncViewCols;                     // "Sync View Cols"
    YProfile<YTriState> horizontalScrollbar;         // "Horizontal Scrollbar"
    YProfile<YTriState> verticalScrollbar;           // "Vertical Scrollbar"
    YProfileString colorScheme;                      // "Color Scheme"
    YProfileLogFont normalFont;                      // "Normal Font v2"
    YProfileLogFont narrowFont;                      // "Narrow Font v2"
    YProfile<bool> useNarrowFont;                    // "Use Narrow Font"
    YProfileString outputTransformerName;            // "Output Transformer Name"
    YProfile<bool> useUnicodeLineDrawing;            // "Use Unicode Line Drawing"
    YProfile<bool> blinkingCursor;                   // "Blinking Cursor"
    YProfile<int> cursorStyle;                       // "Cursor Style"
    YProfile<bool> useCursorColor;                   // "Use Cursor Color"
    YProfile<int> cursorColor;                       // "Cursor Color"
    YProfile<int> foreground;                        // "Foreground"
    YProfile<int> background;                        // "Background"
    YProfile<int> bold;                              // "Bold"
    YProfile<bool> mapDelete;                        // "Map Delete"
    YProfile<bool> mapBackspace;                     // "Map Backspace"
    YProfileString keymapName;                       // "Keymap Name"
    YProfileString keymapFilename;                   // "Keymap Filename"
    YProfile<bool> useAlternateKeyboard;             // "Use Alternate Keyboard"
    YProfile<bool> emacsMode;                        // "Emacs Mode"
    YProfile<bool> emacsMode8Bit;                    // "Emacs Mode 8 Bit"
    YProfile<bool> preserveAltGr;                    // "Preserve Alt-Gr"
    ProfileKeymap keymap;                            // "Keymap v2"
    YProfile<bool> jumpScroll;                       // "Jump Scroll"
    YProfile<bool> audioBell;                        // "Audio Bell"
    YProfile<bool> visualBell;                       // "Visual Bell"
    YProfile<bool> scrollToClear;                    // "Scroll To Clear"
    YProfile<bool> closeOnDisconnect;                // "Close On Disconnect"
    YProfile<bool> clearOnDisconnect;                // "Clear On Disconnect"
    YProfile<bool> scrollToBottomOnOutput;           // "Scroll To Bottom On Output"
    YProfile<bool> scrollToBottomOnKeypress;         // "Scroll To Bottom On Keypress"
    YProfile<bool> cuaCopyPaste;                     // "CUA Copy Paste"
    YProfile<bool> useTerminalType;                  // "Use Terminal Type"
    YProfileString terminalType;                     // "Terminal Type"
    YProfile<bool> useAnswerback;                    // "Use Answerback"
    YProfileString answerback;                       // "Answerback"
    YProfile<bool> usePosition;                      // "Use Position"
    YProfile<int> xPosition;                         // "X Position"
    YProfile<bool> xPositionRelativeLeft;            // "X Position Relative Left"
    YProfile<int> yPosition;                         // "Y Position"
    YProfile<bool> yPositionRelativeTop;             // "Y Position Relative Top"
    YProfile<bool> localEcho;                        // "Local Echo"
    YProfile<bool> strip8thBit;                      // "Strip 8th Bit"
    YProfile<bool> shiftForcesLocalMouseOperations;  // "Shift Forces Local Mouse Operations"
    YProfile<bool> ignoreWindowTitleChangeRequests;  // "Ignore Window Title Change Requests"
    YProfile<bool> copyTranslatesAnsiLineDrawing;    // "Copy Translates ANSI Line Drawing
                                                     //  Characters"
    YProfile<bool> translateIncomingCrToCrlf;        // "Translate Incoming CR To CRLF"
    YProfile<YTriState> showToolbar;                 // "Show Toolbar"
    YProfile<YTriState> showMenuBar;                 // "Show Menu Bar"
    YProfile<YTriState> showStatusBar;               // "Show Status Bar"
    YProfile<YTriState> showChatWindow;              // "Show Chat Window"
    YProfile<YTriState> userButtonBar;               // "User Button Bar"
    YProfileString userButtonBarName;                // "User Button Bar Name"
    YProfileString userFontMap;                      // "User Font Map"

    // Not stored: set by the terminal program once it has built the window's accelerator
    // table for the session; off in a new object.
    YProfile<bool> acceleratorsBuilt;

private:
    template <class Config>
    static auto Members(Config& config);
    void LoadOptions(YProfileKey* key);
    void LoadScreenSize(YProfileKey* key);
    void LoadFonts(YProfileKey* key);
    void LoadKeyboard(YProfileKey* key);

    std::shared_ptr<const UserFontMap> userFontMapTable_;
    CurrentModes currentModes_;
    int originalRows_ = 0;
    int originalCols_ = 0;
};
