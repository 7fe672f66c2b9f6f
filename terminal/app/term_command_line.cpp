// The second layer of the command line: the options, the sessions and the connection
// arguments.
#include "terminal/app/term_command_line.h"

#include <cstdlib>
#include <string>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/terminal_config.h"
#include "ondrel/messages.h"
#include "profile/policies.h"
#include "terminal/app/app_command_line.h"
#include "terminal/app/user_reports.h"

namespace {

constexpr char16_t kDefaultSessionName[] = u"Default";
constexpr char16_t kFirewallPrefix[] = u"/FIREWALL=";
// Counts the characters of kFirewallPrefix: the slash, eight letters and the equals sign make 10.
// The two must change together, because this length also decides where the firewall's name begins.
constexpr int kFirewallPrefixLength = 10;

bool IsOption(const YUnicodeString& argument, const char16_t* name) {
    // The whole argument must match, in any case: "/nosave" is the option "/NOSAVE", while
    // "/NOSAVE1" is not.
    return argument.CompareNoCase(name) == 0;
}

// A decimal number as the platform's _wtoi reads it: 0 when the text is no number.
int ReadNumber(const YUnicodeString& text) {
    // Digits are read up to the first other character, so "132x" gives 132 and "wide" gives 0. The
    // converted text is a temporary that lives until the end of this statement, long enough for
    // atoi but not for a pointer kept beyond it.
    return std::atoi(YString(text).operator const char*());
}

// The name is taken by value, so the replacement leaves the caller's text alone: "Lab/Router"
// comes back as "Lab\Router".
YUnicodeString ToStorePath(YUnicodeString name) {
    name.Replace(u'/', u'\\');
    return name;
}

// Appends the arguments the command line holds after its switches, in order.
void AddArguments(const YCommandLine& commandLine, YList<YUnicodeString>& arguments) {
    YArray<YUnicodeString> words;
    commandLine.GetArguments(words);
    for (int i = 0; i < words.GetSize(); ++i) {
        arguments.AddTail(words[i]);
    }
}

// Notes a firewall option ("/FIREWALL=name", "/FIREWALL", "/PROXY", "/SOCKS"); false for any
// other argument.
bool TakeFirewallOption(const YUnicodeString& argument, TermCommandLine::ParsedOptions& parsed) {
    // "/firewall=corp" passes the test on its first 10 characters and leaves "corp" as the name.
    // With nothing after the equals sign the name is empty, which later counts the same as a bare
    // "/FIREWALL".
    if (argument.GetLength() >= kFirewallPrefixLength &&
        argument.Left(kFirewallPrefixLength).CompareNoCase(kFirewallPrefix) == 0) {
        parsed.firewall = true;
        parsed.firewallName = argument.Mid(kFirewallPrefixLength);
        return true;
    }
    if (IsOption(argument, u"/FIREWALL") || IsOption(argument, u"/PROXY") ||
        IsOption(argument, u"/SOCKS")) {
        // Only the flag is set here, so a name noted by an earlier "/FIREWALL=name" stays in
        // force.
        parsed.firewall = true;
        return true;
    }
    return false;
}

// The result is not valid when the database has no such session, so callers test IsValid before
// they use it.
YUnknownPointer<ISessionConfig> LookupSession(const YUnicodeString& path) {
    SessionDatabase database;
    YUnknownPointer<ISessionConfig> session;
    session.Attach(database.Lookup(path));
    return session;
}

void MarkOpenedFromCommandLine(ISessionConfig& session) {
    // Only a SessionConfig carries the mark; any other implementation of the interface passes
    // through unmarked.
    if (auto* config = dynamic_cast<SessionConfig*>(&session)) {
        config->SetCommandLine(true);
    }
}

// The first argument chooses the protocol of the Default session: "/name" (taken) or
// "name:..." (left for the protocol), the first row of the table that matches. A desktop
// opens SSH links ("ssh://...") with the program as the handler of SSH2 ones: they choose
// the row "SSH2".
void ChooseProtocol(YList<YUnicodeString>& arguments, ISessionConfig& session) {
    if (arguments.IsEmpty()) {
        return;
    }
    YUnicodeString first = arguments.GetHead();
    if (first.GetLength() >= 4 && first.Left(4).CompareNoCase(u"ssh:") == 0) {
        first = YUnicodeString(u"SSH2") + first.Mid(3);
    }
    const ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        const YUnicodeString& name = table[i].protocolName;
        // A row without a name would otherwise match a lone "/" or any argument that starts with a
        // colon.
        if (name.IsEmpty()) {
            continue;
        }
        if (first.CompareNoCase(YUnicodeString(u"/") + name) == 0) {
            session.SetTerminalProtocol(name);
            // The switch has done its work and is removed, so that the protocol's own parsing
            // starts at the word after it.
            arguments.RemoveHead();
            return;
        }
        // The colon belongs to the prefix, so a name that is merely the start of a longer word
        // does not match. When no row matches, the session keeps the protocol it had and the
        // argument stays in the list.
        const YUnicodeString prefix = name + u":";
        if (first.GetLength() >= prefix.GetLength() &&
            first.Left(prefix.GetLength()).CompareNoCase(prefix) == 0) {
            session.SetTerminalProtocol(name);
            return;
        }
    }
}

}  // namespace

// The next word is the value whatever it looks like: "/N /NOSAVE" names the tab "/NOSAVE". When no
// word is left the value stays untouched and the result is false, on which ParseOptions stops.
bool TermCommandLine::TakeValue(YList<YUnicodeString>& arguments, const char16_t* option,
                                YUnicodeString& value, bool reportMissing) {
    if (arguments.IsEmpty()) {
        if (reportMissing) {
            TellUser(OND_W_OPTION_NEEDS_ARGUMENT, {option});
        }
        return false;
    }
    value = arguments.RemoveHead();
    return true;
}

// Eats options from the head of the list and stops at the first word it does not know, so options
// must come before the connection arguments: in "/NOMENU host /NOSAVE" the last word is left for
// the protocol. Settings made before a stop remain. A null global marks a line handed over by
// another process, for which the options that change global settings are refused.
void TermCommandLine::ParseOptions(YList<YUnicodeString>& arguments, GlobalConfig* global,
                                   ParsedOptions& parsed) {
    while (!arguments.IsEmpty()) {
        const YUnicodeString argument = arguments.RemoveHead();
        YUnicodeString value;
        if (IsOption(argument, u"/SHOW_CONNECT_DIALOG_ONLY")) {
            connectDialogOnly_ = true;
            return;
        }
        if (IsOption(argument, u"/S")) {
            if (!TakeValue(arguments, u"/S", value, false)) {
                return;
            }
            // Names are only collected here, in order and with repeats. Process looks them up once
            // all options are read.
            parsed.sessionNames.Add(ToStorePath(value));
        } else if (IsOption(argument, u"/SCRIPT")) {
            if (!TakeValue(arguments, u"/SCRIPT", value, false)) {
                return;
            }
            scriptPath_ = ExpandConfigRelativePath(value);
        } else if (IsOption(argument, u"/MAX_COLS")) {
            if (!TakeValue(arguments, u"/MAX_COLS", value, true)) {
                return;
            }
            const int number = ReadNumber(value);
            if (number > kLargestMaxCols) {
                maxCols_ = kLargestMaxCols;
                TellUser(OND_W_MAX_COLS_TOO_LARGE);
            } else if (number < kSmallestMaxCols) {
                maxCols_ = kSmallestMaxCols;
                TellUser(OND_W_MAX_COLS_TOO_SMALL);
            } else {
                maxCols_ = number;
            }
        } else if (IsOption(argument, u"/NOMENU")) {
            noMenu_ = true;
        } else if (IsOption(argument, u"/NOTOOLBAR")) {
            noToolbar_ = true;
        } else if (IsOption(argument, u"/NOSELECT")) {
            noSelect_ = true;
        } else if (IsOption(argument, u"/NOSAVE")) {
            // The refused option is reported and skipped, and the options after it are still read.
            if (global == nullptr) {
                TellUser(OND_W_OPTION_NOT_WITH_T, {u"/NOSAVE"});
                continue;
            }
            noSave_ = true;
            YLock lock(global);
            global->Set(opt::global::AutoSaveOptions, false);
        } else if (IsOption(argument, u"/POS") || IsOption(argument, u"/POS_INTERNAL")) {
            // Both spellings read the same two values. They differ in the last parameter:
            // "/POS_INTERNAL" moves the window without setting positionGiven_.
            if (!ParsePosition(arguments, global, IsOption(argument, u"/POS"))) {
                return;
            }
        } else if (TakeFirewallOption(argument, parsed)) {
            continue;
        } else if (IsOption(argument, u"/TITLEBAR")) {
            if (!TakeValue(arguments, u"/TITLEBAR", titleBar_, true)) {
                return;
            }
        } else if (IsOption(argument, u"/N")) {
            if (!TakeValue(arguments, u"/N", tabName_, true)) {
                return;
            }
        } else if (IsOption(argument, u"/COLOR_SCHEME")) {
            if (!TakeValue(arguments, u"/COLOR_SCHEME", value, false)) {
                return;
            }
            // The scheme's name has already left the list, so skipping the option skips its value
            // too, and the name cannot be mistaken for a connection argument.
            if (global == nullptr) {
                TellUser(OND_W_OPTION_NOT_WITH_T, {u"/COLOR_SCHEME"});
                continue;
            }
            YLock lock(global);
            // A name that is not among the schemes is passed over without a message, and
            // colorScheme_ keeps what it had.
            if (global->GetColorSchemes().Exists(value)) {
                colorScheme_ = value;
            }
        } else {
            // The loop has already removed this word, so it goes back to the head, where
            // ApplyProtocolArguments expects the first connection argument.
            arguments.AddHead(argument);
            return;
        }
    }
}

bool TermCommandLine::ParsePosition(YList<YUnicodeString>& arguments, GlobalConfig* global,
                                    bool given) {
    if (arguments.GetCount() < 2) {
        TellUser(OND_W_POS_NEEDS_TWO_ARGUMENTS);
        return false;
    }
    const YUnicodeString x = arguments.RemoveHead();
    const YUnicodeString y = arguments.RemoveHead();
    // Both values were removed before this test, so a refused option leaves no numbers behind. The
    // result is true because the options that follow can still be read.
    if (global == nullptr) {
        TellUser(OND_W_OPTION_NOT_WITH_T, {u"/POS"});
        return true;
    }
    int left = 0;
    int top = 0;
    // The sides are parsed into copies that start from the present ones, so a value that does not
    // parse cannot change the member.
    bool fromRight = xFromRight_;
    bool fromBottom = yFromBottom_;
    if (!TerminalConfig::ParseXtermPosition(x, left, fromRight)) {
        TellUser(OND_W_POS_DOES_NOT_PARSE, {u"x", ToU16View(x), ToU16View(y)});
        return false;
    }
    YLock lock(global);
    global->Set(opt::global::XPosition, left);
    xFromRight_ = fromRight;
    if (!TerminalConfig::ParseXtermPosition(y, top, fromBottom)) {
        TellUser(OND_W_POS_DOES_NOT_PARSE, {u"y", ToU16View(x), ToU16View(y)});
        return false;
    }
    global->Set(opt::global::YPosition, top);
    yFromBottom_ = fromBottom;
    // Reached only when both coordinates have parsed, so positionGiven_ stands for a complete
    // position.
    if (given) {
        positionGiven_ = true;
    }
    return true;
}

namespace {

// The first layer of a handed-over line without the switches only its own start acts on.
bool ParseHandedOver(const std::u16string& commandLine, CommandLine& firstLayer,
                     YReportMessageParams& report) {
    if (!firstLayer.Parse(commandLine.c_str(), report)) {
        return false;
    }
    firstLayer.ExtractSwitch(u"/T");
    firstLayer.ExtractSwitch(u"/TIME");
    return true;
}

bool HasHostName(ISessionConfig& session) {
    const ConnectConfig* connect = session.GetTermConnectConfig();
    return connect != nullptr && !connect->GetHostname().IsEmpty();
}

}  // namespace

// True says only that the first layer could be parsed; what Process made of the rest shows in the
// sessions. The null global keeps the handed-over line from changing this process's global
// settings, and the options object is dropped at the end, so of all options only the effects on
// the sessions survive.
bool TermCommandLine::ProcessHandedOver(const std::u16string& commandLine,
                                        std::vector<YUnknownPointer<ISessionConfig>>& sessions,
                                        YReportMessageParams& report) {
    CommandLine firstLayer;
    if (!ParseHandedOver(commandLine, firstLayer, report)) {
        return false;
    }
    TermCommandLine options;
    options.Process(firstLayer, nullptr, sessions);
    return true;
}

// Fills the result only after all checks have passed, so a caller recognises failure by its empty
// session list. Report is not set on every such path: where Process fails, the user may have been
// told directly through TellUser.
TermCommandLine::HandOver TermCommandLine::ReadHandOver(const std::u16string& commandLine,
                                                        YReportMessageParams& report) {
    HandOver handOver;
    CommandLine firstLayer;
    if (!ParseHandedOver(commandLine, firstLayer, report)) {
        return handOver;
    }
    if (!firstLayer.HasArguments()) {
        report.Reset(OND_E_HANDOVER_WITHOUT_HOST);
        return handOver;
    }
    TermCommandLine options;
    std::vector<YUnknownPointer<ISessionConfig>> sessions;
    const bool processed = options.Process(firstLayer, nullptr, sessions);
    // A failed Process is tolerated while the first session has a host name. With "/S missing"
    // followed by connection arguments, the missing name is reported, the Default session takes
    // the arguments, and the hand-over goes on if they gave it a host.
    if (sessions.empty() || (!processed && !HasHostName(*sessions.front().Get()))) {
        return handOver;
    }
    // The Default session without a host name has nothing to connect to, whereas a stored session
    // is let through here as it is.
    if (sessions.front()->IsDefaultSession() && !HasHostName(*sessions.front().Get())) {
        report.Reset(OND_E_HANDOVER_WITHOUT_HOST);
        return handOver;
    }
    handOver.sessions = std::move(sessions);
    handOver.tabName = options.TakeTabName();
    handOver.scriptPath = options.TakeScriptPath();
    handOver.arguments = firstLayer.GetScriptArguments();
    return handOver;
}

// Works in three stages: read the options, look up the named sessions, then give the remaining
// words to the first session. Sessions are appended to the caller's vector, so one already in it
// would keep the Default session out and receive the arguments itself.
bool TermCommandLine::Process(const CommandLine& commandLine, GlobalConfig* global,
                              std::vector<YUnknownPointer<ISessionConfig>>& sessions) {
    YList<YUnicodeString> arguments;
    AddArguments(commandLine, arguments);
    ParsedOptions parsed;
    ParseOptions(arguments, global, parsed);

    bool succeeded = true;
    for (int i = 0; i < parsed.sessionNames.GetSize(); ++i) {
        const YUnicodeString& name = parsed.sessionNames[i];
        YUnknownPointer<ISessionConfig> session = LookupSession(name);
        if (!session.IsValid()) {
            TellUser(OND_E_SESSION_NOT_FOUND, {ToU16View(name)});
        } else if (session->IsDefaultSession()) {
            TellUser(OND_W_DEFAULT_SESSION_WITH_S);
        } else if (!session->CanConnectTerminalConfig()) {
            TellUser(OND_W_SESSION_WITHOUT_PROTOCOL, {ToU16View(name)});
        } else {
            MarkOpenedFromCommandLine(*session.Get());
            sessions.push_back(session);
            // Skips the failure mark that the three rejecting branches share. One bad name does
            // not stop the others: "/S a /S missing /S b" opens a and b, and the result is false.
            continue;
        }
        succeeded = false;
    }
    // Covers a line without "/S" as well as one whose names were all rejected; in the second case
    // the result stays false although a session is returned.
    if (sessions.empty()) {
        YUnknownPointer<ISessionConfig> session = LookupSession(kDefaultSessionName);
        if (!session.IsValid()) {
            return false;
        }
        MarkOpenedFromCommandLine(*session.Get());
        sessions.push_back(session);
    }
    // The call stands left of "&&" so that it runs even after a name has failed; the other way
    // round, the sessions that were found would lose their arguments.
    return ApplyProtocolArguments(arguments, parsed, *sessions.front().Get()) && succeeded;
}

// Understands only "/S name" and the firewall options; the first other word ends the scan and goes
// to the protocol with all that follow. Each word is looked at first and removed once recognised,
// so nothing has to be put back.
bool TermCommandLine::ProcessConnectString(const YUnicodeString& connectString,
                                           YUnknownPointer<ISessionConfig>& session) {
    YCommandLine split;
    YReportMessageParams ignored;
    split.Parse(connectString, ignored);
    YList<YUnicodeString> arguments;
    AddArguments(split, arguments);
    ParsedOptions parsed;
    YUnicodeString name = kDefaultSessionName;
    while (!arguments.IsEmpty()) {
        const YUnicodeString argument = arguments.GetHead();
        // A final "/S" without a name fails the count test and stays in the list as a connection
        // argument. When "/S" is repeated the last name wins, unlike in Process, which opens each.
        if (IsOption(argument, u"/S") && arguments.GetCount() >= 2) {
            arguments.RemoveHead();
            name = ToStorePath(arguments.RemoveHead());
        } else if (TakeFirewallOption(argument, parsed)) {
            arguments.RemoveHead();
        } else {
            break;
        }
    }
    bool succeeded = true;
    session = LookupSession(name);
    if (!session.IsValid()) {
        TellUser(OND_E_SESSION_NOT_FOUND, {ToU16View(name)});
        // The Default session stands in for the missing one and still takes the arguments, so a
        // false result can come with a valid session.
        succeeded = false;
        session = LookupSession(kDefaultSessionName);
        if (!session.IsValid()) {
            return false;
        }
    }
    if (!ApplyProtocolArguments(arguments, parsed, *session.Get())) {
        return false;
    }
    MarkOpenedFromCommandLine(*session.Get());
    return succeeded;
}

// Expects the options to be gone from the list already. False means the session has no valid
// terminal configuration, and then neither the arguments nor the firewall choice is applied.
bool TermCommandLine::ApplyProtocolArguments(YList<YUnicodeString>& arguments,
                                             const ParsedOptions& parsed, ISessionConfig& session) {
    if (!session.HasValidTerminalConfig()) {
        return false;
    }
    if (!arguments.IsEmpty()) {
        // The Default session, whether start-up marked it or a command line fell back on
        // it, takes its protocol from the line.
        ConnectConfig* connect = session.GetTermConnectConfig();
        if (session.IsDefaultSession() ||
            (connect != nullptr && connect->IsDefaultSession() != 0)) {
            ChooseProtocol(arguments, session);
        }
        // The configuration is asked for again because ChooseProtocol may have switched the
        // protocol since connect was read.
        if (ConnectConfig* chosen = session.GetTermConnectConfig()) {
            chosen->ProcessCommandLine(arguments);
        }
    }
    // A named firewall always applies, as a temporary one. A bare "/FIREWALL" only fills a gap: a
    // stored session set to "None" gets the Default session's firewall, while one that names its
    // own keeps it. The Default session is left out, since it would only copy from itself.
    if (!parsed.firewallName.IsEmpty()) {
        session.SetTemporaryFirewallName(parsed.firewallName);
    } else if (parsed.firewall && !session.IsDefaultSession() &&
               session.GetFirewallName() == u"None") {
        if (YUnknownPointer<ISessionConfig> fallback = LookupSession(kDefaultSessionName);
            fallback.IsValid()) {
            session.SetFirewallName(fallback->GetFirewallName());
        }
    }
    return true;
}

// Hands the name over once: the member is emptied, so a second call returns an empty name and no
// later tab gets it again.
YUnicodeString TermCommandLine::TakeTabName() {
    YUnicodeString name = tabName_;
    tabName_.Empty();
    return name;
}

YUnicodeString TermCommandLine::TakeScriptPath() {
    YUnicodeString path = scriptPath_;
    scriptPath_.Empty();
    return path;
}

YUnicodeString TermCommandLine::GetArgument(int i) const {
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    // An index outside the range gives an empty text, so callers may ask for an argument that was
    // not passed.
    if (i < 0 || i >= GetArgumentCount()) {
        return YUnicodeString();
    }
    const std::u16string& argument = arguments_[static_cast<std::size_t>(i)];
    return ToYUnicodeString(argument);
}
