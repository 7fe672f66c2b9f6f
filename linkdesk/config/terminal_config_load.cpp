// Loading a terminal configuration: every option with its default, in the order the load
// rules need (an option whose default follows others is loaded after them), then the
// corrections of older and damaged values.
#include <algorithm>
#include <limits>

#include "foundation/path_variables.h"
#include "linkdesk/config/emulation_lists.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/terminal_config.h"
#include "profile/profile_store.h"

namespace {

// Length 44, normal show command, minimised and maximised positions (-4, -4), no normal
// rectangle.
constexpr platform::WINDOWPLACEMENT kTermDefaultPlacement{44,       0,        1,
                                                          {-4, -4}, {-4, -4}, {0, 0, 0, 0}};

// The emulations kept as stored besides the selected termcap entries and an offered
// "Orbisk"; every other name loads as "VT100".
constexpr const char16_t* kTermKeptEmulations[] = {
    u"ANSI", u"Linux", u"SCOANSI", u"WYSE50", u"WYSE60", u"VT220", u"VT102", u"Xterm", u"VT100",
};

bool TermIsOrbiskOffered(const YUnicodeString& emulation) {
    return emulation == u"Orbisk" && EmulationListOffers(u"Orbisk");
}

bool TermIsKeptEmulation(const YUnicodeString& emulation) {
    for (const char16_t* kept : kTermKeptEmulations) {
        if (emulation == kept) {
            return true;
        }
    }
    return TermIsOrbiskOffered(emulation) || TerminalConfig::IsValidTermcap(emulation);
}

// The emulations whose colours are on unless the session says otherwise.
bool TermIsAnsiColorEmulation(const YUnicodeString& emulation) {
    return emulation == u"ANSI" || emulation == u"Linux" || emulation == u"SCOANSI" ||
           TermIsOrbiskOffered(emulation);
}

// Names the option and reads its stored value; false (the option unchanged) when the key
// holds none.
template <class Option>
bool TermLoadStored(Option& option, YProfileKey* key, const char16_t* name) {
    option.SetName(name);
    return option.Init(key);
}

// Brings a loaded number within [low, high]; a replaced value counts as modified.
void TermBound(YProfile<int>& option, int low, int high) {
    const int value = option.GetValue();
    if (value < low || value > high) {
        option = std::clamp(value, low, high);
    }
}

struct TermGlobalLimits {
    int maxColumns = 0;
    int maxScrollback = 0;
};

TermGlobalLimits TermReadGlobalLimits() {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    TermGlobalLimits limits;
    limits.maxColumns = config->GetNumber(u"Max Columns");
    limits.maxScrollback = config->GetNumber(u"Max Scrollback Buffer Size");
    return limits;
}

}  // namespace

TerminalConfig::TerminalConfig(YProfileKey* key) {
    LoadOptions(key);
    if (!userFontMap.GetValue().IsEmpty()) {
        userFontMapTable_ = LoadUserFontMap(ExpandPath(userFontMap.GetValue()));
    }
}

void TerminalConfig::LoadOptions(YProfileKey* key) {
    emulation.Init(key, u"Emulation", YUnicodeString(u"VT100"));
    if (emulation.GetValue() == u"SCO-ANSI") {
        emulation = YUnicodeString(u"SCOANSI");
    }
    if (!TermIsKeptEmulation(emulation.GetValue())) {
        emulation = YUnicodeString(u"VT100");
    }
    const bool ansi = emulation.GetValue() == u"ANSI";

    ansiColor.Init(key, u"ANSI Color", TermIsAnsiColorEmulation(emulation.GetValue()));
    colorSchemeOverridesAnsiColor.Init(key, u"Color Scheme Overrides Ansi Color", false);
    defaultScs.Init(key, u"Default SCS", YUnicodeString(u"B"));
    keypadMode.Init(key, u"Keypad Mode", 0);
    lineWrap.Init(key, u"Line Wrap", true);
    cursorKeyMode.Init(key, u"Cursor Key Mode", false);
    newlineMode.Init(key, u"Newline Mode", false);
    // Older versions stored the option under a name with '/'.
    platform::DWORD olderSwitching = 0;
    const bool switchingWasOff = key &&
                                 key->GetDword(u"Enable 80/132 Column Switching", olderSwitching) &&
                                 olderSwitching == 0;
    enable80132ColumnSwitching.Init(key, u"Enable 80-132 Column Switching", !switchingWasOff);
    enableCursorKeyModeSwitching.Init(key, u"Enable Cursor Key Mode Switching", true);
    enableKeypadModeSwitching.Init(key, u"Enable Keypad Mode Switching", true);
    enableLineWrapModeSwitching.Init(key, u"Enable Line Wrap Mode Switching", true);
    waitForStringsIgnoresColor.Init(key, u"WaitForStrings Ignores Color", false);
    sgrZeroResetsAnsiColor.Init(key, u"SGR Zero Resets ANSI Color", true);
    scoLineWrap.Init(key, u"SCO Line Wrap", false);
    displayTab.Init(key, u"Display Tab", false);
    displayTabString.Init(key, u"Display Tab String", YUnicodeString());
    windowPlacement.Init(key, u"Window Placement", kTermDefaultPlacement);
    isFullScreen.Init(key, u"Is Full Screen", false);
    LoadScreenSize(key);
    horizontalScrollbar.Init(key, u"Horizontal Scrollbar", YTriStateUseGlobal);
    verticalScrollbar.Init(key, u"Vertical Scrollbar", YTriStateUseGlobal);
    colorScheme.Init(key, u"Color Scheme", YUnicodeString(u"Monochrome"));
    LoadFonts(key);
    blinkingCursor.Init(key, u"Blinking Cursor", true);
    cursorStyle.Init(key, u"Cursor Style", 0);
    useCursorColor.Init(key, u"Use Cursor Color", false);
    cursorColor.Init(key, u"Cursor Color", 0);
    foreground.Init(key, u"Foreground", ansi ? 0xFFFFFF : 0);
    background.Init(key, u"Background", ansi ? 0 : 0xFFFFFF);
    bold.Init(key, u"Bold", ansi ? 0xFFFFFF : 0);
    mapDelete.Init(key, u"Map Delete", false);
    mapBackspace.Init(key, u"Map Backspace", false);
    LoadKeyboard(key);
    jumpScroll.Init(key, u"Jump Scroll", true);
    audioBell.Init(key, u"Audio Bell", true);
    visualBell.Init(key, u"Visual Bell", false);
    scrollToClear.Init(key, u"Scroll To Clear", true);
    closeOnDisconnect.Init(key, u"Close On Disconnect", false);
    clearOnDisconnect.Init(key, u"Clear On Disconnect", false);
    scrollToBottomOnOutput.Init(key, u"Scroll To Bottom On Output", true);
    scrollToBottomOnKeypress.Init(key, u"Scroll To Bottom On Keypress", true);
    cuaCopyPaste.Init(key, u"CUA Copy Paste", false);
    useTerminalType.Init(key, u"Use Terminal Type", false);
    terminalType.Init(key, u"Terminal Type", YUnicodeString());
    useAnswerback.Init(key, u"Use Answerback", false);
    answerback.Init(key, u"Answerback", YUnicodeString());
    usePosition.Init(key, u"Use Position", false);
    xPosition.Init(key, u"X Position", 0);
    xPositionRelativeLeft.Init(key, u"X Position Relative Left", true);
    yPosition.Init(key, u"Y Position", 0);
    yPositionRelativeTop.Init(key, u"Y Position Relative Top", true);
    localEcho.Init(key, u"Local Echo", false);
    strip8thBit.Init(key, u"Strip 8th Bit", false);
    shiftForcesLocalMouseOperations.Init(key, u"Shift Forces Local Mouse Operations", true);
    ignoreWindowTitleChangeRequests.Init(key, u"Ignore Window Title Change Requests", false);
    copyTranslatesAnsiLineDrawing.Init(key, u"Copy Translates ANSI Line Drawing Characters", false);
    translateIncomingCrToCrlf.Init(key, u"Translate Incoming CR To CRLF", false);
    showToolbar.Init(key, u"Show Toolbar", YTriStateUseGlobal);
    showMenuBar.Init(key, u"Show Menu Bar", YTriStateUseGlobal);
    showStatusBar.Init(key, u"Show Status Bar", YTriStateUseGlobal);
    showChatWindow.Init(key, u"Show Chat Window", YTriStateUseGlobal);
    userButtonBar.Init(key, u"User Button Bar", YTriStateUseGlobal);
    userButtonBarName.Init(key, u"User Button Bar Name", YUnicodeString(u"Default"));
    userFontMap.Init(key, u"User Font Map", YUnicodeString());
}

void TerminalConfig::LoadScreenSize(YProfileKey* key) {
    rows.Init(key, u"Rows", 24);
    cols.Init(key, u"Cols", 80);
    scrollback.Init(key, u"Scrollback", 500);
    originalRows_ = rows.GetValue();
    originalCols_ = cols.GetValue();
    const TermGlobalLimits limits = TermReadGlobalLimits();
    TermBound(rows, kMinRows, kMaxRows);
    TermBound(cols, kMinCols, std::clamp(limits.maxColumns, kMinCols, kMaxCols));
    TermBound(scrollback, 0, std::clamp(limits.maxScrollback, 0, kMaxScrollback));

    syncViewRows.Init(key, u"Sync View Rows", true);
    syncViewCols.Init(key, u"Sync View Cols", true);
    // A session stored before the resize modes existed, with both sync options off, kept
    // its size and font: mode 2.
    if (!TermLoadStored(resizeMode, key, u"Resize Mode")) {
        const bool keptSize = key && !syncViewRows.GetValue() && !syncViewCols.GetValue();
        resizeMode.Init(nullptr, keptSize ? 2 : 0);
    }
    if (resizeMode.GetValue() == 1) {
        syncViewRows = false;
        syncViewCols = false;
    }
}

void TerminalConfig::LoadFonts(YProfileKey* key) {
    // Older versions stored a face name and a character height in pixels.
    const bool ansi = emulation.GetValue() == u"ANSI";
    YUnicodeString family(ansi ? u"Terminal" : u"Lucida Console");
    int size = ansi ? 12 : 13;
    if (key) {
        YUnicodeString storedFamily;
        if (key->GetString(u"Font Family", storedFamily)) {
            family = storedFamily;
        }
        platform::DWORD storedSize = 0;
        if (key->GetDword(u"Font Size", storedSize)) {
            // The height is negated: the one value that cannot be is taken as the next.
            size = std::max(static_cast<int>(storedSize), -std::numeric_limits<int>::max());
        }
    }
    const YLogFont font(size, family);
    normalFont.Init(key, u"Normal Font v2", font);
    narrowFont.Init(key, u"Narrow Font v2", font);
    useNarrowFont.Init(key, u"Use Narrow Font", false);
    outputTransformerName.Init(key, u"Output Transformer Name", YUnicodeString(u"Default"));
    const bool lineDrawing =
        IsUnicodeLineDrawValid(normalFont.GetValue()) ||
        (useNarrowFont.GetValue() && IsUnicodeLineDrawValid(narrowFont.GetValue()));
    useUnicodeLineDrawing.Init(key, u"Use Unicode Line Drawing", lineDrawing);
}

void TerminalConfig::LoadKeyboard(YProfileKey* key) {
    const bool vt220 = emulation.GetValue() == u"VT220";
    keymapName.Init(key, u"Keymap Name", YUnicodeString(vt220 ? u"VT220" : u"Default"));
    if (keymapName.GetValue() == u"SCO-ANSI") {
        keymapName = YUnicodeString(u"SCOANSI");
    }
    keymapFilename.Init(key, u"Keymap Filename", YUnicodeString());
    const bool alternateStored =
        TermLoadStored(useAlternateKeyboard, key, u"Use Alternate Keyboard");
    if (!alternateStored) {
        useAlternateKeyboard.Init(nullptr, false);
    }
    // A custom key map is only used through the alternate keyboard; a session stored before
    // the option existed used its chosen map.
    const YUnicodeString& map = keymapName.GetValue();
    if (map == u"Custom" || (!alternateStored && map != u"Default")) {
        useAlternateKeyboard = true;
    }
    emacsMode.Init(key, u"Emacs Mode", false);
    emacsMode8Bit.Init(key, u"Emacs Mode 8 Bit", false);
    preserveAltGr.Init(key, u"Preserve Alt-Gr", false);
    keymap.Init(key, u"Keymap v2");
}
