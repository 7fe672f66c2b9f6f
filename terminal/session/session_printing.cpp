// The session's printing: auto print, the Print commands, the pass-through stream and the
// settings its streams read.
#include "terminal/session/session_printing.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/serial_device_config.h"
#include "platform/automation/variant.h"
#include "platform/text.h"
#include "terminal/emulation/screen/term_line.h"
#include "terminal/session/printing/pass_through_choice.h"
#include "terminal/session/term_session.h"

namespace {

constexpr char16_t kAutoPrintCarriageReturn = u'\r';
// The printer port's line settings: the options "Printer Baud Rate" and the rest, and the
// port's name.
constexpr const char16_t* kPrinterGroupPrefix = u"Printer ";
constexpr const char16_t* kPrinterPortOption = u"Printer Port";

std::u16string PrintText(const YUnicodeString& text) {
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

// "Buffer Pass Through Printing" in force.
bool KeepsPrintJobOpen(SessionConfig& config) {
    return config.GetFlag(u"Use Global Advanced Print Settings")
               ? GetGlobalConfig()->GetFlag(u"Buffer Pass Through Printing")
               : config.GetFlag(u"Buffer Pass Through Printing");
}

}  // namespace

void SessionPrinting::ToggleAutoPrint() {
    if (autoPrint_) {
        autoPrint_ = false;
        if (!KeepsPrintJobOpen(*session_.GetSessionConfigObject())) {
            printer_.reset();
        }
        return;
    }
    autoPrint_ = true;
    if (printer_ == nullptr) {
        printer_ = session_.GetHost().CreatePagePrinter();
    }
}

void SessionPrinting::StartPrinting() {
    if (!autoPrint_) {
        ToggleAutoPrint();
    }
}

void SessionPrinting::StopPrinting() {
    if (autoPrint_) {
        ToggleAutoPrint();
    }
}

void SessionPrinting::CancelPrinting() {
    if (printer_ != nullptr) {
        printer_->Abort();
        printer_.reset();
    }
}

void SessionPrinting::EjectPage() {
    if (printer_ != nullptr) {
        printer_.reset();
    } else if (TermEmulator* emulator = session_.GetEmulator()) {
        emulator->DropPrintSink();
    }
}

void SessionPrinting::PrintCursorLine(platform::BYTE terminator) {
    if (!autoPrint_ || printer_ == nullptr) {
        return;
    }
    const TermScreen& screen = session_.GetScreen();
    if (const TermLine* line = screen.GetLine(screen.GetCursorRow())) {
        for (int column = 0; column <= line->GetLastUsedColumn(); ++column) {
            const char byte = static_cast<char>(line->GetChar(column));
            const std::u16string ch = platform::ToUtf16(std::string_view(&byte, 1));
            printer_->PutChar(ch.empty() ? u' ' : ch.front(), line->GetAttributes(column));
        }
    }
    printer_->PutChar(kAutoPrintCarriageReturn, 0);
    printer_->PutChar(static_cast<char16_t>(terminator), 0);
}

void SessionPrinting::Tick() {
    if (printer_ != nullptr) {
        printer_->Tick();
    }
    if (TermEmulator* emulator = session_.GetEmulator()) {
        emulator->ReleaseFinishedPrintJob();
    }
}

std::optional<platform::DCB> SessionPrinting::GetPortSettings(SessionConfig& config) {
    const bool useGlobal = config.GetFlag(u"Use Global Advanced Print Settings");
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // The "Printer " group's members by their names, copied into a group of their own.
    YSerialDeviceConfig serial(nullptr, kPrinterGroupPrefix, kPrinterPortOption);
    for (int i = 0; i < YSerialDeviceConfig::kMemberCount; ++i) {
        YProfileData* member = serial.Lookup(i);
        const char16_t* name = static_cast<const char16_t*>(member->GetName());
        const YProfileData* option = useGlobal ? global->GetOption(name) : config.GetOption(name);
        platform::VARIANT value;
        platform::VariantInit(&value);
        const bool copied =
            option != nullptr && option->Get(value, nullptr) && member->Set(value, nullptr);
        platform::VariantClear(&value);
        if (!copied) {
            return std::nullopt;
        }
    }
    platform::DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    serial.FillCommState(dcb);
    return dcb;
}

std::shared_ptr<IPrinterStream> SessionPrinting::CreatePassThroughPrinter() {
    SessionConfig& config = *session_.GetSessionConfigObject();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    PassThroughOptions options;
    if (config.GetFlag(u"Use Global Advanced Print Settings")) {
        options.disabled = global->GetFlag(u"Disable Pass Through Printing");
        options.raw = global->GetFlag(u"Use Raw Mode");
        options.usePrinterPort = global->GetFlag(u"Use Printer Port");
        options.printerPort = PrintText(global->GetText(kPrinterPortOption));
    } else {
        options.disabled = config.GetFlag(u"Disable Pass Through Printing");
        options.raw = config.GetFlag(u"Use Raw Mode");
        options.usePrinterPort = config.GetFlag(u"Use Printer Port");
        options.printerPort = PrintText(config.GetText(kPrinterPortOption));
    }
    options.portSettings = GetPortSettings(config);
    // The page set-up (eject interval, margins, font): the global one or the session's.
    const bool globalPage = config.GetFlag(u"Use Global Print Settings");
    const auto pageOption = [&](const char16_t* name) {
        return globalPage ? global->GetOption(name) : config.GetOption(name);
    };
    options.idleEjectSeconds = globalPage ? global->GetNumber(u"Eject Page Interval")
                                          : config.GetNumber(u"Eject Page Interval");
    if (const auto* margins = dynamic_cast<YProfileMarginData*>(pageOption(u"Page Margins"))) {
        const YMarginData& m = margins->GetValue();
        options.margins = PrintMargins{m.left, m.right, m.top, m.bottom};
    }
    if (const auto* font = dynamic_cast<YProfileLogFont*>(pageOption(u"Printer Font v2"))) {
        options.font = font->GetValue();
    }
    const YString emulation(config.GetTerminalConfig().emulation.GetValue());
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    return CreatePassThroughPrinterStream(
        *this, options, stream.Get(),
        std::string(static_cast<const char*>(emulation), emulation.GetLength()));
}

PrintSettings SessionPrinting::GetPrintSettings() {
    const SessionConfig& config = *session_.GetSessionConfigObject();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    PrintSettings settings;
    if (config.GetFlag(u"Use Global Print Settings")) {
        settings.printerName = PrintText(global->GetText(u"Printer Name"));
        settings.orientation = global->GetNumber(u"Page Orientation");
        settings.paperSize = global->GetNumber(u"Paper Size");
        settings.paperSource = global->GetNumber(u"Paper Source");
    } else {
        settings.printerName = PrintText(config.GetText(u"Printer Name"));
        settings.orientation = config.GetNumber(u"Page Orientation");
        settings.paperSize = config.GetNumber(u"Paper Size");
        settings.paperSource = config.GetNumber(u"Paper Source");
    }
    settings.forceBlackOnWhite = config.GetFlag(u"Use Global Advanced Print Settings")
                                     ? global->GetFlag(u"Force Black On White")
                                     : config.GetFlag(u"Force Black On White");
    const TerminalConfig& terminal = config.GetTerminalConfig();
    settings.oemCharacterSet = terminal.outputTransformerName.GetValue().CompareNoCase(u"OEM") == 0;
    settings.useUnicodeLineDrawing = terminal.useUnicodeLineDrawing.GetValue();
    return settings;
}

void SessionPrinting::ReportPrintFailure(platform::DWORD code, std::u16string_view text) {
    YReportMessageParams report(code);
    report.AddInsert(YUnicodeString(std::u16string(text).c_str()));
    session_.GetHost().ReportToUser(report);
}

void SessionPrinting::ShowPrintMessage(std::u16string_view text) {
    session_.GetHost().ShowMessage(std::u16string(text));
}

void SessionPrinting::SetSelectionPause(bool paused) {
    session_.SetInputPaused(paused);
}
