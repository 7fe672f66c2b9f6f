// The rows of a session's own options, in table order: "Is Session", then every value a
// session key holds besides the protocol settings and the terminal settings. The session
// saves, compares and looks them up in this order, with its protocol holders and terminal
// settings after "Is Session". Included by session_options.h with ROW defined as (key,
// descriptor); see option_row.h for the descriptors.
//
// The session's rules (session_config.h) set the defaults that follow the folder, the
// global options or other values: the transfer folders, "Idle Check", the send delays,
// "Use Printer Port", the logon list read from the older "Login Script", and the remote
// layouts.

ROW(IsSession, Flag(u"Is Session", false))

// Window title and logon.
ROW(UseTitleBar, Flag(u"Use Title Bar", false))
ROW(TitleBar, Text(u"Title Bar"))
ROW(SendInitialCarriageReturn, Flag(u"Send Initial Carriage Return", true))
ROW(UseLoginScript, Flag(u"Use Login Script", false))
ROW(LoginScriptV2, Kind(u"Login Script V2", OptionKind::Encoded))
ROW(UseScriptFile, Flag(u"Use Script File", false))
ROW(ScriptFilename, Text(u"Script Filename"))

// X/Y/Zmodem.
ROW(UploadDirectory, Text(u"Upload Directory"))
ROW(DownloadDirectory, Text(u"Download Directory"))
ROW(XModemSendPacketSize, Number(u"XModem Send Packet Size", 0).Mapped(kXModemDefaultSize))
ROW(ZModemReceiveCommand, Kind(u"ZModem Receive Command", OptionKind::ControlText, u"rz\r"))
ROW(DisableZModem, Flag(u"Disable ZModem", false))
ROW(ZModemUses32BitCrc, Flag(u"ZModem Uses 32 Bit CRC", false))
ROW(Force1024ForZModem, Flag(u"Force 1024 for ZModem", false))
ROW(ZModemEncodesDel, Flag(u"ZModem Encodes DEL", true))
ROW(ZModemForceAllCapsFilenamesToLowerCaseOnUpload,
    Flag(u"ZModem Force All Caps Filenames to Lower Case on Upload", true))

// Logging.
ROW(LogFilename, Text(u"Log Filename"))
ROW(CustomLogMessageConnect, Text(u"Custom Log Message Connect"))
ROW(CustomLogMessageDisconnect, Text(u"Custom Log Message Disconnect"))
ROW(CustomLogMessageEachLine, Text(u"Custom Log Message Each Line"))
ROW(LogOnlyCustom, Flag(u"Log Only Custom", false))
ROW(LogPrompt, Flag(u"Log Prompt", false))
ROW(LogMode, Flag(u"Log Mode", false))
ROW(StartLogUponConnect, Flag(u"Start Log Upon Connect", false))
ROW(RawLog, Flag(u"Raw Log", false))
ROW(LogMultipleSessions, Flag(u"Log Multiple Sessions", false))
ROW(TraceLevel, Unsigned(u"Trace Level", 0))

// Keyboard, selection and idle checks.
ROW(KeyboardCharSendDelay, Unsigned(u"Keyboard Char Send Delay", 0))
ROW(UseWordDelimiterChars, Flag(u"Use Word Delimiter Chars", false))
ROW(WordDelimiterChars, Text(u"Word Delimiter Chars"))
ROW(IdleCheck, Flag(u"Idle Check", false))
ROW(IdleTimeout, Number(u"Idle Timeout", 0).Mapped(kIdleTimeoutUnset).Clamped(10, 9999999))
ROW(IdleString, Text(u"Idle String"))
ROW(IdleNoOpCheck, Flag(u"Idle NO-OP Check", false))
ROW(IdleNoOpTimeout, Number(u"Idle NO-OP Timeout", 60).Clamped(10, 9999999))
ROW(AlwaysOnTop, Flag(u"AlwaysOnTop", false))
ROW(LineSendDelay, Number(u"Line Send Delay", 5))
ROW(CharacterSendDelay, Number(u"Character Send Delay", 0))

// Printing.
ROW(UseGlobalAdvancedPrintSettings, Flag(u"Use Global Advanced Print Settings", true))
ROW(DisablePassThroughPrinting, Flag(u"Disable Pass Through Printing", false))
ROW(BufferPassThroughPrinting, Flag(u"Buffer Pass Through Printing", false))
ROW(UseRawMode, Flag(u"Use Raw Mode", false))
ROW(UsePrinterPort, Flag(u"Use Printer Port", false))
ROW(PrinterPortSettings, Kind(u"Printer ", OptionKind::SerialGroup, u"Printer Port"))
ROW(EjectPageInterval, Number(u"Eject Page Interval", 0))
ROW(ForceBlackOnWhite, Flag(u"Force Black On White", false))

// The monitor server. It listens on the loopback address unless the user chooses another:
// a monitor reachable from every interface by default would expose the session.
ROW(MonitorListenAddress, Text(u"Monitor Listen Address", u"127.0.0.1:22"))
ROW(MonitorUsername, Text(u"Monitor Username"))
ROW(MonitorPassword, Kind(u"Monitor Password", OptionKind::Secret))
ROW(MonitorAllowRemoteInput, Flag(u"Monitor Allow Remote Input", false))

// Overrides of global options.
ROW(DisableResize, TriState(u"Disable Resize").LinkedTo(opt::global::DisableResize.index))
ROW(AutoReconnect, TriState(u"Auto Reconnect").LinkedTo(opt::global::AutoReconnect.index))
ROW(MinimizeToTray, TriState(u"Minimize To Tray").LinkedTo(opt::global::MinimizeToTray.index))

// Page set-up.
ROW(UseGlobalPrintSettings, Flag(u"Use Global Print Settings", true))
ROW(PageMargins, Kind(u"Page Margins", OptionKind::Margins))
ROW(PrinterFont, Kind(u"Printer Font v2", OptionKind::Font))
ROW(PageOrientation, Number(u"Page Orientation", 1))
ROW(PaperSize, Number(u"Paper Size", 1))
ROW(PaperSource, Number(u"Paper Source", 7))
ROW(PrinterName, Text(u"Printer Name"))

// File transfer (the file-transfer program's session settings).
ROW(OperatingSystem, Number(u"Operating System", 0))
ROW(TimeZone, Text(u"Time Zone"))
ROW(Description, Kind(u"Description", OptionKind::MultiLine))
ROW(LastDirectory, Text(u"Last Directory"))
ROW(InitialLocalDirectory, Text(u"Initial Local Directory"))
ROW(DefaultDownloadDirectory, Text(u"Default Download Directory"))
ROW(FileSystemCase, Number(u"File System Case", 0))
ROW(FileCreationMask, Text(u"File Creation Mask"))
ROW(DisableDirectoryTreeDetection, TriState(u"Disable Directory Tree Detection")
                                       .LinkedTo(opt::global::DisableDirectoryTreeDetection.index))
ROW(VerifyRetrieveFileStatus,
    TriState(u"Verify Retrieve File Status").LinkedTo(opt::global::VerifyRetrieveFileStatus.index))
ROW(ResolveSymbolicLinks,
    TriState(u"Resolve Symbolic Links").LinkedTo(opt::global::ResolveSymbolicLinks.index))
ROW(RemoteFrameWindowPlacement, Kind(u"RemoteFrame Window Placement", OptionKind::Placement))
ROW(RemoteExplorerFrameState, Kind(u"Remote ExplorerFrame State", OptionKind::FrameState))
// The default is the text the default layout is saved as, so that loading it is no change.
ROW(RemoteListViewState, Kind(u"Remote ListView State", OptionKind::ListViewState, u"1,1,1,0,0"))
ROW(RestartDataSize, Number(u"Restart Data Size", 0))
ROW(RestartDatafilePath, Text(u"Restart Datafile Path"))
ROW(MaxTransferBuffers, Number(u"Max Transfer Buffers", 4).DefaultOutside(1, 8))
ROW(FilenamesAlwaysUseUtf8, Flag(u"Filenames Always Use UTF8", false))
ROW(UseMultipleSftpChannels, Flag(u"Use Multiple SFTP Channels", false))
