// The connect dialog's test support (see connect_test_support.h).
#include "connect_test_support.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/remote_host_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/values/application_name.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/win_thread.h"
#include "platform/framework/wnd.h"
#include "platform/text.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"

using namespace platform;

// Gives the connect dialog a world to run in under test: a protocol in the protocol table,
// sessions in a database, prompts answered from a script, and helpers that act by injected input
// and read the tree back. Control passes through the modal responder: RunEntry installs one that
// carries the test's action, the dialog's modal loop calls it, and the action runs on the live
// dialog before a cancel is posted. The responder reaches the prompts through activePrompts, which
// is set in SetUp and cleared in TearDown, so dialogs may be run only between the two.
std::string ConnectText(const YUnicodeString& text) {
    return FromUtf16(ToU16String(text), CP_UTF8);
}

std::string ConnectText(const std::u16string& text) {
    return FromUtf16(text, CP_UTF8);
}

// --- The test protocol ------------------------------------------------------------------------

ConnectTestProtocol::ConnectTestProtocol(const char16_t* protocol, YProfileKey* key,
                                         ICommonConfig* common)
    : protocol_(protocol), remoteHost_(common->GetRemoteHostConfig(key), true) {}

ConnectTestProtocol::ConnectTestProtocol(const ConnectTestProtocol& other, ICommonConfig* common)
    : ConnectConfig(other),
      protocol_(other.protocol_),
      remoteHost_(common->GetRemoteHostConfig(nullptr), true) {}

// The clone asks the common configuration passed in for its host settings, rather than the one
// this object was made with.
ConnectConfig* ConnectTestProtocol::Clone(ICommonConfig* common) const {
    return new ConnectTestProtocol(*this, common);
}

YUnicodeString ConnectTestProtocol::GetHostname() const {
    return remoteHost_->GetHostname();
}

void ConnectTestProtocol::SetHostname(const char16_t* host) {
    remoteHost_->SetHostname(host);
}

// This rule decides when the tests see a host prompt: Serial and TAPI are always ready, any other
// protocol needs a host that is not empty. A "Telnet" session with host "h" gives 1, with an empty
// host 0.
int ConnectTestProtocol::CanConnect() const {
    if (protocol_ == u"Serial" || protocol_ == u"TAPI") {
        return 1;
    }
    return remoteHost_->GetHostname().IsEmpty() ? 0 : 1;
}

bool ConnectTestProtocol::Save(YProfileKey* key, bool force) {
    // A cast to a reference throws std::bad_cast when the object is of another class, so a
    // mismatch stops the test instead of leaving the host unsaved without notice.
    return dynamic_cast<RemoteHostConfig&>(*remoteHost_.Get()).Save(key, force);
}

namespace {

// The protocols the test rows serve, by the index of their factory.
std::vector<std::u16string>& ConnectTestProtocolNames() {
    // Lives as long as the process and is only appended to, so a name keeps its index from one
    // test to the next and the factories stay bound to the right names.
    static std::vector<std::u16string> names;
    return names;
}

// The factory's signature has no parameter for the protocol's name, so the index is built into the
// function. The name is looked up when the factory is called, which lets the list of factories
// exist before any name is registered.
template <int N>
ConnectConfig* ConnectTestFactory(YProfileKey* key, ICommonConfig* common) {
    return new ConnectTestProtocol(ConnectTestProtocolNames()[N].c_str(), key, common);
}

using ConnectFactoryList = std::vector<ConnectConfigFactory>;
// The number of entries limits how many different names a test process can register, 16 here.
// SetUp uses seven, as "None" is shared by both products; AddProtocolRows asserts the limit.
const ConnectFactoryList kConnectTestFactories = {
    ConnectTestFactory<0>,  ConnectTestFactory<1>,  ConnectTestFactory<2>,  ConnectTestFactory<3>,
    ConnectTestFactory<4>,  ConnectTestFactory<5>,  ConnectTestFactory<6>,  ConnectTestFactory<7>,
    ConnectTestFactory<8>,  ConnectTestFactory<9>,  ConnectTestFactory<10>, ConnectTestFactory<11>,
    ConnectTestFactory<12>, ConnectTestFactory<13>, ConnectTestFactory<14>, ConnectTestFactory<15>,
};

// The one dialog the running test acts on, and the prompts it answers.
ConnectPrompts* activePrompts = nullptr;

// Answers each prompt from the test's script and records it. Without a scripted answer a message
// box gets OK, a menu no choice and a dialog Cancel, so an unexpected prompt does not block the
// test but still shows in the records. The action is null except while RunEntry is at work.
std::optional<int> AnswerConnectPrompt(const ModalPrompt& prompt,
                                       const std::function<void(ConnectDialog&)>* act) {
    ConnectPrompts& prompts = *activePrompts;
    switch (prompt.kind) {
        case ModalPrompt::Kind::MessageBox: {
            prompts.boxes.push_back(ConnectText(prompt.text));
            // Answers are used up in order, one per box, and the default takes over once the queue
            // is empty.
            const int answer = prompts.boxAnswers.empty() ? IDOK : prompts.boxAnswers.front();
            if (!prompts.boxAnswers.empty()) {
                prompts.boxAnswers.pop_front();
            }
            return answer;
        }
        case ModalPrompt::Kind::PopupMenu: {
            prompts.menus.push_back(ConnectText(prompt.text));
            const int answer = prompts.menuAnswers.empty() ? 0 : prompts.menuAnswers.front();
            if (!prompts.menuAnswers.empty()) {
                prompts.menuAnswers.pop_front();
            }
            return answer;
        }
        case ModalPrompt::Kind::Dialog: {
            // The action runs on the first call for the connect dialog only, so it is not repeated
            // if the same dialog is offered again. A later attempt, or a connect dialog opened
            // outside RunEntry, is recorded and answered like any other dialog.
            if (prompt.templateId == IDD_CONNECT && act != nullptr && prompt.attempt == 1) {
                auto* dialog = dynamic_cast<ConnectDialog*>(Wnd::FromHandle(prompt.window));
                if (dialog != nullptr) {
                    (*act)(*dialog);
                }
                // Cancelled unless the test ended it (a dialog that ended ignores this).
                PostMessageW(prompt.window, WM_COMMAND, IDCANCEL, 0);
                // No answer is given here; the modal loop goes on and meets the posted cancel.
                return std::nullopt;
            }
            // Recorded before the handler is looked up, so dialogs that no handler was set for are
            // listed as well.
            prompts.dialogsShown.push_back(prompt.templateId);
            const auto handler = prompts.dialogs.find(prompt.templateId);
            if (handler == prompts.dialogs.end()) {
                return IDCANCEL;
            }
            return handler->second(prompt.window);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// --- The fixture ------------------------------------------------------------------------------

void ConnectDialogTest::SetUp() {
    // The base fixture comes first here and last in TearDown, because the folders made in between
    // lie within its own.
    ConfigFolderTest::SetUp();
    ResetGlobalConfig();
    SetLibraryApplicationName(u"Ondrel");
    SetCurrentAppProductID(kProductOndrel);
    // "None" belongs to both products: it gets two rows in the table but a single name and
    // factory.
    AddProtocolRows(kProductOndrel, {u"Telnet", u"SSH2", u"Serial", u"TAPI", u"None"});
    AddProtocolRows(kProductFerrowin, {u"SFTP", u"FTP", u"None"});
    std::filesystem::create_directories(Native("config/Sessions"));
    programsFolder_ = Native("programs");
    std::filesystem::create_directories(programsFolder_);
    // Stands in for starting a program: the arguments are recorded and success is reported, so no
    // process is created.
    SetSiblingLauncher([this](const std::vector<std::u16string>& command) {
        std::vector<std::string> arguments;
        for (const std::u16string& argument : command) {
            arguments.push_back(ConnectText(argument));
        }
        launched.push_back(arguments);
        return ERROR_SUCCESS;
    });
    // Needs programsFolder_, which it empties and scans, so it cannot come earlier.
    InstallPrograms({"Ondrel"});
    activePrompts = &prompts;
    SetModalResponder(
        [](const ModalPrompt& prompt) { return AnswerConnectPrompt(prompt, nullptr); });
}

void ConnectDialogTest::TearDown() {
    // Taken out before activePrompts is cleared; the other way round, a prompt in between would
    // reach a null pointer.
    SetModalResponder({});
    activePrompts = nullptr;
    SetSiblingLauncher({});
    InstallPrograms({});
    ConnectProtocolTable& table = GetConnectProtocolTable();
    // The rows are blanked and not removed, so the indexes held in rows_ stay right during the
    // loop. A product of 0 and no factory leave nothing of the test in them.
    for (const int row : rows_) {
        table[row].productId = 0;
        table[row].createConfig = nullptr;
    }
    SetCurrentAppProductID(-1);
    SetLibraryApplicationName(YUnicodeString());
    ResetGlobalConfig();
    ConfigFolderTest::TearDown();
}

GlobalConfig& ConnectDialogTest::Config() {
    return *GetGlobalConfig().Get();
}

// The names overlap on purpose: session "a" exists at the top and in "G", so moving it there meets
// a taken name. With withFolderInG the same holds for folder "F".
void SessionMovesTest::MakeSessions(bool withFolderInG) {
    for (const char16_t* folder : {u"F", u"F\\Sub", u"G"}) {
        AddFolder(folder);
    }
    if (withFolderInG) {
        AddFolder(u"G\\F");
    }
    for (const char16_t* session : {u"a", u"b", u"c", u"F\\x", u"G\\a"}) {
        // The host is the session's own first path, such as "F\x", so StoredHost still tells where
        // an entry came from after it has been copied or moved.
        AddSession(session, u"Telnet", session);
    }
}

void SessionMovesTest::Act(bool alphabetical, const std::function<void(ConnectDialog&)>& act) {
    // Set before the dialog is constructed, so that the tree is filled in the wanted order from
    // the start.
    Config().SetSortAlphabetical(alphabetical);
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        for (const char16_t* folder : {u"F", u"G"}) {
            live.GetSessionTree().Expand(FindItem(live, folder));
        }
        act(live);
    });
}

void ConnectDialogTest::AddProtocolRows(int product, const std::vector<const char16_t*>& names) {
    std::vector<std::u16string>& known = ConnectTestProtocolNames();
    for (const char16_t* name : names) {
        auto found = std::find(known.begin(), known.end(), std::u16string(name));
        if (found == known.end()) {
            known.push_back(name);
            // Looked up again, because push_back may have moved the elements and made the old
            // iterator invalid.
            found = known.end() - 1;
        }
        const auto index = static_cast<std::size_t>(found - known.begin());
        // On failure this leaves AddProtocolRows only, with the remaining names unregistered; the
        // calling SetUp goes on.
        ASSERT_LT(index, kConnectTestFactories.size());
        ConnectProtocolTableElement row;
        row.protocolName = name;
        row.productId = product;
        row.createConfig = kConnectTestFactories[index];
        rows_.push_back(GetConnectProtocolTable().Add(row));
    }
}

void ConnectDialogTest::InstallPrograms(const std::vector<std::string>& programs) {
    // The folder is rebuilt each time, so the list given is the whole set of programs and not an
    // addition. An empty list leaves none.
    std::filesystem::remove_all(programsFolder_);
    std::filesystem::create_directories(programsFolder_);
    for (const std::string& program : programs) {
        NoteFields fields;
        // The shift puts the number in the high word and leaves the low word 0: 5 becomes 327680
        // and 3 becomes 196608.
        fields.versionMS = (program == "Ferrowin" ? 3u : 5u) << 16;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the detection below reads the folder.
        std::ofstream(programsFolder_ + "/" + program, std::ios::binary) << ElfFile(&fields);
    }
    DetectClientApplications(ToUtf16(programsFolder_, CP_UTF8).c_str());
}

void ConnectDialogTest::AddSession(const std::u16string& path, const char16_t* protocol,
                                   const char16_t* host, const char16_t* transferProtocol,
                                   const char16_t* description) {
    const YUnicodeString full(path.c_str());
    YUnknownPointer<ISessionConfig> config(
        CreateSessionConfig(SessionDatabase::NameOf(full), nullptr), true);
    auto* session = dynamic_cast<SessionConfig*>(config.Get());
    ASSERT_NE(session, nullptr);
    // The protocols are set before a connection is asked for, because they decide which connection
    // the session has.
    session->SetTerminalProtocol(protocol);
    session->SetTransferProtocol(transferProtocol);
    ConnectConfig* connection = session->GetTermConnectConfig();
    // A session without a terminal connection, such as one with just a transfer protocol, keeps
    // its host in the transfer connection. When there is neither, the host given is dropped.
    if (connection == nullptr) {
        connection = session->GetTransferConnectConfig();
    }
    if (connection != nullptr) {
        connection->SetHostname(host);
    }
    session->Option(opt::Description).SetText(description);
    // "Default" is there from the start: it is saved over.
    config->SetSessionPath(full);
    ASSERT_TRUE(SessionDatabase(false).Save(config.Get(), true));
}

void ConnectDialogTest::AddFolder(const std::u16string& path) {
    const YUnicodeString full(path.c_str());
    // The path is split for the call: "G\F" becomes parent "G" and name "F".
    ASSERT_TRUE(SessionDatabase(false).InsertFolder(SessionDatabase::ParentOf(full),
                                                    SessionDatabase::NameOf(full), u"", true));
}

// Reads the folder on disk and not the database, so the result does not depend on the code under
// test. Folders are marked "F:" and sessions "S:", with backslashes as in session paths; the
// folder data files and "Default" are left out, as they are there without a test adding them.
std::vector<std::string> ConnectDialogTest::StoredTree() {
    std::vector<std::string> entries;
    const std::filesystem::path root = Native("config/Sessions");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string path = std::filesystem::relative(entry.path(), root).string();
        std::replace(path.begin(), path.end(), '/', '\\');
        if (entry.is_directory()) {
            entries.push_back("F:" + path);
        } else if (entry.path().extension() == ".ini" && entry.path().stem() != "__FolderData__" &&
                   entry.path().stem() != "Default") {
            // Drops the four characters of ".ini": "F\x.ini" is listed as "S:F\x".
            entries.push_back("S:" + path.substr(0, path.size() - 4));
        }
    }
    // Directory iteration has no fixed order, so the list is sorted; this puts all folders ahead
    // of the sessions.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Gives "(none)" for a session that does not exist or has no terminal connection, which keeps
// those cases apart from an empty host.
std::string ConnectDialogTest::StoredHost(const std::u16string& path) {
    YUnknownPointer<ISessionConfig> session(SessionDatabase(false).Lookup(path.c_str()), true);
    if (session.Get() == nullptr || session->GetTermConnectConfig() == nullptr) {
        return "(none)";
    }
    return ConnectText(session->GetTermConnectConfig()->GetHostname());
}

LONG_PTR ConnectDialogTest::Run(ConnectDialog& dialog,
                                const std::function<void(ConnectDialog&)>& act) {
    return RunEntry([&dialog] { return static_cast<int>(dialog.DoModal()); }, act);
}

int ConnectDialogTest::RunEntry(const std::function<int()>& entry,
                                const std::function<void(ConnectDialog&)>& act) {
    // The action is held by reference. That is sound because entry returns only after the dialog
    // has ended, and the responder is replaced before this function returns.
    SetModalResponder(
        [&act](const ModalPrompt& prompt) { return AnswerConnectPrompt(prompt, &act); });
    const int result = entry();
    SetModalResponder(
        [](const ModalPrompt& prompt) { return AnswerConnectPrompt(prompt, nullptr); });
    return result;
}

// --- Acting on the dialog ---------------------------------------------------------------------

void PumpConnectMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit message is posted again for the loop that encloses this one; swallowed
            // here, it would leave that loop waiting.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // Translation comes first, as in the framework's own loop, since accelerators and dialog
        // keys are handled there. A message it takes must not be dispatched a second time.
        if (!AfxPreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Walks down from the root one name at a time: for "G\a" it looks for "G" among the root's
// children, then for "a" among those of "G". An empty path gives the root, and a name that is not
// in the tree ends the walk with null.
HTREEITEM FindItem(ConnectDialog& dialog, const std::u16string& path) {
    SessionTree& tree = dialog.GetSessionTree();
    HTREEITEM item = tree.GetRoot();
    std::u16string rest = path;
    while (item != nullptr && !rest.empty()) {
        const std::size_t slash = rest.find(u'\\');
        const std::u16string name = rest.substr(0, slash);
        rest = slash == std::u16string::npos ? u"" : rest.substr(slash + 1);
        HTREEITEM child = tree.Tree().GetChildItem(item);
        while (child != nullptr && ToU16String(tree.GetItemText(child)) != name) {
            child = tree.Tree().GetNextSiblingItem(child);
        }
        item = child;
    }
    return item;
}

namespace {

POINT LabelCentre(ConnectDialog& dialog, HTREEITEM item) {
    YMultiSelTreeCtrl& tree = dialog.GetSessionTree().Tree();
    // Scrolls the item into view first; the centre of an item out of view would lie outside the
    // part of the tree that can be clicked.
    tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RECT rect{};
    // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle that it then
    // overwrites with the result. TRUE limits that result to the label, so a click lands on the
    // text and not on the expand button.
    std::memcpy(&rect, &item, sizeof(item));
    tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Presses or releases the chosen modifier keys. Each press needs a matching call with the same
// flags, or the key stays down for whatever input follows.
void HoldKeys(bool shift, bool control, bool alt, bool down) {
    const DWORD thread = GetCurrentThreadId();
    if (shift) {
        InjectKeyInput(thread, VK_SHIFT, down);
    }
    if (control) {
        InjectKeyInput(thread, VK_CONTROL, down);
    }
    if (alt) {
        InjectKeyInput(thread, VK_MENU, down);
    }
}

}  // namespace

void ClickItem(ConnectDialog& dialog, const std::u16string& path, bool shift, bool control,
               UINT button) {
    const HTREEITEM item = FindItem(dialog, path);
    // A failed assertion leaves this helper only; the test carries on without the click.
    ASSERT_NE(item, nullptr) << ConnectText(path);
    const POINT centre = LabelCentre(dialog, item);
    const HWND tree = dialog.GetSessionTree().Tree().GetSafeHwnd();
    HoldKeys(shift, control, false, true);
    InjectMouseInput(tree, button, centre.x, centre.y);
    // The button-up message is the button-down message plus one for both the left and the right
    // button, so one parameter covers the pair.
    InjectMouseInput(tree, button + 1, centre.x, centre.y);
    HoldKeys(shift, control, false, false);
    PumpConnectMessages();
}

void DoubleClickItem(ConnectDialog& dialog, const std::u16string& path) {
    const HTREEITEM item = FindItem(dialog, path);
    ASSERT_NE(item, nullptr);
    const POINT centre = LabelCentre(dialog, item);
    const HWND tree = dialog.GetSessionTree().Tree().GetSafeHwnd();
    // Both clicks are injected before any message is pumped, at the same point, so that they can
    // count as one double click.
    for (int i = 0; i < 2; ++i) {
        InjectMouseInput(tree, WM_LBUTTONDOWN, centre.x, centre.y);
        InjectMouseInput(tree, WM_LBUTTONUP, centre.x, centre.y);
    }
    PumpConnectMessages();
}

void PressKey(int key, bool shift, bool control, bool alt) {
    HoldKeys(shift, control, alt, true);
    InjectKeyInput(GetCurrentThreadId(), key, true);
    InjectKeyInput(GetCurrentThreadId(), key, false);
    HoldKeys(shift, control, alt, false);
    PumpConnectMessages();
}

std::vector<std::string> SelectedPaths(ConnectDialog& dialog) {
    std::vector<std::string> paths;
    std::vector<HTREEITEM> items;
    dialog.GetSessionTree().Tree().CollectSelected(items);
    for (const HTREEITEM item : items) {
        paths.push_back(ConnectText(dialog.GetSessionTree().GetItemPath(item)));
    }
    return paths;
}

// The caret is the item with the keyboard focus, which need not be selected. "(none)" differs from
// the empty string, which is the root's path.
std::string CaretPath(ConnectDialog& dialog) {
    const HTREEITEM caret = dialog.GetSessionTree().Tree().GetCaret();
    return caret == nullptr ? "(none)" : ConnectText(dialog.GetSessionTree().GetItemPath(caret));
}

// Lists what a user could scroll to: the items inside a closed folder are skipped. A folder "F"
// reads "F/" when closed and "F/+" when open.
std::vector<std::string> VisibleItems(ConnectDialog& dialog) {
    SessionTree& tree = dialog.GetSessionTree();
    std::vector<std::string> items;
    for (HTREEITEM item = tree.GetRoot(); item != nullptr;
         item = tree.Tree().GetNextItem(item, TVGN_NEXTVISIBLE)) {
        std::string text = ConnectText(tree.GetItemPath(item));
        if (tree.IsFolder(item)) {
            text += "/";
            if (tree.IsExpanded(item)) {
                text += "+";
            }
        }
        items.push_back(text);
    }
    return items;
}

void SendCommand(ConnectDialog& dialog, UINT command) {
    // With a zero last parameter the command arrives as one from a menu, whether or not a control
    // has the same number and whether or not that control is enabled.
    dialog.SendMessage(WM_COMMAND, command, 0);
    PumpConnectMessages();
}

bool IsItemEnabled(ConnectDialog& dialog, int id) {
    return IsWindowEnabled(dialog.GetDlgItem(static_cast<UINT>(id))) != FALSE;
}

bool IsToolbarButtonEnabled(ConnectDialog& dialog, UINT command) {
    const HWND toolbar = dialog.GetDlgItem(IDB_CONNECT_TOOLBAR_TERMINAL);
    return SendMessageW(toolbar, TB_ISBUTTONENABLED, command, 0) != 0;
}

void TypeIntoFocus(const std::u16string& text) {
    const HWND edit = GetFocus();
    // Replaces the whole text of the focused window instead of typing single characters, so any
    // text proposed there is gone before Enter confirms.
    SetWindowTextW(edit, text.c_str());
    PressKey(VK_RETURN);
}

// Gives the stored order as folders, a bar, then sessions: folders "F" and "G" with sessions "a"
// and "b" read "F G | a b", and an empty folder reads "|".
std::string StoredOrder(const std::u16string& folder) {
    SessionDatabase database(false);
    YStringArray folders;
    YStringArray sessions;
    database.GetFolderList(folder.c_str(), folders);
    database.GetSessionList(folder.c_str(), sessions);
    std::string text;
    for (int i = 0; i < folders.GetSize(); ++i) {
        text += ConnectText(folders[i]) + " ";
    }
    text += "|";
    for (int i = 0; i < sessions.GetSize(); ++i) {
        text += " " + ConnectText(sessions[i]);
    }
    return text;
}

// Uses the same format as StoredOrder, so the tree and the database can be compared directly.
// Folders and sessions are gathered apart, so the text does not show how the two kinds are mixed
// in the tree.
std::string ShownOrder(ConnectDialog& dialog, const std::u16string& folder) {
    SessionTree& tree = dialog.GetSessionTree();
    const HTREEITEM item = FindItem(dialog, folder);
    tree.Expand(item);
    std::string folders;
    std::string sessions;
    for (HTREEITEM child = tree.Tree().GetChildItem(item); child != nullptr;
         child = tree.Tree().GetNextSiblingItem(child)) {
        if (tree.IsFolder(child)) {
            folders += ConnectText(tree.GetItemText(child)) + " ";
        } else {
            sessions += " " + ConnectText(tree.GetItemText(child));
        }
    }
    return folders + "|" + sessions;
}

std::u16string ItemTip(ConnectDialog& dialog, const std::u16string& path) {
    // Starts zeroed, so a request that the dialog leaves unanswered comes back as an empty string.
    char16_t text[1024] = {};
    platform::NMTVGETINFOTIPW request{};
    request.hdr.hwndFrom = dialog.GetSessionTree().Tree().GetSafeHwnd();
    request.hdr.idFrom = IDC_CONNECT_TREE;
    request.hdr.code = platform::TVN_GETINFOTIPW;
    request.pszText = text;
    request.cchTextMax = 1024;
    request.hItem = FindItem(dialog, path);
    dialog.SendMessage(platform::WM_NOTIFY, IDC_CONNECT_TREE,
                       reinterpret_cast<platform::LPARAM>(&request));
    return std::u16string(text);
}
