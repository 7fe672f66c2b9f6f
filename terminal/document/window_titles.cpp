// Tab labels and window titles from the sessions' configurations.
#include "terminal/document/window_titles.h"

#include "foundation/strings.h"
#include "linkdesk/config/session_config.h"
#include "terminal/document/title_bar_template.h"
#include "terminal/session/host/document_sessions.h"
#include "terminal/session/term_session.h"

namespace {

// Empty when the configuration has no connection part.
std::u16string HostOf(ISessionConfig& config) {
    const ConnectConfig* connect = config.GetTermConnectConfig();
    return connect != nullptr ? ToU16String(connect->GetHostname()) : std::u16string();
}

}  // namespace

// The title comes from the template when the configuration is a SessionConfig with UseTitleBar on;
// otherwise it is built from a host or tab name, and `extra` is not used.
std::u16string WindowTitles::FormatTitle(ISessionConfig& config, const std::u16string& prefix,
                                         const std::u16string& extra) {
    auto* session = dynamic_cast<SessionConfig*>(&config);
    if (session != nullptr && session->Get(opt::UseTitleBar)) {
        TitleBarFields fields;
        fields.session = ToU16String(config.GetSessionName());
        if (const ConnectConfig* connect = config.GetTermConnectConfig()) {
            fields.host = ToU16String(connect->GetHostname());
            fields.port = connect->GetPort();
            fields.user = ToU16String(connect->GetUsername());
        }
        fields.extra = extra;
        return prefix + ExpandTitleBarTemplate(ToU16String(session->Get(opt::TitleBar)), fields);
    }
    std::u16string name;
    const ConnectConfig* connect = config.GetTermConnectConfig();
    // The configuration's own host is used only when PassParameters is non-zero. Otherwise the
    // active session's title stands in, and with no active session the name stays empty.
    if (connect != nullptr && connect->PassParameters() != 0) {
        name = ToU16String(connect->GetHostname());
    } else if (TermSession* active = tabs_.GetActiveSession()) {
        name = active->Window().GetTitle();
    }
    // The dots appear only with a prefix: "Opening " and "alpha" give "Opening alpha..." before
    // the dash and application name, while an empty prefix gives plain "alpha" there.
    return prefix + name + (prefix.empty() ? u"" : u"...") + u" - " + kApplicationName;
}

std::u16string WindowTitles::MakeTabLabel(TermSession& session, const std::u16string& requested) {
    SessionConfig* config = session.GetSessionConfigObject();
    std::u16string label = requested;
    if (label.empty() && config != nullptr) {
        label = ToU16String(config->GetSessionName());
    }
    // This also replaces a requested label that reads "Default", not just the session's own name.
    if (label == kDefaultSession && config != nullptr) {
        label = HostOf(*config);
    }
    if (config != nullptr && config->Get(opt::UseTitleBar)) {
        // The template replaces whatever was chosen above, a requested label included.
        label = FormatTitle(*config, u"", u"");
    }
    // The search covers the whole label, so one that already contains the mark does not get it
    // twice.
    if (session.IsSftpTab() && label.find(u"SFTP-") == std::u16string::npos) {
        label = u"SFTP-" + label;
    }
    // The number rises until no other tab shows the candidate. With tabs "alpha (1)" and "alpha",
    // a new "alpha" meets the second tab and becomes "alpha (1)", then meets the first and becomes
    // "alpha (2)". The session's own tab is skipped, so it can keep its label.
    std::u16string candidate = label;
    int counter = 0;
    for (int i = 0; i < tabs_.GetSessionCount(); ++i) {
        TermSession* other = tabs_.GetSessionAt(i);
        if (other != &session && other->Window().GetTitle() == candidate) {
            ++counter;
            const std::string number = std::to_string(counter);
            candidate = label + u" (" + std::u16string(number.begin(), number.end()) + u")";
            // A new candidate may equal the title of a tab already passed, so the scan restarts;
            // the loop's ++i turns -1 into 0.
            i = -1;  // start again from the first tab
        }
    }
    return candidate;
}

void WindowTitles::SetWindowTitle(const std::u16string& text) {
    const std::u16string given = services_->GetCommandLineTitle();
    window_->SetWindowText(given.empty() ? text : given);
}

void WindowTitles::ShowConnectingTitle(ISessionConfig& config, const std::u16string& prefix,
                                       const std::u16string& extra) {
    SetWindowTitle(FormatTitle(config, prefix, extra));
}
