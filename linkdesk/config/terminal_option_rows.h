// The rows of a session's terminal settings, in table order: the order in which they are
// saved, looked up by index and compared. Included by terminal_options.h with ROW defined
// as (key, descriptor); see option_row.h for the descriptors.
//
// Defaults that follow other options are the configuration's rules (terminal_config.h):
// "ANSI Color", the fonts, "Use Unicode Line Drawing", the colours, "Keymap Name", "Use
// Alternate Keyboard" and "Resize Mode"; the screen size and the scrollback are bounded by
// the global maximums there too.

// Emulation and modes.
ROW(AnsiColor, Flag(u"ANSI Color", false))
ROW(ColorSchemeOverridesAnsiColor, Flag(u"Color Scheme Overrides Ansi Color", false))
ROW(Emulation, Text(u"Emulation", u"VT100").Mapped(kScoAnsiSpelling))
ROW(DefaultScs, Text(u"Default SCS", u"B"))
ROW(KeypadMode, Number(u"Keypad Mode", 0))
ROW(LineWrap, Flag(u"Line Wrap", true))
ROW(CursorKeyMode, Flag(u"Cursor Key Mode", false))
ROW(NewlineMode, Flag(u"Newline Mode", false))
ROW(Enable80132ColumnSwitching,
    Flag(u"Enable 80-132 Column Switching", true).Legacy(u"Enable 80/132 Column Switching"))
ROW(EnableCursorKeyModeSwitching, Flag(u"Enable Cursor Key Mode Switching", true))
ROW(EnableKeypadModeSwitching, Flag(u"Enable Keypad Mode Switching", true))
ROW(EnableLineWrapModeSwitching, Flag(u"Enable Line Wrap Mode Switching", true))
ROW(WaitForStringsIgnoresColor, Flag(u"WaitForStrings Ignores Color", false))
ROW(SgrZeroResetsAnsiColor, Flag(u"SGR Zero Resets ANSI Color", true))
ROW(ScoLineWrap, Flag(u"SCO Line Wrap", false))
ROW(DisplayTab, Flag(u"Display Tab", false))
ROW(DisplayTabString, Text(u"Display Tab String"))

// Window, screen size and scroll bars.
ROW(WindowPlacement, Kind(u"Window Placement", OptionKind::Placement).WithRecord(&kPlacement))
ROW(IsFullScreen, Flag(u"Is Full Screen", false))
ROW(Rows, Number(u"Rows", 24))
ROW(Cols, Number(u"Cols", 80))
ROW(Scrollback, Number(u"Scrollback", 500))
ROW(ResizeMode, Number(u"Resize Mode", 0))
ROW(SyncViewRows, Flag(u"Sync View Rows", true))
ROW(SyncViewCols, Flag(u"Sync View Cols", true))
ROW(HorizontalScrollbar,
    TriState(u"Horizontal Scrollbar").LinkedTo(opt::global::HorizontalScrollbar.index))
ROW(VerticalScrollbar,
    TriState(u"Vertical Scrollbar").LinkedTo(opt::global::VerticalScrollbar.index))

// Fonts, cursor and colours.
ROW(ColorScheme, Text(u"Color Scheme", u"Monochrome"))
ROW(NormalFont, Kind(u"Normal Font v2", OptionKind::Font))
ROW(NarrowFont, Kind(u"Narrow Font v2", OptionKind::Font))
ROW(UseNarrowFont, Flag(u"Use Narrow Font", false))
ROW(OutputTransformerName, Text(u"Output Transformer Name", u"Default"))
ROW(UseUnicodeLineDrawing, Flag(u"Use Unicode Line Drawing", true))
ROW(BlinkingCursor, Flag(u"Blinking Cursor", true))
ROW(CursorStyle, Number(u"Cursor Style", 0))
ROW(UseCursorColor, Flag(u"Use Cursor Color", false))
ROW(CursorColor, Number(u"Cursor Color", 0))
ROW(Foreground, Number(u"Foreground", 0))
ROW(Background, Number(u"Background", 0xFFFFFF))
ROW(Bold, Number(u"Bold", 0))

// Keyboard.
ROW(MapDelete, Flag(u"Map Delete", false))
ROW(MapBackspace, Flag(u"Map Backspace", false))
ROW(KeymapName, Text(u"Keymap Name", u"Default").Mapped(kScoAnsiSpelling))
ROW(KeymapFilename, Text(u"Keymap Filename"))
ROW(UseAlternateKeyboard, Flag(u"Use Alternate Keyboard", false))
ROW(EmacsMode, Flag(u"Emacs Mode", false))
ROW(EmacsMode8Bit, Flag(u"Emacs Mode 8 Bit", false))
ROW(PreserveAltGr, Flag(u"Preserve Alt-Gr", false))
ROW(KeymapV2, Kind(u"Keymap v2", OptionKind::Keymap))

// Scrolling, bells and disconnection.
ROW(JumpScroll, Flag(u"Jump Scroll", true))
ROW(AudioBell, Flag(u"Audio Bell", true))
ROW(VisualBell, Flag(u"Visual Bell", false))
ROW(ScrollToClear, Flag(u"Scroll To Clear", true))
ROW(CloseOnDisconnect, Flag(u"Close On Disconnect", false))
ROW(ClearOnDisconnect, Flag(u"Clear On Disconnect", false))
ROW(ScrollToBottomOnOutput, Flag(u"Scroll To Bottom On Output", true))
ROW(ScrollToBottomOnKeypress, Flag(u"Scroll To Bottom On Keypress", true))
ROW(CuaCopyPaste, Flag(u"CUA Copy Paste", false))

// Terminal type, answerback and window position.
ROW(UseTerminalType, Flag(u"Use Terminal Type", false))
ROW(TerminalType, Text(u"Terminal Type"))
ROW(UseAnswerback, Flag(u"Use Answerback", false))
ROW(Answerback, Text(u"Answerback"))
ROW(UsePosition, Flag(u"Use Position", false))
ROW(XPosition, Number(u"X Position", 0))
ROW(XPositionRelativeLeft, Flag(u"X Position Relative Left", true))
ROW(YPosition, Number(u"Y Position", 0))
ROW(YPositionRelativeTop, Flag(u"Y Position Relative Top", true))

// Data and mouse.
ROW(LocalEcho, Flag(u"Local Echo", false))
ROW(Strip8thBit, Flag(u"Strip 8th Bit", false))
ROW(ShiftForcesLocalMouseOperations, Flag(u"Shift Forces Local Mouse Operations", true))
ROW(IgnoreWindowTitleChangeRequests, Flag(u"Ignore Window Title Change Requests", false))
ROW(CopyTranslatesAnsiLineDrawingCharacters,
    Flag(u"Copy Translates ANSI Line Drawing Characters", false))
ROW(TranslateIncomingCrToCrlf, Flag(u"Translate Incoming CR To CRLF", false))

// Bars of the window.
ROW(ShowToolbar, TriState(u"Show Toolbar").LinkedTo(opt::global::ShowToolbar.index))
ROW(ShowMenuBar, TriState(u"Show Menu Bar").LinkedTo(opt::global::ShowMenuBar.index))
ROW(ShowStatusBar, TriState(u"Show Status Bar").LinkedTo(opt::global::ShowStatusBar.index))
ROW(ShowChatWindow, TriState(u"Show Chat Window").LinkedTo(opt::global::ShowChatWindow.index))
ROW(UserButtonBar, TriState(u"User Button Bar").LinkedTo(opt::global::UserButtonBar.index))
ROW(UserButtonBarName, Text(u"User Button Bar Name", u"Default"))
ROW(UserFontMap, Text(u"User Font Map"))
