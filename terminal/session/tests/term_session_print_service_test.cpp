// The printing side of the session: the print settings in force for its streams and the
// stream that pass-through printing gets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "linkdesk/config/global_config.h"
#include "terminal/session/printing/printer_port_stream.h"
#include "terminal/session/printing/printer_stream.h"
#include "terminal/session/printing/raw_printer_stream.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

class SessionPrintServiceTest : public SessionFixture {};

enum class PrintStreamKind { kPort, kRaw, kPage };

PrintStreamKind KindOfPrintStream(const std::shared_ptr<IPrinterStream>& stream) {
    if (dynamic_cast<PrinterPortStream*>(stream.get()) != nullptr) {
        return PrintStreamKind::kPort;
    }
    if (dynamic_cast<RawPrinterStream*>(stream.get()) != nullptr) {
        return PrintStreamKind::kRaw;
    }
    EXPECT_NE(dynamic_cast<PrinterStream*>(stream.get()), nullptr);
    return PrintStreamKind::kPage;
}

}  // namespace

TEST_F(SessionPrintServiceTest, PassThroughStreamFollowsTheOptionsInForce) {
    struct Case {
        bool useGlobal;
        const char16_t* option;  // turned on where the options are read
        PrintStreamKind kind;
    };
    const Case cases[] = {
        {false, u"Disable Pass Through Printing", PrintStreamKind::kPort},
        {false, u"Use Raw Mode", PrintStreamKind::kRaw},
        {false, u"Use Printer Port", PrintStreamKind::kPort},
        {false, nullptr, PrintStreamKind::kPage},
        {true, u"Disable Pass Through Printing", PrintStreamKind::kPort},
        {true, u"Use Raw Mode", PrintStreamKind::kRaw},
        {true, nullptr, PrintStreamKind::kPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SessionTestUtf8(c.option != nullptr ? c.option : u"none"));
        ResetGlobalConfig();
        MakeSession();
        config_->SetFlag(u"Use Global Advanced Print Settings", c.useGlobal);
        // The other side disables pass-through printing: it must not be read.
        if (c.useGlobal) {
            config_->SetFlag(u"Disable Pass Through Printing", true);
            if (c.option != nullptr) {
                GetGlobalConfig()->SetNumber(c.option, 1);
            }
        } else {
            GetGlobalConfig()->SetNumber(u"Disable Pass Through Printing", 1);
            if (c.option != nullptr) {
                config_->SetFlag(c.option, true);
            }
        }
        const std::shared_ptr<IPrinterStream> stream =
            session_->Printing().CreatePassThroughPrinter();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(KindOfPrintStream(stream), c.kind);
    }
}

TEST_F(SessionPrintServiceTest, PrintSettingsComeFromTheGlobalOptionsOrTheSession) {
    MakeSession();
    GetGlobalConfig()->SetNumber(u"Paper Size", 9);
    GetGlobalConfig()->SetText(u"Printer Name", YUnicodeString(u"office"));
    config_->SetNumber(u"Paper Size", 5);
    config_->SetText(u"Printer Name", YUnicodeString(u"desk"));
    config_->SetFlag(u"Use Global Print Settings", true);
    PrintSettings settings = session_->Printing().GetPrintSettings();
    EXPECT_EQ(settings.paperSize, 9);
    EXPECT_EQ(settings.printerName, u"office");
    config_->SetFlag(u"Use Global Print Settings", false);
    settings = session_->Printing().GetPrintSettings();
    EXPECT_EQ(settings.paperSize, 5);
    EXPECT_EQ(settings.printerName, u"desk");
    EXPECT_EQ(settings.applicationName, u"Ondrel");
}

TEST_F(SessionPrintServiceTest, APrintJobsPauseHoldsReceivedData) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    IPrintSession& print = session_->Printing();
    print.SetSelectionPause(true);
    fake.Receive("held");
    Idle();
    EXPECT_EQ(Row(0), "");
    print.SetSelectionPause(false);
    Idle();
    EXPECT_EQ(Row(0), "held");
}

TEST_F(SessionPrintServiceTest, AutoPrintHoldsAPagePrinterUntilCancelled) {
    MakeSession();
    EXPECT_FALSE(session_->Printing().IsPrinting());
    session_->Printing().ToggleAutoPrint();
    EXPECT_TRUE(session_->Printing().IsPrinting());
    EXPECT_EQ(host_.Count("page printer"), 1);
    session_->Printing().CancelPrinting();
    EXPECT_FALSE(session_->Printing().IsPrinting());
    ASSERT_EQ(host_.printJobs.size(), 1u);
    EXPECT_TRUE(host_.printJobs[0]->released);
}

// The printer port's line takes the settings of the "Printer " options in force.
TEST_F(SessionPrintServiceTest, APrinterPortGetsTheLineSettingsOfTheOptions) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string port = ::ptsname(master);
    struct Case {
        bool useGlobal;
        speed_t speed;
    };
    for (const Case& c : {Case{false, B9600}, Case{true, B4800}}) {
        SCOPED_TRACE(c.useGlobal);
        ResetGlobalConfig();
        MakeSession();
        config_->SetFlag(u"Use Global Advanced Print Settings", c.useGlobal);
        config_->SetFlag(u"Use Printer Port", true);
        config_->SetText(u"Printer Port", YUnicodeString(port.c_str()));
        config_->SetNumber(u"Printer Baud Rate", 9600);
        GetGlobalConfig()->SetNumber(u"Use Printer Port", 1);
        GetGlobalConfig()->SetText(u"Printer Port", YUnicodeString(port.c_str()));
        GetGlobalConfig()->SetNumber(u"Printer Baud Rate", 4800);
        const std::optional<platform::DCB> dcb = SessionPrinting::GetPortSettings(*config_.Get());
        ASSERT_TRUE(dcb.has_value());
        EXPECT_EQ(dcb->BaudRate, c.useGlobal ? 4800u : 9600u);
        const std::shared_ptr<IPrinterStream> stream =
            session_->Printing().CreatePassThroughPrinter();
        ASSERT_EQ(KindOfPrintStream(stream), PrintStreamKind::kPort);
        termios settings{};
        ASSERT_EQ(::tcgetattr(master, &settings), 0);
        EXPECT_EQ(::cfgetospeed(&settings), c.speed);
    }
    ::close(master);
}
