// What the document gives its window's frame: the status panes of the active session, tab
// renaming, the Zmodem upload list, the print set-up, and the printer and button bar a
// session's settings choose.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/modal_responder.h"
#include "platform/printing/print_backend.h"
#include "platform/printing/printer_defaults.h"
#include "platform/printing/recording_print_backend.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

// Drives the document as a frame would, with command requests, update requests and calls through
// its role interfaces, and reads the outcome from recorded window calls, dialogs, message boxes
// and the default printer. Around each test the fixture puts in a print backend that knows the
// printers Office and Lab, and a modal responder that answers without showing anything. The
// responder reads reply_ while a command runs, so a test has to set it before it calls Run.
class TermDocWindowTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        protocol_ = u"Telnet";
        previousBackend_ =
            platform::SetPrintBackend(std::make_shared<platform::RecordingPrintBackend>(
                std::vector<std::u16string>{u"Office", u"Lab"}));
        // Common dialogs are recorded (kind, title, initial value) and answered with
        // `reply_` (empty: Cancel); message boxes are recorded.
        platform::SetModalResponder([this](const platform::ModalPrompt& prompt) {
            // Stays empty for a prompt that is neither a common dialog nor a message box, so such
            // a prompt gets no answer from here.
            std::optional<int> result;
            if (prompt.kind == platform::ModalPrompt::Kind::CommonDialog) {
                // The tests compare whole entries, so this layout of id, caption and initial text
                // is part of what they expect.
                dialogs_.push_back(std::to_string(prompt.templateId) + " " +
                                   DocUtf8(prompt.caption) + "|" + DocUtf8(prompt.text));
                *prompt.reply = reply_;
                result = reply_.empty() ? platform::IDCANCEL : platform::IDOK;
            } else if (prompt.kind == platform::ModalPrompt::Kind::MessageBox) {
                boxes_.push_back(DocUtf8(prompt.text));
                result = platform::IDOK;
            }
            return result;
        });
    }
    void TearDown() override {
        // The responder holds a pointer to this fixture, so it is removed before the fixture goes
        // away. The saved backend goes back so that later tests do not print to the recording one,
        // and the base class is torn down last, in the reverse order of SetUp.
        platform::SetModalResponder({});
        platform::SetPrintBackend(previousBackend_);
        DocumentTest::TearDown();
    }
    // The item's state after the document's update rule ran; `routed` is whether the
    // document passed the update on to the next target (the frame).
    platform::CmdUI Update(platform::UINT id, bool* routed = nullptr) {
        platform::CmdUI ui(id);
        platform::CommandRequest request;
        request.kind = platform::CommandRequest::Kind::UpdateCommand;
        request.id = id;
        // The request points at the local object, so whatever the document's update rule sets is
        // in the copy returned to the test.
        request.cmdUI = &ui;
        const bool handled = doc_->OnCmdMsg(request);
        if (routed != nullptr) {
            *routed = !handled;
        }
        return ui;
    }
    void Run(platform::UINT id) {
        platform::CommandRequest request;
        // The kind is left at the request's default, unlike in Update. A command the document does
        // not take fails the test, with the id in the message.
        request.id = id;
        EXPECT_TRUE(doc_->OnCmdMsg(request)) << id;
    }
    std::string Printer() {
        platform::PrinterDefaults defaults;
        // An empty result means there are no printer defaults to read, and it matches none of the
        // printer names the tests expect.
        return platform::GetPrinterDefaults(&defaults) ? DocUtf8(defaults.printerName) : "";
    }

    std::u16string reply_;
    std::vector<std::string> dialogs_;
    std::vector<std::string> boxes_;

private:
    std::shared_ptr<platform::PrintBackend> previousBackend_;
};

TEST_F(TermDocWindowTest, StatusPanesShowTheActiveSessionAndLeaveShowingToTheFrame) {
    // Before any session the panes are emptied.
    bool routed = false;
    Update(IDM_FRAME_PANE_CONNECTION, &routed);
    EXPECT_TRUE(routed);
    // The pane is still written to without a session: the entry is the pane's id followed by an
    // empty text, hence the blank at its end.
    EXPECT_EQ(window_.Matching("pane "), (std::vector<std::string>{"pane 59145 "}));

    const YUnknownPointer<SessionConfig> vt100 = MakeConfig(u"Work");
    vt100->Set(opt::Emulation, YUnicodeString(u"VT100"));
    const YUnknownPointer<SessionConfig> ansi = MakeConfig(u"Other");
    ansi->Set(opt::Emulation, YUnicodeString(u"ANSI"));
    OpenFirst(*vt100.Get());
    TermSession& second = AddTab(*ansi.Get());
    doc_->GetSessionAt(0)->Window().SetStatusText(u"Telnet: first");
    second.Window().SetStatusText(u"Telnet: second");

    // Drops what opening the tabs recorded, so the three entries checked below come from these
    // updates alone, in the order of the panes.
    window_.calls.clear();
    for (const platform::UINT pane :
         {IDM_FRAME_PANE_CONNECTION, IDM_FRAME_PANE_EMULATION, IDM_FRAME_PANE_ELAPSED}) {
        Update(pane, &routed);
        EXPECT_TRUE(routed) << pane;
    }
    const std::vector<std::string> shown = window_.Matching("pane ");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "pane 59145 Telnet: second");
    EXPECT_EQ(shown[1], "pane 59142 ANSI");
    // The connected time of a connected session: right-aligned in 11 characters.
    const std::string elapsed = shown[2].substr(std::string("pane 59146 ").size());
    // The time itself varies from run to run, so only the width and the presence of a colon are
    // checked.
    EXPECT_EQ(elapsed.size(), 11u);
    EXPECT_NE(elapsed.find(':'), std::string::npos);

    // The panes follow the tab the user selects.
    Run(59000);
    // The command above made the first tab active, so the same updates must now give that
    // session's status text, and VT100 instead of ANSI.
    window_.calls.clear();
    Update(IDM_FRAME_PANE_CONNECTION);
    Update(IDM_FRAME_PANE_EMULATION);
    EXPECT_EQ(window_.Matching("pane "),
              (std::vector<std::string>{"pane 59145 Telnet: first", "pane 59142 VT100"}));
}

TEST_F(TermDocWindowTest, RenamingKeepsTheUsersLabelAndRetitlesOnlyTheActiveWindow) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    // Both tabs are opened from the same config, so titles that differ later come from the users'
    // labels and not from the settings.
    TermSession& second = AddTab(*config.Get());
    TermSession& first = *doc_->GetSessionAt(0);

    // The menu's Rename asks the tab bar about the active tab; the tab menu offers it always.
    Run(32948);
    // The added tab is the active one, hence index 1.
    EXPECT_EQ(window_.Matching("rename-tab"), (std::vector<std::string>{"rename-tab 1"}));
    EXPECT_TRUE(RoleOf<ITabStripDocument>().GetTabCommandState(0, 32948).enabled);

    window_.calls.clear();
    RoleOf<ITabStripDocument>().SetUserTitle(first, u"Build box");
    EXPECT_EQ(Title(0), "Build box");
    EXPECT_TRUE(window_.Matching("title").empty());  // a background tab
    RoleOf<ITabStripDocument>().SetUserTitle(second, u"Deploy");
    ASSERT_EQ(window_.Matching("title").size(), 1u);
    EXPECT_NE(window_.Matching("title")[0].find("Deploy"), std::string::npos);

    // The host's titles no longer replace the user's label.
    second.Window().SetTitle(u"remote prompt", true, false);
    EXPECT_EQ(Title(1), "Deploy");
}

TEST_F(TermDocWindowTest, TheUploadListOpensAtTheUploadFolderWhileTheSessionIsUnlocked) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    config->Set(opt::UploadDirectory, YUnicodeString(u"/srv/outgoing"));
    OpenFirst(*config.Get());
    TermSession& session = *doc_->GetActiveSession();
    // A file already in the list lets the check after the dialog tell an untouched list from one
    // that was emptied.
    session.Transfers().GetUploadList().push_back(u"/srv/outgoing/a.bin");

    EXPECT_TRUE(Update(32809).enabled);
    // No reply has been set, so the responder records the dialog and cancels it.
    Run(32809);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0], std::to_string(platform::kOpenFileDialog) +
                               " Select Files to Send using Zmodem|/srv/outgoing/*.*");
    // Cancelled: the list stays as it was.
    EXPECT_EQ(session.Transfers().GetUploadList(),
              (std::vector<std::u16string>{u"/srv/outgoing/a.bin"}));

    session.Window().Lock(u"secret");
    EXPECT_FALSE(Update(32809).enabled);
}

// Goes through both places a printer can be kept in. Each round first gives the two places
// different printers and orientations, so that reading from or writing to the wrong one shows up.
TEST_F(TermDocWindowTest, PrintSetupStoresTheChoiceWhereTheSessionKeepsItsPrinter) {
    struct Case {
        const char* name;
        bool useGlobal;
    };
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    for (const Case& c : {Case{"session's own settings", false}, Case{"global settings", true}}) {
        SCOPED_TRACE(c.name);
        {
            const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
            // The inner block ends the lock before the command runs, because in the second round
            // the command itself changes the global settings.
            YLock lock(global.Get());
            global->Set(opt::global::PrinterName, YUnicodeString(u"Office"));
            global->Set(opt::global::PageOrientation, 1);
        }
        config->Set(opt::UseGlobalPrintSettings, c.useGlobal);
        config->Set(opt::PrinterName, YUnicodeString(u"Lab"));
        config->Set(opt::PageOrientation, 2);
        dialogs_.clear();
        // The lines of the answer are printer, orientation, paper size and paper source. In the
        // global round "Lab\n2\n5\n3" must therefore end up as Lab, 2, 5 and 3 in the global
        // settings.
        reply_ = c.useGlobal ? u"Lab\n2\n5\n3" : u"Office\n1\n9\n4";
        Run(57606);

        // The dialog opens on the printer the settings name.
        ASSERT_EQ(dialogs_.size(), 1u);
        // The first two lines of the initial value are the printer and orientation set above for
        // the place in use: Office and 1 for the global settings, Lab and 2 for the session's own.
        EXPECT_EQ(dialogs_[0], std::to_string(platform::kPrintSetupDialog) +
                                   (c.useGlobal ? " |Office\n1\n1\n7" : " |Lab\n2\n1\n7"));
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        if (c.useGlobal) {
            EXPECT_EQ(DocUtf8(ToU16String(global->Get(opt::global::PrinterName))), "Lab");
            EXPECT_EQ(global->Get(opt::global::PageOrientation), 2);
            EXPECT_EQ(global->Get(opt::global::PaperSize), 5);
            EXPECT_EQ(global->Get(opt::global::PaperSource), 3);
            EXPECT_EQ(DocUtf8(ToU16String(config->Get(opt::PrinterName))), "Lab");
            EXPECT_EQ(config->Get(opt::PageOrientation), 2);  // untouched
        } else {
            EXPECT_EQ(DocUtf8(ToU16String(config->Get(opt::PrinterName))), "Office");
            EXPECT_EQ(config->Get(opt::PageOrientation), 1);
            EXPECT_EQ(config->Get(opt::PaperSize), 9);
            EXPECT_EQ(config->Get(opt::PaperSource), 4);
            // The global printer keeps the name it was given at the start of the round.
            EXPECT_EQ(DocUtf8(ToU16String(global->Get(opt::global::PrinterName))), "Office");
        }
        // The chosen printer is the one the program prints to now.
        EXPECT_EQ(Printer(), c.useGlobal ? "Lab" : "Office");
    }
    // A message box in either round would mean that the set-up had something to report.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(TermDocWindowTest, PrintSetupAndPrintScreenAreOfferedOnlyWithADefaultPrinter) {
    // The window's answer to whether the system has a default printer.
    struct PrinterHost : NullSessionHost {
        bool hasPrinter = false;
        bool HasDefaultPrinter() override { return hasPrinter; }
    } host;
    doc_->SetWindowHost(&host);
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    for (bool hasPrinter : {false, true}) {
        SCOPED_TRACE(hasPrinter ? "with a printer" : "without a printer");
        // The same host object changes its answer between rounds, so the document has to ask again
        // at each update and cannot keep the first answer.
        host.hasPrinter = hasPrinter;
        for (platform::UINT command : {57606u, 32803u}) {
            SCOPED_TRACE(command);
            // Starts as true so that the check below proves it was set to false: the document
            // settles these two items itself and, unlike the panes, does not pass them on.
            bool routed = true;
            EXPECT_EQ(Update(command, &routed).enabled, hasPrinter);
            EXPECT_FALSE(routed);
        }
    }
    // The host is a local of this test while the document belongs to the fixture, so the document
    // must let go of the pointer before the test returns.
    doc_->SetWindowHost(nullptr);
}

TEST_F(TermDocWindowTest, PrintSetupWithoutAnyPrinterSaysSo) {
    // The backend this replaces is the fixture's own and can be dropped, since TearDown puts back
    // the one saved in SetUp.
    platform::SetPrintBackend(
        std::make_shared<platform::RecordingPrintBackend>(std::vector<std::u16string>{}));
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    // With this answer a dialog would be accepted, not cancelled, if one were opened; the test
    // expects the message box in its place.
    reply_ = u"Lab";
    Run(57606);
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(boxes_, (std::vector<std::string>{"Cannot get printer defaults."}));
}

TEST_F(TermDocWindowTest, ApplyingSettingsSelectsTheSessionsPrinterAndButtonMap) {
    {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        global->Set(opt::global::PrinterName, YUnicodeString(u"Office"));
    }
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    config->Set(opt::PrinterName, YUnicodeString(u"Lab"));
    config->Set(opt::UserButtonBarName, YUnicodeString(u"Tools"));
    OpenFirst(*config.Get());
    TermSession& session = *doc_->GetActiveSession();

    struct Case {
        bool useGlobal;
        const char* printer;
    };
    // The global round comes first, so the second has to switch the default printer from Office to
    // Lab for its check to hold.
    for (const Case& c : {Case{true, "Office"}, Case{false, "Lab"}}) {
        config->Set(opt::UseGlobalPrintSettings, c.useGlobal);
        window_.calls.clear();
        // Nothing is forced here: the printer and the button map are applied on each call, whether
        // or not their settings are marked as modified.
        doc_->Settings().ApplySessionSettings(session, *config.Get(), false, false);
        EXPECT_EQ(Printer(), c.printer);
        EXPECT_EQ(window_.Matching("button-map"), (std::vector<std::string>{"button-map Tools"}));
    }
    // A printer the print system does not know leaves the default printer in use.
    config->Set(opt::PrinterName, YUnicodeString(u"Gone"));
    // The last round left Lab selected, so ending on Office shows that an unknown name does more
    // than keep the previous printer.
    doc_->Settings().ApplySessionSettings(session, *config.Get(), false, false);
    EXPECT_EQ(Printer(), "Office");
}

}  // namespace
