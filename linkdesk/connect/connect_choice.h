// ConnectChoice: what the connect dialog's Connect commands decide. A session is prepared
// for connecting (a host name asked for when its protocol needs one and it has none, and
// saved with the session); the sessions the running program can open are chosen, which
// ends the dialog with IDOK; a single session that only the other program of the family
// can open starts that program with "/S" and the session's path. The browse modes choose
// paths: nothing is prepared, asked or saved there.
//
// The running program is told by its product id: 1 the terminal program, 3 the SSH
// terminal, 6 the file-transfer program.
#pragma once

#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/string_array.h"
#include "linkdesk/connect/session_tree.h"

class GlobalConfig;
class ISessionConfig;

namespace platform {
class Dialog;
}

class ConnectChoice {
public:
    // More sessions than this at once ask the user first.
    static constexpr int kMultiConnectLimit = 20;

    ConnectChoice(SessionTree& tree, GlobalConfig& config, platform::Dialog& dialog);
    ~ConnectChoice();
    ConnectChoice(const ConnectChoice&) = delete;
    ConnectChoice& operator=(const ConnectChoice&) = delete;

    // Connect (the button, Connect in Tabs, a double click on a session).
    void Connect();
    // Connect Terminal (32772) and Connect File Transfer (32773): the session opens in the
    // running program when the command is its own, else the other program starts for it as
    // the dialog closes.
    void ConnectTerminal();
    void ConnectFileTransfer();
    // Connect Both (32774): the session opens here and in the other program.
    void ConnectBoth();
    // Quick Connect: the program's quick-connect dialog for the folder of the selection.
    void QuickConnect();

    // In a browse mode, whether the selection may be picked, as OK is enabled: one session
    // this program can open (browse), or a selection holding a folder or such a session
    // (multi-select browse). Every way of picking (OK, Alt+C, a double click, the connect
    // commands) asks it; Quick Connect picks nothing there.
    bool BrowsePickAllowed() const;
    // The session can be opened by the running program.
    static bool CanConnectHere(const ISessionConfig& session);
    // The session can be opened by a terminal program of the family, and by the
    // file-transfer program.
    static bool TerminalPossible(const ISessionConfig& session);
    static bool TransferPossible(const ISessionConfig& session);

    // Appends the chosen sessions to the array, each with a reference of its own.
    void GetChosenSessions(YArray<ISessionConfig*>& sessions) const;
    void GetChosenPaths(YStringArray& paths) const;
    // Starts the other program when a command asked for it; run as the dialog goes.
    void RunPostCloseAction();

private:
    enum class PostClose { None, Terminal, FileTransfer };

    bool BrowseMode() const;
    // Asks for a missing host name (saving it with the session); false for a folder, for
    // an item without a configuration, and when the user cancels. The flags tell which
    // programs can open the session.
    bool PrepareSessionForConnect(platform::HTREEITEM item, bool& terminal, bool& transfer);
    // Takes the configurations the running program can open and ends the dialog with IDOK.
    void ChooseSessions(const std::vector<platform::HTREEITEM>& items);
    // The other program's arguments for the item: the program's command line, "/S" and
    // the item's path.
    std::vector<std::u16string> BuildLaunchArguments(platform::HTREEITEM item) const;
    // The chosen paths: those of the selection's top items.
    void CollectChosenPaths(const std::vector<platform::HTREEITEM>& topItems);
    void ConnectWithOther(bool terminalCommand);

    SessionTree& tree_;
    GlobalConfig& config_;
    platform::Dialog& dialog_;
    std::vector<ISessionConfig*> chosen_;  // one reference each
    YStringArray chosenPaths_;
    PostClose postClose_ = PostClose::None;
    std::vector<std::u16string> postCloseArguments_;
};
