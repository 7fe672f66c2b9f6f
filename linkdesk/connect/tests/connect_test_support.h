// What the connect dialog's tests share: a configuration folder of sessions made from a
// short description, protocol rows whose settings keep the host with the session, the
// running program's name and product, the client programs the folder holds, a recording
// launcher of the other programs, and a responder that lets a test act on the live dialog
// and answers the boxes and small dialogs it opens.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/config/common_config.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/connect/connect_dialog.h"
#include "platform/framework/modal_responder.h"
#include "platform/window/window_types.h"

std::string ConnectText(const YUnicodeString& text);
std::string ConnectText(const std::u16string& text);

// A protocol's settings for the tests: the host lives in the session's common settings (so
// it is stored with the session); a serial line or a modem connects without a host.
class ConnectTestProtocol : public ConnectConfig {
public:
    ConnectTestProtocol(const char16_t* protocol, YProfileKey* key, ICommonConfig* common);
    ConnectTestProtocol(const ConnectTestProtocol& other, ICommonConfig* common);
    ConnectConfig* Clone(ICommonConfig* common) const override;
    YUnicodeString GetHostname() const override;
    void SetHostname(const char16_t* host) override;
    int CanConnect() const override;
    // Stores the host with the session.
    bool Save(YProfileKey* key, bool force) override;

private:
    YUnicodeString protocol_;
    YUnknownPointer<IRemoteHostConfig> remoteHost_;
};

// How a test answers what the dialog opens while it runs.
struct ConnectPrompts {
    // Message boxes: their texts, answered in order (IDOK when none is left).
    std::deque<int> boxAnswers;
    std::vector<std::string> boxes;
    // Dialogs by template id: the handler acts on the live dialog and gives the button.
    std::map<platform::UINT, std::function<std::optional<int>(platform::HWND)>> dialogs;
    std::vector<platform::UINT> dialogsShown;
    // Pop-up menus: the command picked (0: cancelled); each menu shown as its lines of
    // "id caption".
    std::deque<int> menuAnswers;
    std::vector<std::string> menus;
};

class ConnectDialogTest : public ConfigFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // --- The configuration folder ------------------------------------------------------------
    // A session at `path` ("Folder\Name") with its terminal protocol and host, and
    // optionally a transfer protocol and a description.
    void AddSession(const std::u16string& path, const char16_t* protocol, const char16_t* host,
                    const char16_t* transferProtocol = u"None", const char16_t* description = u"");
    void AddFolder(const std::u16string& path);
    // The session tree on disk, sorted: "F:Folder" and "S:Folder\Name" entries.
    std::vector<std::string> StoredTree();
    // The stored "Hostname" of a session.
    std::string StoredHost(const std::u16string& path);

    // --- The programs ------------------------------------------------------------------------
    // The client programs installed beside the program ("Ondrel", "Quelltern", "Ferrowin").
    void InstallPrograms(const std::vector<std::string>& programs);
    // Protocol rows of a product, served by ConnectTestProtocol; retired when the test ends.
    void AddProtocolRows(int product, const std::vector<const char16_t*>& names);
    // The argument vectors of the programs started for sessions.
    std::vector<std::vector<std::string>> launched;

    // --- Running the dialog ------------------------------------------------------------------
    // Runs the dialog: `act` works on the live dialog (its tree filled); afterwards the dialog
    // is cancelled unless `act` ended it. Returns DoModal's result.
    platform::LONG_PTR Run(ConnectDialog& dialog, const std::function<void(ConnectDialog&)>& act);
    // The same for a library entry point that runs the dialog; returns the entry's result.
    int RunEntry(const std::function<int()>& entry, const std::function<void(ConnectDialog&)>& act);
    ConnectPrompts prompts;

    // The global configuration the dialogs use.
    GlobalConfig& Config();

private:
    std::vector<int> rows_;
    std::string programsFolder_;
};

// The sessions a, b, c and the folders F (holding F\Sub and the session F\x) and G
// (holding the session G\a, and the folder G\F when asked), each session's host its path;
// the dialog is run in either order with F and G open.
class SessionMovesTest : public ConnectDialogTest {
protected:
    void MakeSessions(bool withFolderInG);
    void Act(bool alphabetical, const std::function<void(ConnectDialog&)>& act);
};

// --- Acting on a live dialog ------------------------------------------------------------------

// Runs what the thread's queue holds now as a message loop does (pre-translation included).
void PumpConnectMessages();
// The tree item of a path ("" the root), found among the items the tree holds now.
platform::HTREEITEM FindItem(ConnectDialog& dialog, const std::u16string& path);
// The tip the dialog gives the tree's item of that path, as the tree asks for it.
std::u16string ItemTip(ConnectDialog& dialog, const std::u16string& path);
// A click on the item's label, with Shift and Ctrl held as asked, and the keys pumped.
void ClickItem(ConnectDialog& dialog, const std::u16string& path, bool shift = false,
               bool control = false, platform::UINT button = 0x0201 /* WM_LBUTTONDOWN */);
void DoubleClickItem(ConnectDialog& dialog, const std::u16string& path);
// A key pressed and released on the focus window, with Shift, Ctrl or Alt held as asked.
void PressKey(int key, bool shift = false, bool control = false, bool alt = false);
// The paths of the selected items, in the tree's order.
std::vector<std::string> SelectedPaths(ConnectDialog& dialog);
// The caret's path ("(none)" without one).
std::string CaretPath(ConnectDialog& dialog);
// The visible items' paths as "path" (session) or "path/" (folder), in the tree's order,
// with "+" after an open folder.
std::vector<std::string> VisibleItems(ConnectDialog& dialog);
// Sends a command as a menu would.
void SendCommand(ConnectDialog& dialog, platform::UINT command);
bool IsItemEnabled(ConnectDialog& dialog, int id);
bool IsToolbarButtonEnabled(ConnectDialog& dialog, platform::UINT command);
// Types text into the focused edit (the label editor) and presses Enter.
void TypeIntoFocus(const std::u16string& text);
// A folder's entries in the stored display order ("F G | a b": subfolders, "|", sessions),
// and the same of the items the tree shows under the folder (which it opens).
std::string StoredOrder(const std::u16string& folder);
std::string ShownOrder(ConnectDialog& dialog, const std::u16string& folder);
