// The session option table: one line per option of a session key besides the protocol and
// terminal settings, in table order.
#include <array>

#include "linkdesk/config/session_options.h"

namespace {

using SessionKind = SessionOptionKind;
using SessionRule = SessionOptionRule;

// Each row of the table is built here, directly or through the four shorthands below. The defaults
// carry meaning: a row without a number starts at 0, a row without a text holds a null pointer and
// not an empty string, and a row without a rule gets None, which leaves the loaded value as it is.
constexpr SessionOptionEntry SessionEntry(const char16_t* name, SessionKind kind,
                                          std::int64_t number = 0, const char16_t* text = nullptr,
                                          SessionRule rule = SessionRule::None, int minimum = 0,
                                          int maximum = 0) {
    // The values fill the entry by position, so they must keep the order in which
    // SessionOptionEntry takes them. Minimum and maximum have the same type, so swapping them
    // would still compile.
    return {name, kind, number, text, rule, minimum, maximum};
}
// The default of a flag travels in the number field: true is kept as 1, false as 0, and the loader
// turns it back with a test against 0.
constexpr SessionOptionEntry SessionFlag(const char16_t* name, bool value,
                                         SessionRule rule = SessionRule::None) {
    return SessionEntry(name, SessionKind::Flag, value ? 1 : 0, nullptr, rule);
}
// The two limits do nothing by themselves; the rule decides how they are read. Clamp and
// DefaultOutside take them as the lowest and highest allowed value, while ReplaceStored takes the
// minimum as the one stored value to replace: in the XModem row a stored 128 becomes the default
// 0. With None or GlobalDefault they are ignored.
constexpr SessionOptionEntry SessionNumber(const char16_t* name, int value,
                                           SessionRule rule = SessionRule::None, int minimum = 0,
                                           int maximum = 0) {
    return SessionEntry(name, SessionKind::Number, value, nullptr, rule, minimum, maximum);
}
// The default is an empty string and not null because the loader builds a string object from it.
// For the upload and download folder rules this text is only a placeholder: the loader computes
// the folder when the option is made.
constexpr SessionOptionEntry SessionText(const char16_t* name, const char16_t* value = u"",
                                         SessionRule rule = SessionRule::None) {
    return SessionEntry(name, SessionKind::Text, 0, value, rule);
}
// The default is fixed at the number 2, which the loader casts to YTriState. A tri-state row that
// needs another default has to call SessionEntry itself.
constexpr SessionOptionEntry SessionTriState(const char16_t* name) {
    return SessionEntry(name, SessionKind::TriState, 2);
}

// The idle checks' timeouts in seconds: at least 10, at most 9999999.
constexpr int kSessionIdleMinimum = 10;
// Both idle timeouts share these limits but treat 0 differently: a stored "Idle Timeout" of 0
// becomes 300, while a stored "Idle NO-OP Timeout" of 0 is raised to 10.
constexpr int kSessionIdleMaximum = 9999999;

// A row's position is also the index of its option in a loaded session, and the order carries
// rules. "Idle Check" must stand directly before "Idle Timeout", because the load order swaps only
// neighbours, and "Use Raw Mode" must stand before "Use Printer Port", whose rule reads it. The
// names are the names under which the values are stored, so changing one makes existing values
// unreachable.
constexpr auto kSessionCatalogue = std::to_array<SessionOptionEntry>({
    // Window title and logon.
    SessionFlag(u"Use Title Bar", false),
    SessionText(u"Title Bar"),
    SessionFlag(u"Send Initial Carriage Return", true),
    SessionFlag(u"Use Login Script", false),
    SessionEntry(u"Login Script V2", SessionKind::Encoded, 0, u"", SessionRule::LogonList),
    SessionFlag(u"Use Script File", false),
    SessionText(u"Script Filename"),

    // X/Y/Zmodem.
    SessionText(u"Upload Directory", u"", SessionRule::UploadFolder),
    SessionText(u"Download Directory", u"", SessionRule::DownloadFolder),
    SessionNumber(u"XModem Send Packet Size", 0, SessionRule::ReplaceStored, 128, 128),
    SessionEntry(u"ZModem Receive Command", SessionKind::ControlText, 0, u"rz\r"),
    SessionFlag(u"Disable ZModem", false),
    SessionFlag(u"ZModem Uses 32 Bit CRC", false),
    SessionFlag(u"Force 1024 for ZModem", false),
    SessionFlag(u"ZModem Encodes DEL", true),
    SessionFlag(u"ZModem Force All Caps Filenames to Lower Case on Upload", true),

    // Logging.
    SessionText(u"Log Filename"),
    SessionText(u"Custom Log Message Connect"),
    SessionText(u"Custom Log Message Disconnect"),
    SessionText(u"Custom Log Message Each Line"),
    SessionFlag(u"Log Only Custom", false),
    SessionFlag(u"Log Prompt", false),
    SessionFlag(u"Log Mode", false),
    SessionFlag(u"Start Log Upon Connect", false),
    SessionFlag(u"Raw Log", false),
    SessionFlag(u"Log Multiple Sessions", false),
    SessionEntry(u"Trace Level", SessionKind::Unsigned),

    // Keyboard, selection and idle checks.
    SessionEntry(u"Keyboard Char Send Delay", SessionKind::Unsigned),
    SessionFlag(u"Use Word Delimiter Chars", false),
    SessionText(u"Word Delimiter Chars"),
    SessionFlag(u"Idle Check", false, SessionRule::IdleCheck),
    SessionNumber(u"Idle Timeout", 0, SessionRule::IdleTimeout, kSessionIdleMinimum,
                  kSessionIdleMaximum),
    SessionText(u"Idle String"),
    SessionFlag(u"Idle NO-OP Check", false),
    SessionNumber(u"Idle NO-OP Timeout", 60, SessionRule::Clamp, kSessionIdleMinimum,
                  kSessionIdleMaximum),
    SessionFlag(u"AlwaysOnTop", false),
    SessionNumber(u"Line Send Delay", 5, SessionRule::GlobalDefault),
    SessionNumber(u"Character Send Delay", 0, SessionRule::GlobalDefault),

    // Printing.
    SessionFlag(u"Use Global Advanced Print Settings", true),
    SessionFlag(u"Disable Pass Through Printing", false),
    SessionFlag(u"Buffer Pass Through Printing", false),
    SessionFlag(u"Use Raw Mode", false),
    SessionFlag(u"Use Printer Port", false, SessionRule::OffInRawMode),
    SessionEntry(u"Printer ", SessionKind::SerialGroup),
    SessionNumber(u"Eject Page Interval", 0),
    SessionFlag(u"Force Black On White", false),

    // The monitor server. It listens on the loopback address unless the user chooses
    // another: a monitor reachable from every interface by default would expose the session.
    SessionText(u"Monitor Listen Address", u"127.0.0.1:22"),
    SessionText(u"Monitor Username"),
    SessionEntry(u"Monitor Password", SessionKind::Secret, 0, u""),
    SessionFlag(u"Monitor Allow Remote Input", false),

    // Overrides of global options.
    SessionTriState(u"Disable Resize"),
    SessionTriState(u"Auto Reconnect"),
    SessionTriState(u"Minimize To Tray"),

    // Page set-up.
    SessionFlag(u"Use Global Print Settings", true),
    SessionEntry(u"Page Margins", SessionKind::Margins),
    SessionEntry(u"Printer Font v2", SessionKind::Font),
    SessionNumber(u"Page Orientation", 1),
    SessionNumber(u"Paper Size", 1),
    SessionNumber(u"Paper Source", 7),
    SessionText(u"Printer Name"),

    // File transfer (the file-transfer program's session settings).
    SessionNumber(u"Operating System", 0),
    SessionText(u"Time Zone"),
    SessionEntry(u"Description", SessionKind::MultiLine),
    SessionText(u"Last Directory"),
    SessionText(u"Initial Local Directory"),
    SessionText(u"Default Download Directory", u"", SessionRule::U3Documents),
    SessionNumber(u"File System Case", 0),
    SessionText(u"File Creation Mask"),
    SessionTriState(u"Disable Directory Tree Detection"),
    SessionTriState(u"Verify Retrieve File Status"),
    SessionTriState(u"Resolve Symbolic Links"),
    SessionEntry(u"RemoteFrame Window Placement", SessionKind::Placement, 0, nullptr,
                 SessionRule::RemotePlacement),
    SessionEntry(u"Remote ExplorerFrame State", SessionKind::FrameState, 0, u"",
                 SessionRule::RemoteFrameState),
    SessionEntry(u"Remote ListView State", SessionKind::ListViewState, 0, u"",
                 SessionRule::RemoteListState),
    SessionNumber(u"Restart Data Size", 0),
    SessionText(u"Restart Datafile Path"),
    SessionNumber(u"Max Transfer Buffers", 4, SessionRule::DefaultOutside, 1, 8),
    SessionFlag(u"Filenames Always Use UTF8", false),
    SessionFlag(u"Use Multiple SFTP Channels", false),
});

// Adding or removing a row means changing this number too, so a row lost or doubled by accident
// stops the build. The check sees only the count, not the order or the spelling of the names.
static_assert(kSessionCatalogue.size() == 79);

}  // namespace

// The span points at a constant array that lives as long as the program, so a caller may keep it,
// and an index into it names the same row throughout a run.
std::span<const SessionOptionEntry> SessionOptionCatalogue() {
    return kSessionCatalogue;
}
