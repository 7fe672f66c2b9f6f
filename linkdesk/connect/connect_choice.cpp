// The Connect commands of the connect dialog (see connect_choice.h).
#include "linkdesk/connect/connect_choice.h"

#include <utility>

#include "foundation/locks.h"
#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/hostname_prompt_dialog.h"
#include "linkdesk/connect/multi_connect_warning_dialog.h"
#include "platform/framework/dialog.h"
#include "platform/framework/message_box.h"

using namespace platform;

namespace {

// Turns the tree's selection into one of three outcomes: sessions to open in this program, paths
// picked in a browse mode, or a launch of the sibling program. Connect, ConnectWithOther and
// ConnectBoth prepare sessions first, asking for a missing host name, and then usually end the
// dialog through ChooseSessions. The results wait in chosen_, chosenPaths_ and postClose_ until
// the dialog's owner fetches them with the Get methods and RunPostCloseAction. In a browse mode
// the commands shrink to picking paths.
bool TerminalProduct(int product) {
    return product == kProductOndrel || product == kProductQuelltern;
}

}  // namespace

ConnectChoice::ConnectChoice(SessionTree& tree, GlobalConfig& config, Dialog& dialog)
    : tree_(tree), config_(config), dialog_(dialog) {}

// Each pointer in chosen_ carries one reference that belongs to this object. Callers of
// GetChosenSessions hold references of their own, so theirs survive this release.
ConnectChoice::~ConnectChoice() {
    for (ISessionConfig* session : chosen_) {
        session->Release();
    }
}

bool ConnectChoice::BrowseMode() const {
    return tree_.Mode() != ConnectDialogMode::Normal;
}

bool ConnectChoice::BrowsePickAllowed() const {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    bool connectable = false;
    bool anyFolder = false;
    for (const HTREEITEM item : selected) {
        if (tree_.IsFolder(item)) {
            anyFolder = true;
            connectable = true;
        } else if (YUnknownPointer<ISessionConfig> session{tree_.GetSessionConfig(item), true};
                   session.Get() != nullptr) {
            connectable = connectable || CanConnectHere(*session.Get());
        }
    }
    if (tree_.Mode() == ConnectDialogMode::Browse) {
        // Browse mode wants exactly one session that this program can open, and no folder.
        return selected.size() == 1 && !anyFolder && connectable;
    }
    // The remaining browse modes accept a mixed selection as soon as it has one folder or one
    // connectable session: a folder beside a session that cannot connect passes.
    return connectable;
}

bool ConnectChoice::CanConnectHere(const ISessionConfig& session) {
    const int product = GetCurrentAppProductID();
    return (TerminalProduct(product) && session.CanConnectTerminalConfig()) ||
           (product == kProductFerrowin && session.CanConnectTransferConfig());
}

bool ConnectChoice::TerminalPossible(const ISessionConfig& session) {
    return IsQuellternOrOndrelInstalled() && session.CanConnectTerminalConfig();
}

bool ConnectChoice::TransferPossible(const ISessionConfig& session) {
    return CanLaunchFileTransferApp() && session.CanConnectTransferConfig();
}

// Both flags are cleared first, so an early false leaves no stale answer. True means that at least
// one of the two programs can open the session, not necessarily the running one.
bool ConnectChoice::PrepareSessionForConnect(HTREEITEM item, bool& terminal, bool& transfer) {
    terminal = false;
    transfer = false;
    YUnknownPointer<ISessionConfig> session(tree_.GetSessionConfig(item), true);
    if (session.Get() == nullptr) {
        return false;
    }
    const int product = GetCurrentAppProductID();
    ConnectConfig* connection = nullptr;
    if (TerminalProduct(product)) {
        if (session->HasValidTerminalConfig()) {
            const YUnicodeString protocol = session->GetTerminalProtocol();
            // Serial lines and modems have no host.
            if (!(protocol == u"TAPI") && !(protocol == u"Serial")) {
                connection = session->GetTermConnectConfig();
            }
        }
    } else if (product == kProductFerrowin) {
        if (session->HasValidTransferConfig()) {
            connection = session->GetTransferConnectConfig();
        }
    } else {
        return false;
    }
    // A null connection here means that no host name is needed or that the running program has no
    // valid settings for the session, so nothing is asked.
    if (connection != nullptr && connection->GetHostname().IsEmpty()) {
        HostnamePromptDialog prompt(session->GetSessionName(), &dialog_);
        if (prompt.DoModal() != IDOK) {
            return false;
        }
        connection->SetHostname(prompt.GetHostname());
        YReportMessageParams report;
        // A failed save only warns. The host name is already set on the session object, and the
        // checks below go on with it.
        if (!tree_.Database().Save(session.Get(), false, &report)) {
            ShowMessage(dialog_.GetSafeHwnd(), report.GetText(), MB_OK | MB_ICONWARNING);
        }
    }
    terminal = TerminalPossible(*session.Get());
    transfer = TransferPossible(*session.Get());
    return terminal || transfer;
}

// GetSessionConfig hands over a counted reference. It moves into chosen_ for a session this
// program can open and is released at once for any other. The dialog ends with IDOK in either
// case.
void ConnectChoice::ChooseSessions(const std::vector<HTREEITEM>& items) {
    for (const HTREEITEM item : items) {
        ISessionConfig* session = tree_.GetSessionConfig(item);
        if (session == nullptr) {
            continue;
        }
        if (CanConnectHere(*session)) {
            chosen_.push_back(session);
        } else {
            session->Release();
        }
    }
    dialog_.EndDialog(IDOK);
}

std::vector<std::u16string> ConnectChoice::BuildLaunchArguments(HTREEITEM item) const {
    return MakeSiblingSessionArguments(GetApplicationCommandLine(), tree_.GetItemPath(item));
}

void ConnectChoice::CollectChosenPaths(const std::vector<HTREEITEM>& topItems) {
    // Paths from an earlier pick must not mix with the new ones.
    chosenPaths_.RemoveAll();
    for (const HTREEITEM item : topItems) {
        chosenPaths_.Add(tree_.GetItemPath(item));
    }
}

void ConnectChoice::Connect() {
    // Sessions and top items come from the same snapshot, so the prompts shown below cannot change
    // which paths are collected.
    const SessionTree::Selection selection = tree_.GetSelection();
    const std::vector<HTREEITEM>& items = selection.sessions;
    if (BrowseMode()) {
        // A path is picked: nothing is prepared, asked for or saved.
        if (!BrowsePickAllowed()) {
            return;
        }
        CollectChosenPaths(selection.topItems);
        ChooseSessions(items);
        return;
    }
    if (items.empty()) {
        return;
    }
    // Exactly kMultiConnectLimit sessions pass without a warning; one more triggers it.
    if (static_cast<int>(items.size()) > kMultiConnectLimit) {
        YLock lock(&config_);
        YProfile<int>& suppress = config_.Option(opt::global::SuppressMultipleSessionsWarning);
        if (suppress.GetValue() == 0) {
            // The configuration is unlocked before the modal dialog opens, so it is not held while
            // the user decides.
            lock.Unlock();
            MultiConnectWarningDialog warning(suppress, kMultiConnectLimit, &dialog_);
            if (warning.DoModal() != IDOK) {
                return;
            }
        }
    }
    // The flags of the last item prepared: one that fails (its host prompt cancelled) does not
    // take them from the ones before it.
    std::vector<HTREEITEM> prepared;
    bool terminal = false;
    bool transfer = false;
    for (const HTREEITEM item : items) {
        bool itemTerminal = false;
        bool itemTransfer = false;
        if (PrepareSessionForConnect(item, itemTerminal, itemTransfer)) {
            prepared.push_back(item);
            terminal = itemTerminal;
            transfer = itemTransfer;
        }
    }
    const int product = GetCurrentAppProductID();
    // Several prepared sessions are always opened here, whatever the flags say, and ChooseSessions
    // drops those this program cannot open. With three prepared in a terminal program, one of them
    // transfer-only, two are chosen.
    if (prepared.size() > 1 || (TerminalProduct(product) && terminal) ||
        (product == kProductFerrowin && transfer)) {
        CollectChosenPaths(selection.topItems);
        ChooseSessions(prepared);
        return;
    }
    // The one session only the other program can open: it starts, the dialog stays.
    if (prepared.size() == 1 && terminal) {
        // A single session gets this far only when the running program's own flag is false.
        // Preparation guarantees one true flag, so the true one names the other program.
        LaunchTerminalApp(BuildLaunchArguments(prepared.front()));
    } else if (prepared.size() == 1 && transfer) {
        LaunchFileTransferApp(BuildLaunchArguments(prepared.front()));
    }
}

// Only the first selected session is prepared, and it is the one whose path goes to the other
// program.
void ConnectChoice::ConnectWithOther(bool terminalCommand) {
    if (BrowseMode()) {
        Connect();
        return;
    }
    const std::vector<HTREEITEM> items = tree_.GetSelectedSessions();
    if (items.empty()) {
        return;
    }
    bool terminal = false;
    bool transfer = false;
    // A cancelled host-name prompt stops the command.
    if (!PrepareSessionForConnect(items.front(), terminal, transfer)) {
        return;
    }
    const int product = GetCurrentAppProductID();
    const bool ownCommand =
        terminalCommand ? TerminalProduct(product) : product == kProductFerrowin;
    if (ownCommand) {
        ChooseSessions(items);
        return;
    }
    // The launch is only recorded here; RunPostCloseAction performs it. IDCANCEL tells the
    // dialog's caller that there is no session to open in this program.
    postClose_ = terminalCommand ? PostClose::Terminal : PostClose::FileTransfer;
    postCloseArguments_ = BuildLaunchArguments(items.front());
    dialog_.EndDialog(IDCANCEL);
}

void ConnectChoice::ConnectTerminal() {
    ConnectWithOther(true);
}

void ConnectChoice::ConnectFileTransfer() {
    ConnectWithOther(false);
}

void ConnectChoice::ConnectBoth() {
    if (BrowseMode()) {
        Connect();
        return;
    }
    const std::vector<HTREEITEM> items = tree_.GetSelectedSessions();
    bool terminal = false;
    bool transfer = false;
    if (items.empty() || !PrepareSessionForConnect(items.front(), terminal, transfer)) {
        return;
    }
    // The running program takes the sessions itself, so the recorded launch is for the opposite
    // kind. It is stored before ChooseSessions ends the dialog.
    postClose_ = GetCurrentAppProductID() == kProductFerrowin ? PostClose::Terminal
                                                              : PostClose::FileTransfer;
    postCloseArguments_ = BuildLaunchArguments(items.front());
    ChooseSessions(items);
}

void ConnectChoice::QuickConnect() {
    const QuickConnectCallback quickConnect = GetQuickConnectCallback();
    if (quickConnect == nullptr || BrowseMode()) {
        return;
    }
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    // The new session's folder is the first selected folder, or the folder holding the first
    // selected session, or the root when nothing is selected.
    HTREEITEM folder = tree_.GetRoot();
    if (!selected.empty()) {
        folder = tree_.IsFolder(selected.front()) ? selected.front()
                                                  : tree_.GetFolderOf(selected.front());
    }
    ISessionConfig* session = nullptr;
    const std::u16string path = ToU16String(tree_.GetItemPath(folder));
    // Only a result of 1 together with a session counts as success; the callback's reference then
    // moves into chosen_.
    if (quickConnect(path.c_str(), &session) == 1 && session != nullptr) {
        chosen_.push_back(session);
        dialog_.EndDialog(IDOK);
    } else if (session != nullptr) {
        // A session can come back even with another result, and its reference must still be given
        // up.
        session->Release();
    }
}

// Adds to the caller's array without clearing it. Every pointer gets an extra reference, which the
// caller has to release.
void ConnectChoice::GetChosenSessions(YArray<ISessionConfig*>& sessions) const {
    for (ISessionConfig* session : chosen_) {
        session->AddRef();
        sessions.Add(session);
    }
}

void ConnectChoice::GetChosenPaths(YStringArray& paths) const {
    for (int i = 0; i < chosenPaths_.GetSize(); ++i) {
        paths.Add(chosenPaths_[i]);
    }
}

void ConnectChoice::RunPostCloseAction() {
    // The action is reset before it is carried out, so a second call launches nothing.
    const PostClose action = std::exchange(postClose_, PostClose::None);
    if (action == PostClose::Terminal) {
        LaunchTerminalApp(postCloseArguments_);
    } else if (action == PostClose::FileTransfer) {
        LaunchFileTransferApp(postCloseArguments_);
    }
}
