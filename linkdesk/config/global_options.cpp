// The global option table: one line per option of the key "Global".
#include "linkdesk/config/global_options.h"

#include <array>
#include <climits>

namespace {

using CatalogueKind = GlobalOptionKind;
using CatalogueRule = GlobalOptionRule;

// The initializer below is positional, so it must follow the field order of GlobalOptionEntry; a
// field added or moved there has to be matched here. A new row starts with no transfer name, no
// rule and no flags, and the With... helpers add these. The entry keeps the name and text as bare
// pointers, so pass string literals, which live as long as the program.
constexpr GlobalOptionEntry CatalogueEntry(const char16_t* name, CatalogueKind kind,
                                           std::int64_t number = 0,
                                           const char16_t* text = nullptr) {
    return {name, nullptr, kind, number, text, CatalogueRule::None, 0, 0, 0};
}
// The default travels as 1 or 0 in the shared number field, and MakeGlobalOption turns it back
// with a test against 0. Under the ShownWhenVersionExisted rule it is not looked at.
constexpr GlobalOptionEntry FlagOption(const char16_t* name, bool value) {
    return CatalogueEntry(name, CatalogueKind::Flag, value ? 1 : 0);
}
// MakeGlobalOption narrows the default to int, so it must fit one although the parameter is 64
// bits wide. Negative defaults pass unchanged, such as the -1 of "Receive Buffer Size". Without
// WithRule a stored number is used whatever its size.
constexpr GlobalOptionEntry NumberOption(const char16_t* name, std::int64_t value) {
    return CatalogueEntry(name, CatalogueKind::Number, value);
}
// The default text is empty rather than null, because MakeGlobalOption builds a YUnicodeString
// straight from this pointer.
constexpr GlobalOptionEntry TextOption(const char16_t* name, const char16_t* value = u"") {
    return CatalogueEntry(name, CatalogueKind::Text, 0, value);
}
// The row carries no default of its own: MakeGlobalOption gives kDefaultPlacement to this kind and
// ignores the number and text. A window that needs another starting placement cannot get it by a
// change here alone.
constexpr GlobalOptionEntry PlacementOption(const char16_t* name) {
    return CatalogueEntry(name, CatalogueKind::Placement);
}
// The state is kept as text, and the empty string is passed explicitly because CatalogueEntry
// would otherwise leave the pointer null, from which MakeGlobalOption would then build the default
// string.
constexpr GlobalOptionEntry ListViewOption(const char16_t* name) {
    return CatalogueEntry(name, CatalogueKind::ListViewState, 0, u"");
}
// The default is a list of three numbers in text form, for example "1,-1,200". It differs from row
// to row, so unlike the list view rows it has to be given.
constexpr GlobalOptionEntry FrameOption(const char16_t* name, const char16_t* value) {
    return CatalogueEntry(name, CatalogueKind::FrameState, 0, value);
}
// The 64-bit field holds 0xFFFFFFFF as a positive number, and the Unsigned kind casts it to
// unsigned int with all 32 bits set. A COLORREF made of red, green and blue has a zero top byte,
// so this default differs from white, which is 0xFFFFFF.
constexpr GlobalOptionEntry LogColorOption(const char16_t* name) {
    return CatalogueEntry(name, CatalogueKind::Unsigned, 0xFFFFFFFF);
}
// An option with the file-transfer program's own key.
constexpr GlobalOptionEntry WithTransferKey(GlobalOptionEntry entry, const char16_t* transferName) {
    // `entry` is a copy, so the helpers can be nested around one another in a row. The ordinary
    // name stays beside the new one, and GlobalOptionName chooses between them when the option is
    // named. Use this for options whose values the two programs must not share.
    entry.transferName = transferName;
    return entry;
}
// A rule takes effect only for the kind that looks for it in MakeGlobalOption: Clamp and
// TransferType for Number, CurrentTime for UnsignedLong, ShownWhenVersionExisted for Flag,
// AnsiColors for Colors. On another kind it is silently ignored. The bounds matter to Clamp alone,
// so the other rules leave them at 0.
constexpr GlobalOptionEntry WithRule(GlobalOptionEntry entry, CatalogueRule rule, int minimum = 0,
                                     int maximum = 0) {
    // The rule is replaced, not added to, so a row has one at most. For Clamp both bounds are
    // inclusive and the minimum must not exceed the maximum. Keep the row's default within them,
    // since only a number read from the store is adjusted: "Status Indicator Width" has 2 within 1
    // to 10, so a stored 0 is used as 1 and a stored 50 as 10.
    entry.rule = rule;
    entry.minimum = minimum;
    entry.maximum = maximum;
    return entry;
}
// Flags are joined with OR, so nested calls add up and none is lost. kGlobalOptionNotInTable keeps
// a row out of the option table, so GetOption does not find it and the table's save does not write
// it. kGlobalOptionNotMerged leaves the row in the table but makes a settings import pass over it,
// as for the window transparencies and the toolbar-file markers.
constexpr GlobalOptionEntry WithFlags(GlobalOptionEntry entry, unsigned flags) {
    entry.flags |= flags;
    return entry;
}

// A short local name for the rows below; the value is the one the header defines, so a change
// there reaches them too.
constexpr unsigned kCatalogueNotMerged = kGlobalOptionNotMerged;

// The names are the keys in the store. Renaming a row makes the program miss the value saved under
// the old name and start from the default, while the old value stays behind in the store. Spacing
// counts as well: the serial group's "Printer " ends in a blank. A changed default reaches only
// stores that do not hold the value yet, and a missing value is written at the next save.
// std::to_array takes the length from the list, so no count needs care when a row is added.
constexpr auto kCatalogue = std::to_array<GlobalOptionEntry>({
    // Connect dialog, option dialogs and the session tree.
    FlagOption(u"Show Connect Dialog", true),
    FlagOption(u"Show Details on Connect Dialog", true),
    FlagOption(u"Show Quick Connect Dialog", false),
    FlagOption(u"Show Transfer Only Sessions", true),
    FlagOption(u"Show Terminal Only Sessions", true),
    FlagOption(u"Auto Save Options", true),
    PlacementOption(u"Connect Dialog Size"),
    TextOption(u"Connect Expand Path"),
    FlagOption(u"Is Expanded", true),
    FlagOption(u"Sort Alphabetical", true),
    FlagOption(u"Hide Dot Session Files", true),
    TextOption(u"Session Options Tree Selected", u"Session+"),
    NumberOption(u"Save Connect Dialog Folder State", 1),
    TextOption(u"Connect Dialog Font"),
    NumberOption(u"Save New Connect Entries", 1),
    TextOption(u"Global Options Tree State", u"1001000100"),
    TextOption(u"Global Options Tree Selected", u"Global+"),
    TextOption(u"Session Options Tree State", u"1010000101010010"),
    NumberOption(u"New Session Uses Wizard", 1),
    NumberOption(u"Suppress Multiple Sessions Warning", 0),
    NumberOption(u"Suppress Read Only Session Options Warning", 0),

    // Main window, menus and toolbars.
    WithTransferKey(FlagOption(u"Show Toolbar", true), u"Show Toolbar FRW"),
    PlacementOption(u"Window Placement"),
    WithTransferKey(FlagOption(u"Show Menu Bar", true), u"Show Menu Bar FRW"),
    WithTransferKey(FlagOption(u"Show Status Bar", true), u"Show Status Bar FRW"),
    FlagOption(u"Show Chat Window", false),
    FlagOption(u"User Button Bar", false),
    NumberOption(u"Max Chat Window History", 200),
    NumberOption(u"Show Session Tabs", 1),
    FlagOption(u"Horizontal Scrollbar", false),
    FlagOption(u"Vertical Scrollbar", true),
    NumberOption(u"X Position", 0),
    NumberOption(u"Y Position", 0),
    NumberOption(u"Save Session Window State", 0),
    FlagOption(u"Disable Resize", false),
    NumberOption(u"Disable Close", 0),
    FlagOption(u"Minimize To Tray", false),
    WithFlags(FlagOption(u"Alpha Transparency", false), kCatalogueNotMerged),
    WithFlags(NumberOption(u"Active Window Alpha Transparency", 255), kCatalogueNotMerged),
    WithFlags(NumberOption(u"Inactive Window Alpha Transparency", 255), kCatalogueNotMerged),
    NumberOption(u"Use Old Icons", 0),
    NumberOption(u"Alt Selects Menu", 1),
    // The system's font-smoothing setting: this platform offers none to read, which counts
    // as a setting that cannot be read.
    FlagOption(u"Enable Font Smoothing", false),
    TextOption(u"Menu Toolbar File"),
    CatalogueEntry(u"FRW Custom Toolbar Data", CatalogueKind::Blob),
    NumberOption(u"Ferrowin Toolbar Theme", 4),
    NumberOption(u"Quelltern Toolbar Theme", 4),
    FlagOption(u"Show Window Toolbar", true),
    WithFlags(WithRule(FlagOption(u"Right Click Popup Shown", false),
                       CatalogueRule::ShownWhenVersionExisted),
              kCatalogueNotMerged),

    // Tabs and windows.
    FlagOption(u"Reuse Disconnected Tabs", true),
    WithRule(NumberOption(u"Min Tab Width", 40), CatalogueRule::Clamp, 20, INT_MAX),
    NumberOption(u"Double Click Action", 0),
    FlagOption(u"Confirm Close Multiple Tabs", false),
    FlagOption(u"Show Multiple Tabs Only", false),
    FlagOption(u"Enable Tab Switching History", false),
    FlagOption(u"Launch New Windows in a Separate Process", false),
    FlagOption(u"Open Sessions In Tab", false),
    NumberOption(u"Single Instance", 0),
    NumberOption(u"Suppress Different Geometry Dialog", 0),
    NumberOption(u"Suppress Disconnect All Prompt", 0),

    // Terminal behaviour.
    NumberOption(u"Copy On Select", 1),
    NumberOption(u"Paste On Middle Button", 0),
    NumberOption(u"Paste On Right Button", 1),
    NumberOption(u"Hide Mouse Pointer On Keypress", 1),
    NumberOption(u"Show Connection Closed Dialog", 0),
    NumberOption(u"Show Confirm Disconnect Dialog", 1),
    NumberOption(u"Show Cursor Position Indicator", 1),
    NumberOption(u"Show Window Size Indicator", 1),
    NumberOption(u"Use System Caret", 0),
    FlagOption(u"Focus Does Not Affect Blink", false),
    NumberOption(u"Execute Escape Sequence", 0),
    NumberOption(u"Suppress Execute Escape Sequence Exit Codes", 0),
    NumberOption(u"Check Shell Telnet Command", 1),
    TextOption(u"Terminal Log File"),
    CatalogueEntry(u"Selected Termcap Entries", CatalogueKind::TextList),
    FlagOption(u"Enable Termcap Editing", false),
    FlagOption(u"Show Elapsed Time", false),
    FlagOption(u"Never Show Seconds", false),
    FlagOption(u"Show Status Indicators", true),
    WithRule(NumberOption(u"Status Indicator Width", 2), CatalogueRule::Clamp, 1, 10),
    NumberOption(u"Connected Color", 0x28C828),
    NumberOption(u"Disconnected Color", 0x0000FF),
    NumberOption(u"New Input Color", 0xFF0000),
    FlagOption(u"Auto Reconnect", false),
    NumberOption(u"Auto Reconnect Interval", 5),
    // Seconds a session's connect may take before it fails; 0: no limit.
    NumberOption(u"Connect Timeout", 30),
    NumberOption(u"Max Scrollback Buffer Size", 128000),
    WithRule(NumberOption(u"View Left Margin", 3), CatalogueRule::Clamp, 0, 1024),
    WithRule(NumberOption(u"MRU Count", 4), CatalogueRule::Clamp, 0, 9),
    WithRule(NumberOption(u"Max Columns", 132), CatalogueRule::Clamp, 132, 1024),
    WithTransferKey(NumberOption(u"Use Auto Session", 0), u"Use Auto Session FRW"),
    WithTransferKey(TextOption(u"Auto Session Name"), u"Auto Session Name FRW"),
    TextOption(u"Clipboard Data Format"),
    WithFlags(NumberOption(u"Line Send Delay", 5), kGlobalOptionNotInTable),
    WithFlags(NumberOption(u"Character Send Delay", 0), kGlobalOptionNotInTable),
    TextOption(u"Last Script Run"),
    NumberOption(u"ZModem Upload ASCII", 0),
    FlagOption(u"Save Keymaps As Unicode", false),
    FlagOption(u"Serialize Connections", false),
    CatalogueEntry(u"Custom Colors", CatalogueKind::Colors),
    WithRule(CatalogueEntry(u"ANSI Color RGB", CatalogueKind::Colors), CatalogueRule::AnsiColors),
    CatalogueEntry(u"Color Schemes", CatalogueKind::ColorSchemes),

    // Printing.
    CatalogueEntry(u"Page Margins", CatalogueKind::Margins),
    CatalogueEntry(u"Printer Font v2", CatalogueKind::Font),
    NumberOption(u"Page Orientation", 1),
    NumberOption(u"Paper Size", 1),
    NumberOption(u"Paper Source", 7),
    TextOption(u"Printer Name"),
    NumberOption(u"Eject Page Interval", 0),
    NumberOption(u"Force Black On White", 0),
    NumberOption(u"Disable Pass Through Printing", 0),
    NumberOption(u"Buffer Pass Through Printing", 0),
    NumberOption(u"Use Raw Mode", 0),
    NumberOption(u"Use Printer Port", 0),
    CatalogueEntry(u"Printer ", CatalogueKind::SerialGroup),

    // Web browser.
    NumberOption(u"HTTP Use Registry Entry", 1),
    TextOption(u"HTTP Browser Application"),
    NumberOption(u"HTTP Use DDE", 0),

    // Updates.
    WithTransferKey(NumberOption(u"Ondrel Never Check For Updates", 0),
                    u"FRW Never Check For Updates"),
    WithTransferKey(
        WithRule(CatalogueEntry(u"Ondrel Update Prompt Date", CatalogueKind::UnsignedLong),
                 CatalogueRule::CurrentTime),
        u"FRW Update Prompt Date"),

    // File transfer: used by the file-transfer program, kept and saved by every program.
    WithRule(NumberOption(u"Transfer Type", 3), CatalogueRule::TransferType),
    NumberOption(u"Overwrite Action", 0),
    TextOption(u"Anonymous Password"),
    NumberOption(u"Enable Log File", 0),
    TextOption(u"Log File"),
    TextOption(u"File Permissions"),
    TextOption(u"Directory Permissions"),
    NumberOption(u"Timeout", 180),
    NumberOption(u"Log Buffer Size", 500),
    TextOption(u"Initial Local Folder"),
    TextOption(u"Last Local Directory"),
    TextOption(u"Cache Directory"),
    TextOption(u"Default Download Directory"),
    TextOption(u"Download Directory"),
    NumberOption(u"Receive Buffer Size", -1),
    NumberOption(u"Send Buffer Size", -1),
    NumberOption(u"Move Files To Recycle Bin", 1),
    NumberOption(u"Remote Edit Upload Action", 0),
    NumberOption(u"Remote Edit Upload On Modify", 0),
    NumberOption(u"Keep Alive", 0),
    NumberOption(u"Data Connection Type", 2),
    NumberOption(u"Disable Server To Server Transfers", 0),
    FlagOption(u"Disable Directory Tree Detection", false),
    FlagOption(u"Verify Retrieve File Status", true),
    FlagOption(u"Resolve Symbolic Links", false),
    NumberOption(u"Close on Disconnect", 0),
    TextOption(u"Open With Program Title", u"Notepad"),
    NumberOption(u"Open With Transfer Type", 1),
    NumberOption(u"Restore Session Directory", 0),
    NumberOption(u"Retry Attempts", 20),
    NumberOption(u"Retry Delay", 10),
    NumberOption(u"Hide Dot Files", 1),
    NumberOption(u"Display Local Time for Remote Files", 0),
    NumberOption(u"Hide Hidden Files", 0),
    NumberOption(u"Display Path in Title Bar", 0),
    NumberOption(u"Display Explorer Filenames", 0),
    NumberOption(u"Display Attributes Column", 0),
    NumberOption(u"List View Number Style", 0),
    NumberOption(u"Transfer View Number Style", 2),
    NumberOption(u"Display Folder Tree", 1),
    NumberOption(u"Display Log", 1),
    FlagOption(u"Retain File Version Number", false),
    NumberOption(u"Prompt to Resume on Connect", 1),
    LogColorOption(u"Log Command Text Color"),
    LogColorOption(u"Log Response Text Color"),
    LogColorOption(u"Log Status Text Color"),
    LogColorOption(u"Log Warning Text Color"),
    LogColorOption(u"Log Error Text Color"),
    PlacementOption(u"MainFrame Window Size"),
    PlacementOption(u"LocalFrame Window Size"),
    PlacementOption(u"RemoteFrame Window Size"),
    PlacementOption(u"Transfer Window Placement"),
    PlacementOption(u"Synchronize Window Placement"),
    NumberOption(u"Save Session Window Attributes", 0),
    ListViewOption(u"Local ListView State"),
    ListViewOption(u"Remote ListView State"),
    ListViewOption(u"SyncDBDialog ListView State"),
    ListViewOption(u"Synchronize ListView State"),
    ListViewOption(u"Transfer Queue State"),
    FrameOption(u"Local ExplorerFrame State", u"1,-1,200"),
    FrameOption(u"Remote ExplorerFrame State", u"1,1000,200"),
    FrameOption(u"Synchronize ExplorerFrame State", u"1,0,-1"),
    FlagOption(u"Always Prompt For Auth Info", false),
    FlagOption(u"Show Transfer Queue Window", true),
    FlagOption(u"Suspend Queued Transfers", false),
    NumberOption(u"Transfer Queue Height", 150),
    FlagOption(u"Installed FTP Sites", false),
    FlagOption(u"Never Use Cached File for Remote Editing", false),
    FlagOption(u"Use Previous QuickSync Settings", false),

    // Sounds.
    TextOption(u"Connect Sound File"),
    TextOption(u"Disconnect Sound File"),
    TextOption(u"Transfer Complete Sound File"),
    TextOption(u"Error Sound File"),

    // Markers of one-time conversions.
    FlagOption(u"QLTN Firewall Migrated", false),
    TextOption(u"Version", kGlobalConfigVersion),
    WithFlags(FlagOption(u"Ondrel XML File Fixed", false), kCatalogueNotMerged),
    WithFlags(FlagOption(u"Quelltern XML File Fixed", false), kCatalogueNotMerged),
    WithFlags(FlagOption(u"Ferrowin XML File Fixed", false), kCatalogueNotMerged),
});

}  // namespace

// The span points into the constant array and copies nothing. It stays valid for the life of the
// process, which lets a GlobalRangedNumber hold a reference to its row. Code that passes a
// temporary copy of an entry to MakeGlobalOption would lose that guarantee.
std::span<const GlobalOptionEntry> GlobalOptionCatalogue() {
    return kCatalogue;
}

// Example: "Show Toolbar" becomes "Show Toolbar FRW" for the transfer program, while "Window
// Placement" has no second name and is the same for both, so they share that value when they use
// one store. Pass the same `transferProgram` for loading and saving, or a value read under one
// name is written under the other. The result points to the entry's own text and is not to be
// freed.
const char16_t* GlobalOptionName(const GlobalOptionEntry& entry, bool transferProgram) {
    return transferProgram && entry.transferName ? entry.transferName : entry.name;
}
