// The Session Options dialog with the test protocols: its tree by installed products and
// session protocols, the protocols' pages shown when it opens and moved as the protocols
// change (one table), each pages object released once, the running session's connection
// handed to the page factory, and the read-only modes with the notice whose check box is
// stored when the notice is closed with OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkdesk/options/pages/session_connect_pages.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/session_test_protocols.h"

using namespace platform;
using namespace dialogtest;
using namespace sessiontest;

namespace session_dialog_test {

// The tree's items, children indented, as the user sees them.
void TreeLines(HWND tree, HTREEITEM first, const std::string& indent,
               std::vector<std::string>& lines) {
    // Goes through the siblings of one level until TVGN_NEXT gives null. A leaf has a null first
    // child, so the recursion below adds nothing and ends.
    for (HTREEITEM item = first; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        char16_t text[64] = {};
        TVITEMW data{};
        // Only the text is asked for; the buffer of 64 characters cuts longer captions.
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = 64;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        // The parent's line is added before its children, which gives the order on screen. Each
        // level adds two spaces, so "Modes" below "Emulation" below "Terminal" gets four.
        lines.push_back(indent + FromUtf16(text, CP_UTF8));
        TreeLines(tree,
                  reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                           reinterpret_cast<LPARAM>(item))),
                  indent + "  ", lines);
    }
}

// The log without the logon panel's lines.
std::vector<std::string> PagesLog() {
    // Works on a copy and leaves the shared log as it is, so the caller decides when to clear it.
    std::vector<std::string> lines;
    for (const std::string& line : Log()) {
        if (line.rfind("panel", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// TVGN_ROOT gives only the first top-level item; the others, such as "Terminal" and "File
// Transfer", are reached as its siblings.
std::vector<std::string> Tree(HWND tree) {
    std::vector<std::string> lines;
    TreeLines(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)),
              "", lines);
    return lines;
}

// Each run ends in Cancel, so the tests look at the open dialog from inside the callback and at
// the log or the configuration afterwards.
class SessionOptionsDialogTest : public SessionOptionsTestBase {
protected:
    // Call this before Run, because the tree and the protocol pages shown on opening follow the
    // session's protocols.
    void Protocols(const char16_t* terminal, const char16_t* transfer) {
        sampleSession->SetTerminalProtocol(terminal);
        sampleSession->SetTransferProtocol(transfer);
    }
    // Opens the dialog on the sample session, runs `act` on it while it shows, and cancels.
    void Run(int readOnlyMode, const std::function<void(SessionOptionsDialog&, HWND)>& act,
             bool isNewSession = false, platform::IUnknown* liveSession = nullptr) {
        SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), liveSession, readOnlyMode,
                                    isNewSession, false, 132, false, 500, true);
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            act(dialog, window);
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
};

TEST_F(SessionOptionsDialogTest, TheTreeFollowsTheInstalledProductsAndTheSessionsProtocols) {
    const std::vector<std::string> connection = {"Connection", "  Logon Actions"};
    const std::vector<std::string> terminal = {"Terminal",     "  Emulation",     "    Modes",
                                               "    Emacs",    "    Mapped Keys", "    Advanced",
                                               "  Appearance", "    Window",      "  Log File",
                                               "  Printing",   "    Advanced",    "  X/Y/Zmodem"};
    const std::vector<std::string> transfer = {"File Transfer", "  FTP/SFTP"};
    // Takes the first list by value, so appending leaves the shared constants as they are for the
    // other cases. The parts are added in the order given.
    const auto join = [](std::vector<std::string> all,
                         std::initializer_list<std::vector<std::string>> more) {
        for (const auto& part : more) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    const struct {
        const char* name;
        std::vector<std::string> programs;
        const char16_t* terminal;
        // The Connection page's template depends on the products: 11459 when both are installed,
        // 11438 with one or none. The terminal protocol "None" keeps 11459 but takes away the
        // Terminal branch and Logon Actions.
        UINT connectionTemplate;
        std::vector<std::string> tree;
    } cases[] = {
        {"noProduct", {}, u"Telnet", 11438, connection},
        {"terminalOnly", {"Ondrel"}, u"Telnet", 11438, join(connection, {terminal})},
        {"transferOnly", {"Ferrowin"}, u"Telnet", 11438, join(connection, {transfer})},
        {"both", {"Ondrel", "Ferrowin"}, u"Telnet", 11459, join(connection, {terminal, transfer})},
        {"terminalNone", {"Ondrel", "Ferrowin"}, u"None", 11459, join({"Connection"}, {transfer})},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Sets the whole list of installed programs again, so "transferOnly" does not keep the
        // terminal product of the case before it.
        InstallPrograms(Native("programs"), entry.programs);
        Protocols(entry.terminal, u"FTP");
        std::vector<std::string> tree;
        UINT connectionTemplate = 0;
        Run(0, [&](SessionOptionsDialog& dialog, HWND) {
            // Copied while the dialog shows, as the tree and the page are gone after Run.
            tree = Tree(dialog.GetTree());
            connectionTemplate = dialog.GetConnectionPage()->GetTemplateId();
        });
        EXPECT_EQ(connectionTemplate, entry.connectionTemplate);
        EXPECT_EQ(tree, entry.tree);
    }
}

TEST_F(SessionOptionsDialogTest, TheProtocolsPagesFollowEachChangeOfProtocol) {
    InstallPrograms(Native("programs"), {"Ondrel", "Quelltern", "Ferrowin"});
    // One call to UpdateSessionProtocolPages, with the list rows given by name. A name ending in
    // "/transfer" is a row for the file transfer protocol.
    struct Change {
        const char* oldRow;
        const char* newRow;
        const char* otherRow;  // null: the single list
    };
    // "make" is a call to a protocol's factory; "show" and "hide" act on the pages it gave. SSH2
    // also serves SFTP, so that pair makes SSH2 alone. In the last case TAPI's factory gives null
    // and nothing is kept, so the second change to TAPI asks it again, while Telnet comes back
    // with "show" and no second "make".
    const struct {
        const char* name;
        const char16_t* terminal;
        const char16_t* transfer;
        std::vector<std::string> opening;
        std::vector<Change> changes;
        std::vector<std::string> changed;
    } cases[] = {
        {"ssh2CoversSftp", u"SSH2", u"SFTP", {"make SSH2", "show SSH2"}, {}, {}},
        {"sftpToFtpShowsFtpBesideSsh2",
         u"SSH2",
         u"SFTP",
         {"make SSH2", "show SSH2"},
         {{"SFTP/transfer", "FTP/transfer", "SSH2"}},
         {"make FTP", "show FTP", "show SSH2"}},
        {"ftpToSftpBesideSsh2ShowsNothingMore",
         u"SSH2",
         u"FTP",
         {"make SSH2", "show SSH2", "make FTP", "show FTP"},
         {{"FTP/transfer", "SFTP/transfer", "SSH2"}},
         {"hide FTP"}},
        {"ftpToSftpBesideTelnet",
         u"Telnet",
         u"FTP",
         {"make Telnet", "show Telnet", "make FTP", "show FTP"},
         {{"FTP/transfer", "SFTP/transfer", "Telnet"}},
         {"hide FTP", "make SFTP", "show SFTP"}},
        {"serialHidesTheTransfersPages",
         u"Telnet",
         u"FTP",
         {"make Telnet", "show Telnet", "make FTP", "show FTP"},
         {{"Telnet", "Serial", "FTP/transfer"}},
         {"hide Telnet", "make Serial", "show Serial", "hide FTP"}},
        {"ssh2HidesTheSftpPagesItServes",
         u"Telnet",
         u"SFTP",
         {"make Telnet", "show Telnet", "make SFTP", "show SFTP"},
         {{"Telnet", "SSH2", "SFTP/transfer"}},
         {"hide Telnet", "make SSH2", "show SSH2", "hide SFTP"}},
        {"aFactoryAnsweringNullIsAskedAgain",
         u"Telnet",
         u"None",
         {"make Telnet", "show Telnet", "make None"},
         {{"Telnet", "TAPI", nullptr}, {"TAPI", "Telnet", nullptr}, {"Telnet", "TAPI", nullptr}},
         {"hide Telnet", "make TAPI", "show Telnet", "hide Telnet", "make TAPI"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Protocols(entry.terminal, entry.transfer);
        // Cleared before the dialog is built, so the lines made while it opens count as this
        // case's opening.
        Log().clear();
        std::vector<std::string> opening;
        std::vector<std::string> changed;
        Run(0, [&](SessionOptionsDialog& dialog, HWND) {
            opening = PagesLog();
            // Cuts the log between opening and changes, so each expected list holds only its own
            // phase.
            Log().clear();
            for (const Change& change : entry.changes) {
                // at() throws on a misspelt name, where operator[] would quietly add row 0. The -1
                // stands for no second list.
                dialog.UpdateSessionProtocolPages(
                    rows.at(change.oldRow), rows.at(change.newRow),
                    change.otherRow != nullptr ? rows.at(change.otherRow) : -1);
            }
            changed = PagesLog();
            // Cleared once more, so what is left in the log after Run comes from closing the
            // dialog.
            Log().clear();
        });
        EXPECT_EQ(opening, entry.opening);
        EXPECT_EQ(changed, entry.changed);
        // Each pages object made is told once that the dialog went, and released once.
        std::vector<std::string> closing = Log();
        std::vector<std::string> made;
        for (const std::string& line : opening) {
            // Names come from the "show" lines, because a "make" may have been answered with null,
            // as for "None", and then there is no object to release. substr(5) cuts off "show ",
            // and the search keeps a name shown twice from being listed twice.
            if (line.rfind("show ", 0) == 0 &&
                std::find(made.begin(), made.end(), line.substr(5)) == made.end()) {
                made.push_back(line.substr(5));
            }
        }
        for (const std::string& name : made) {
            // A count of exactly 1 catches both a missing call and a repeated one.
            EXPECT_EQ(std::count(closing.begin(), closing.end(), "destroyed " + name), 1) << name;
            EXPECT_EQ(std::count(closing.begin(), closing.end(), "release " + name), 1) << name;
        }
    }
}

TEST_F(SessionOptionsDialogTest, ANewSessionOpensOnTheConnectionPageWhateverWasSelectedLast) {
    Protocols(u"Telnet", u"None");
    Run(0, [&](SessionOptionsDialog& dialog, HWND) {
        // Leaves Logon Actions as the page selected last. The dialog remembers this even though
        // the run is cancelled.
        SelectPage(dialog, *dialog.GetConnectionPage()->GetChildPages().front());
    });
    // The existing session comes first, while the remembered page is still the one chosen above.
    // It shows that the memory works, so the new session's Connection page is a real exception.
    for (const bool isNew : {false, true}) {
        SCOPED_TRACE(isNew);
        std::u16string current;
        Run(
            0,
            [&](SessionOptionsDialog& dialog, HWND) {
                current = dialog.GetCurrentPage()->GetPageCaption();
            },
            isNew);
        EXPECT_EQ(current, isNew ? u"Connection\nConnection" : u"Logon Actions\nLogon Actions");
    }
}

// The running session's connection (null without one) and the read-only mode reach the
// protocol's page factory as the dialog was given them.
TEST_F(SessionOptionsDialogTest, TheProtocolsPageFactoryGetsTheLiveSession) {
    // An object with nothing but its identity, enough to check that the very same pointer arrives.
    class Connection : public YUnknown<platform::IUnknown> {};
    // Holds the object through both runs, so the address compared below stays valid.
    const YUnknownPointer<Connection> connection(new Connection(), true);
    Protocols(u"Telnet", u"None");
    const struct {
        platform::IUnknown* liveSession;
        int readOnlyMode;
    } cases[] = {{connection.Get(), 1}, {nullptr, 0}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.readOnlyMode);
        // Resets the shared record, so values left by the case before cannot pass for this one.
        LastFactoryArguments() = FactoryArguments();
        Run(
            entry.readOnlyMode, [](SessionOptionsDialog&, HWND) {}, false, entry.liveSession);
        EXPECT_EQ(LastFactoryArguments().liveSession, entry.liveSession);
        EXPECT_EQ(LastFactoryArguments().readOnlyMode, entry.readOnlyMode);
    }
}

TEST_F(SessionOptionsDialogTest, ReadOnlyModesLockTheConnectionAndTheNoticeCanBeSwitchedOff) {
    Protocols(u"Telnet", u"None");
    const std::u16string notice =
        u"The Sessions Options that you are opening are being used by a locked session.  You "
        u"will not be able to save changes to the session.\r\n|Do not show this message again"
        u"\r\n|OK";
    const struct {
        const char* name;
        // Mode 0 can be edited. Mode 1 locks the name and the protocol but leaves OK enabled. Mode
        // 2 also disables OK, marks the caption and brings up the notice.
        int readOnlyMode;
        // Whether the notice's check box is ticked, apart from the button that closes it: a tick
        // counts only together with OK.
        bool tick;
        int answer;
        std::u16string caption;
        bool okEnabled;
        std::vector<std::u16string> notices;
        // The option after the first run. The check against the stored file appends it as the last
        // of eight digits, so it has to stay a single digit.
        int suppressedAfter;
    } cases[] = {
        {"editable", 0, false, IDOK, u"Session Options - Sample", true, {}, 0},
        {"connected", 1, false, IDOK, u"Session Options - Sample", true, {}, 0},
        {"lockedUnticked",
         2,
         false,
         IDOK,
         u"Session Options - Sample (Read Only)",
         false,
         {notice},
         0},
        {"lockedTickedButClosed",
         2,
         true,
         IDCANCEL,
         u"Session Options - Sample (Read Only)",
         false,
         {notice},
         0},
        {"lockedTicked",
         2,
         true,
         IDOK,
         u"Session Options - Sample (Read Only)",
         false,
         {notice},
         1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Set back for each case, since a suppressed notice would carry over and the next locked
        // case would see none.
        config->Set(opt::global::SuppressReadOnlySessionOptionsWarning, 0);
        // It is not passed to Run; building it here is what puts it in place to record and answer
        // the notices of both runs below.
        RecordingPrompts prompts;
        prompts.tick = entry.tick;
        prompts.answer = entry.answer;
        std::u16string caption;
        bool okEnabled = false;
        bool nameEnabled = false;
        bool protocolEnabled = false;
        Run(entry.readOnlyMode, [&](SessionOptionsDialog& dialog, HWND window) {
            // The handles are valid only while the dialog shows, so the states are read here and
            // compared after the run.
            caption = WindowText(window);
            okEnabled = IsWindowEnabled(Item(window, IDOK)) != FALSE;
            const HWND page = dialog.GetConnectionPage()->GetSafeHwnd();
            nameEnabled = IsWindowEnabled(Item(page, 1002)) != FALSE;
            protocolEnabled = IsWindowEnabled(Item(page, 1005)) != FALSE;
        });
        EXPECT_EQ(caption, entry.caption);
        EXPECT_EQ(okEnabled, entry.okEnabled);
        // Both nonzero modes lock these two fields, though only mode 2 takes OK away.
        EXPECT_EQ(nameEnabled, entry.readOnlyMode == 0);
        EXPECT_EQ(protocolEnabled, entry.readOnlyMode == 0);
        EXPECT_EQ(prompts.optional, entry.notices);
        EXPECT_EQ(config->Get(opt::global::SuppressReadOnlySessionOptionsWarning),
                  entry.suppressedAfter);
        // The choice is in the stored global options at once (the dialog cannot end with OK).
        EXPECT_NE(Stored("global.ini")
                      .find("D:\"Suppress Read Only Session Options Warning\"=0000000" +
                            std::to_string(entry.suppressedAfter)),
                  std::string::npos);
        // A later opening in the same run asks no more once the box was ticked.
        prompts.optional.clear();
        Run(entry.readOnlyMode, [](SessionOptionsDialog&, HWND) {});
        // The second opening shows the notice again unless the first stored the suppression. With
        // the box ticked but the notice closed by Cancel, the option is still 0 and one notice is
        // expected; after OK it is 1 and none is.
        EXPECT_EQ(prompts.optional.size(), entry.suppressedAfter == 1 ? 0u : entry.notices.size());
    }
}

}  // namespace session_dialog_test
