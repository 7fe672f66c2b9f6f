// The printing side of the session: the print settings in force for its streams and the
// stream that pass-through printing gets.
#include <gtest/gtest.h>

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
        config_->Set(opt::UseGlobalAdvancedPrintSettings, c.useGlobal);
        // The other side disables pass-through printing: it must not be read.
        if (c.useGlobal) {
            config_->Set(opt::DisablePassThroughPrinting, true);
            if (c.option != nullptr) {
                dynamic_cast<YProfile<int>&>(*GetGlobalConfig()->GetOption(c.option)).SetValue(1);
            }
        } else {
            GetGlobalConfig()->Set(opt::global::DisablePassThroughPrinting, 1);
            if (c.option != nullptr) {
                dynamic_cast<YProfile<bool>&>(*config_->GetOption(c.option)).SetValue(true);
            }
        }
        const std::shared_ptr<IPrinterStream> stream = session_->CreatePassThroughPrinter();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(KindOfPrintStream(stream), c.kind);
    }
}

TEST_F(SessionPrintServiceTest, PrintSettingsComeFromTheGlobalOptionsOrTheSession) {
    MakeSession();
    GetGlobalConfig()->Set(opt::global::PaperSize, 9);
    GetGlobalConfig()->Set(opt::global::PrinterName, YUnicodeString(u"office"));
    config_->Set(opt::PaperSize, 5);
    config_->Set(opt::PrinterName, YUnicodeString(u"desk"));
    config_->Set(opt::UseGlobalPrintSettings, true);
    PrintSettings settings = session_->GetPrintSettings();
    EXPECT_EQ(settings.paperSize, 9);
    EXPECT_EQ(settings.printerName, u"office");
    config_->Set(opt::UseGlobalPrintSettings, false);
    settings = session_->GetPrintSettings();
    EXPECT_EQ(settings.paperSize, 5);
    EXPECT_EQ(settings.printerName, u"desk");
    EXPECT_EQ(settings.applicationName, u"Ondrel");
}

TEST_F(SessionPrintServiceTest, APrintJobsPauseHoldsReceivedData) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    IPrintSession& print = *session_.Get();
    print.SetSelectionPause(true);
    fake.Receive("held");
    Idle();
    EXPECT_EQ(Row(0), "");
    print.SetSelectionPause(false);
    Idle();
    EXPECT_EQ(Row(0), "held");
}
