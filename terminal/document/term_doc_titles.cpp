// Tab labels and window titles: the session's name (the host for "Default"), or its
// "Title Bar" template; "SFTP-" before an SFTP tab's label; " (n)" after a label another
// tab shows already; the command line's title over every window title.
#include "foundation/strings.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/title_bar_template.h"

namespace {

std::u16string HostOf(ISessionConfig& config) {
    const ConnectConfig* connect = config.GetTermConnectConfig();
    return connect != nullptr ? ToU16String(connect->GetHostname()) : std::u16string();
}

}  // namespace

std::u16string TermDoc::FormatTitle(ISessionConfig& config, const std::u16string& prefix,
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
    if (connect != nullptr && connect->PassParameters() != 0) {
        name = ToU16String(connect->GetHostname());
    } else if (TermSession* active = GetActiveSession()) {
        name = active->Window().GetTitle();
    }
    return prefix + name + (prefix.empty() ? u"" : u"...") + u" - " + kApplicationName;
}

std::u16string TermDoc::MakeTabLabel(TermSession& session, const std::u16string& requested) {
    SessionConfig* config = session.GetSessionConfigObject();
    std::u16string label = requested;
    if (label.empty() && config != nullptr) {
        label = ToU16String(config->GetSessionName());
    }
    if (label == kDefaultSession && config != nullptr) {
        label = HostOf(*config);
    }
    if (config != nullptr && config->Get(opt::UseTitleBar)) {
        label = FormatTitle(*config, u"", u"");
    }
    if (session.IsSftpTab() && label.find(u"SFTP-") == std::u16string::npos) {
        label = u"SFTP-" + label;
    }
    std::u16string candidate = label;
    int counter = 0;
    for (int i = 0; i < GetSessionCount(); ++i) {
        TermSession& other = SessionOf(i);
        if (&other != &session && other.Window().GetTitle() == candidate) {
            ++counter;
            const std::string number = std::to_string(counter);
            candidate = label + u" (" + std::u16string(number.begin(), number.end()) + u")";
            i = -1;  // start again from the first tab
        }
    }
    return candidate;
}

void TermDoc::SetUserTitle(TermSession& session, const std::u16string& label) {
    if (IndexOfTab(session) < 0) {
        return;
    }
    session.Window().SetTitle(label, false, true);
    if (GetActiveSession() == &session) {
        SetWindowTitle(session.Window().GetWindowTitle());
    }
}

void TermDoc::SetWindowTitle(const std::u16string& text) {
    const std::u16string given = services_->GetCommandLineTitle();
    window_->SetWindowText(given.empty() ? text : given);
}

void TermDoc::ShowConnectingTitle(ISessionConfig& config, const std::u16string& prefix,
                                  const std::u16string& extra) {
    SetWindowTitle(FormatTitle(config, prefix, extra));
}
