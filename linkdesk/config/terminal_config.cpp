// The terminal configuration's option table and the life cycle forwarded over it: save,
// modified test, checkpoint, rollback, delta, lookups, copies and the screen size.
#include "linkdesk/config/terminal_config.h"

#include "profile/profile_members.h"

template <class Config>
auto TerminalConfig::Members(Config& c) {
    using Pointer = std::conditional_t<std::is_const_v<Config>, const YProfileData*, YProfileData*>;
    return std::array<Pointer, kOptionCount>{
        &c.ansiColor,
        &c.colorSchemeOverridesAnsiColor,
        &c.emulation,
        &c.defaultScs,
        &c.keypadMode,
        &c.lineWrap,
        &c.cursorKeyMode,
        &c.newlineMode,
        &c.enable80132ColumnSwitching,
        &c.enableCursorKeyModeSwitching,
        &c.enableKeypadModeSwitching,
        &c.enableLineWrapModeSwitching,
        &c.waitForStringsIgnoresColor,
        &c.sgrZeroResetsAnsiColor,
        &c.scoLineWrap,
        &c.displayTab,
        &c.displayTabString,
        &c.windowPlacement,
        &c.isFullScreen,
        &c.rows,
        &c.cols,
        &c.scrollback,
        &c.resizeMode,
        &c.syncViewRows,
        &c.syncViewCols,
        &c.horizontalScrollbar,
        &c.verticalScrollbar,
        &c.colorScheme,
        &c.normalFont,
        &c.narrowFont,
        &c.useNarrowFont,
        &c.outputTransformerName,
        &c.useUnicodeLineDrawing,
        &c.blinkingCursor,
        &c.cursorStyle,
        &c.useCursorColor,
        &c.cursorColor,
        &c.foreground,
        &c.background,
        &c.bold,
        &c.mapDelete,
        &c.mapBackspace,
        &c.keymapName,
        &c.keymapFilename,
        &c.useAlternateKeyboard,
        &c.emacsMode,
        &c.emacsMode8Bit,
        &c.preserveAltGr,
        &c.keymap,
        &c.jumpScroll,
        &c.audioBell,
        &c.visualBell,
        &c.scrollToClear,
        &c.closeOnDisconnect,
        &c.clearOnDisconnect,
        &c.scrollToBottomOnOutput,
        &c.scrollToBottomOnKeypress,
        &c.cuaCopyPaste,
        &c.useTerminalType,
        &c.terminalType,
        &c.useAnswerback,
        &c.answerback,
        &c.usePosition,
        &c.xPosition,
        &c.xPositionRelativeLeft,
        &c.yPosition,
        &c.yPositionRelativeTop,
        &c.localEcho,
        &c.strip8thBit,
        &c.shiftForcesLocalMouseOperations,
        &c.ignoreWindowTitleChangeRequests,
        &c.copyTranslatesAnsiLineDrawing,
        &c.translateIncomingCrToCrlf,
        &c.showToolbar,
        &c.showMenuBar,
        &c.showStatusBar,
        &c.showChatWindow,
        &c.userButtonBar,
        &c.userButtonBarName,
        &c.userFontMap,
    };
}

TerminalConfig::TerminalConfig(const TerminalConfig& other) = default;

TerminalConfig& TerminalConfig::operator=(const TerminalConfig& other) = default;

TerminalConfig::~TerminalConfig() = default;

bool TerminalConfig::Save(YProfileKey* key, bool force) {
    SaveHook(key, force);
    return SaveProfileMembers(Members(*this), key, force);
}

bool TerminalConfig::IsModified() const {
    return AnyProfileMemberModified(Members(*this));
}

void TerminalConfig::Checkpoint() {
    CheckpointProfileMembers(Members(*this));
}

void TerminalConfig::Rollback() {
    RollbackProfileMembers(Members(*this));
}

void TerminalConfig::ApplyDelta(const YProfileData* source) {
    const auto* other = dynamic_cast<const TerminalConfig*>(source);
    if (!other) {
        return;
    }
    ApplyModifiedProfileMembers(Members(*this), Members(*other));
}

YProfileData* TerminalConfig::Lookup(int index) {
    return ProfileMemberAt(Members(*this), index);
}

YProfileData* TerminalConfig::Lookup(const char16_t* name) {
    return name ? FindProfileMember(Members(*this), name) : nullptr;
}

void TerminalConfig::SetRowsCols(int newRows, int newCols) {
    if (rows.GetValue() == originalRows_ && cols.GetValue() == originalCols_) {
        originalRows_ = newRows;
        originalCols_ = newCols;
    }
    rows = newRows;
    cols = newCols;
}
