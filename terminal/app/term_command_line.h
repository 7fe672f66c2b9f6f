// TermCommandLine: the second layer of the program's command line. It takes the window and
// session options ("/S", "/SCRIPT", "/N", "/POS" ...) from the front of what the first layer
// left, works out the sessions to open, and hands the rest to the chosen protocol as its
// connection arguments. The application keeps one for its own command line (the options
// every window reads); a window makes a fresh one for a command line another start hands
// over, and a script for its connect strings.
//
// Option names compare without regard to case but only in their '/' form: any other
// argument (a '-' form, an unknown switch, a host name) ends the options, and it and
// everything after it are connection arguments. What an option finds wrong is told to the
// user as a report of the calling thread (never a box that waits), and parsing goes on or
// stops as each option says.
//
// The script path and the tab name are handed to the first session that opens (Take...).
#pragma once

#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/list.h"
#include "foundation/report.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "linkdesk/config/session_config_interface.h"
#include "terminal/emulation/display/display_services.h"

class CommandLine;
class GlobalConfig;

class TermCommandLine : public IDisplayCommandLine {
public:
    // The options of this layer, for the first layer's switch rule.
    static constexpr const char16_t* kSwitchNames[] = {u"/SHOW_CONNECT_DIALOG_ONLY",
                                                       u"/S",
                                                       u"/SCRIPT",
                                                       u"/MAX_COLS",
                                                       u"/NOMENU",
                                                       u"/NOTOOLBAR",
                                                       u"/NOSAVE",
                                                       u"/NOSELECT",
                                                       u"/POS",
                                                       u"/POS_INTERNAL",
                                                       u"/FIREWALL",
                                                       u"/PROXY",
                                                       u"/SOCKS",
                                                       u"/TITLEBAR",
                                                       u"/N",
                                                       u"/COLOR_SCHEME"};
    // The widest terminal before start-up reads "Max Columns", and the range "/MAX_COLS"
    // is kept in.
    static constexpr int kInitialMaxCols = 1320;
    static constexpr int kSmallestMaxCols = 132;
    static constexpr int kLargestMaxCols = 1024;

    // What the options found that is not kept in the object: the firewall choice and the
    // session names, in order ('/' turned into '\').
    struct ParsedOptions {
        bool firewall = false;
        YUnicodeString firewallName;
        YStringArray sessionNames;
    };

    // Takes the options from the front of the arguments and acts on them (see the file
    // comment). Options that change global settings ("/NOSAVE", "/POS", "/COLOR_SCHEME")
    // need `global`; without it each reports 0xA100003D instead.
    void ParseOptions(YList<YUnicodeString>& arguments, GlobalConfig* global,
                      ParsedOptions& parsed);

    // The sessions a first-layer command line names, each with a reference: the "/S"
    // sessions that exist, can connect and are not the Default session (the others
    // reported), else "Default"; all marked as opened from the command line. The
    // connection arguments and the firewall options go to the first session. False when a
    // named session was not used or applying the arguments failed.
    // The options that change global settings act on `global`: the program's own start
    // passes its global configuration, a line handed over by another start passes none.
    bool Process(const CommandLine& commandLine, GlobalConfig* global,
                 std::vector<YUnknownPointer<ISessionConfig>>& sessions);

    // The sessions of a command line another start handed over ("/T"): both layers, with
    // "/T" and "/TIME" dropped, and without the global configuration, which belongs to the
    // running instance and its user ("/NOSAVE", "/POS", "/COLOR_SCHEME" are reported).
    // False with the report filled when the first layer refuses the line.
    static bool ProcessHandedOver(const std::u16string& commandLine,
                                  std::vector<YUnknownPointer<ISessionConfig>>& sessions,
                                  YReportMessageParams& report);

    // What a window opens for a command line another start handed over ("/T" included):
    // the sessions of ProcessHandedOver with the line's "/N" tab name (for each of them),
    // "/SCRIPT" path and "/ARG" values. Nothing to open when the line names nothing but
    // "/T", when the sessions are the Default one without a host name (each with
    // 0xE100002F in the report), when the first layer refuses the line (its report), or
    // when processing failed and the first session has no host name (no report: the
    // problems were told as they were found).
    struct HandOver {
        std::vector<YUnknownPointer<ISessionConfig>> sessions;
        YUnicodeString tabName;
        YUnicodeString scriptPath;
        std::vector<std::u16string> arguments;
    };
    static HandOver ReadHandOver(const std::u16string& commandLine, YReportMessageParams& report);

    // The session of a script's connect string ("/S name", "/FIREWALL=..." and the
    // connection arguments): the named session, or "Default" with 0xE100001F reported when
    // it does not exist (the result is false then, as when applying the arguments fails).
    bool ProcessConnectString(const YUnicodeString& connectString,
                              YUnknownPointer<ISessionConfig>& session);

    // Gives the session the connection arguments: on the Default session the first one may
    // choose the protocol ("/name" is taken, "name:" stays for the protocol); the protocol's
    // configuration takes the rest; then the firewall: a name is used for this connection,
    // the flag alone gives a session without one the Default session's. False when the
    // session has no protocol configuration.
    static bool ApplyProtocolArguments(YList<YUnicodeString>& arguments,
                                       const ParsedOptions& parsed, ISessionConfig& session);

    // --- What the program reads ------------------------------------------------------------

    int GetMaxCols() override { return maxCols_; }
    void SetMaxCols(int maxCols) { maxCols_ = maxCols; }
    YUnicodeString GetColorSchemeName() override { return colorScheme_; }
    bool IsNoSelect() override { return noSelect_; }
    const YUnicodeString& GetTitleBar() const { return titleBar_; }
    bool IsNoMenu() const { return noMenu_; }
    bool IsNoToolbar() const { return noToolbar_; }
    bool IsNoSave() const { return noSave_; }
    bool IsPositionGiven() const { return positionGiven_; }
    // "/POS" counted from the right or bottom edge (an xterm position such as -10).
    bool IsXFromRight() const { return xFromRight_; }
    bool IsYFromBottom() const { return yFromBottom_; }
    bool IsConnectDialogOnly() const { return connectDialogOnly_; }

    // The first session's tab name and script path; each is handed out once.
    YUnicodeString TakeTabName();
    YUnicodeString TakeScriptPath();
    bool HasScriptPath() const { return !scriptPath_.IsEmpty(); }
    void SetScriptPath(const YUnicodeString& path) { scriptPath_ = path; }

    // The script arguments ("/ARG"); an argument past the end is empty.
    int GetArgumentCount() const { return static_cast<int>(arguments_.size()); }
    YUnicodeString GetArgument(int i) const;
    void SetArguments(const std::vector<std::u16string>& arguments) { arguments_ = arguments; }

private:
    // Takes "/POS" x and y; false when parsing stops.
    bool ParsePosition(YList<YUnicodeString>& arguments, GlobalConfig* global, bool given);
    // Takes the value of an option that needs one; false (and 0xA100003A) without it.
    static bool TakeValue(YList<YUnicodeString>& arguments, const char16_t* option,
                          YUnicodeString& value, bool reportMissing);

    YUnicodeString titleBar_;
    YUnicodeString tabName_;
    YUnicodeString scriptPath_;
    std::vector<std::u16string> arguments_;
    bool noMenu_ = false;
    bool noToolbar_ = false;
    bool noSave_ = false;
    bool noSelect_ = false;
    bool positionGiven_ = false;
    bool xFromRight_ = false;
    bool yFromBottom_ = false;
    int maxCols_ = kInitialMaxCols;
    bool connectDialogOnly_ = false;
    YUnicodeString colorScheme_;
};
