// What the printer streams ask of their session (the print settings in force, reports and
// the pause of received data), and the stream that pass-through printing writes through.
#include "linkdesk/config/global_config.h"
#include "linkdesk/values/profile_records.h"
#include "terminal/session/printing/pass_through_choice.h"
#include "terminal/session/term_session.h"

namespace {

std::u16string PrintText(const YUnicodeString& text) {
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

}  // namespace

PrintSettings TermSession::GetPrintSettings() {
    const SessionConfig& config = *config_.Get();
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
                                     ? GetGlobalConfig()->GetFlag(u"Force Black On White")
                                     : config.GetFlag(u"Force Black On White");
    const TerminalConfig& terminal = config.GetTerminalConfig();
    settings.oemCharacterSet = terminal.outputTransformerName.GetValue().CompareNoCase(u"OEM") == 0;
    settings.useUnicodeLineDrawing = terminal.useUnicodeLineDrawing.GetValue();
    return settings;
}

void TermSession::ReportPrintFailure(platform::DWORD code, std::u16string_view text) {
    YReportMessageParams report(code);
    report.AddInsert(YUnicodeString(std::u16string(text).c_str()));
    ShowReport(report);
}

void TermSession::SetSelectionPause(bool paused) {
    SetInputPaused(paused);
}

void TermSession::ShowPrintMessage(std::u16string_view text) {
    if (host_.app != nullptr) {
        host_.app->ShowMessage(std::u16string(text));
    }
}

std::shared_ptr<IPrinterStream> TermSession::CreatePassThroughPrinter() {
    SessionConfig& config = *config_.Get();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    PassThroughOptions options;
    if (config.GetFlag(u"Use Global Advanced Print Settings")) {
        options.disabled = GetGlobalConfig()->GetFlag(u"Disable Pass Through Printing");
        options.raw = GetGlobalConfig()->GetFlag(u"Use Raw Mode");
        options.usePrinterPort = GetGlobalConfig()->GetFlag(u"Use Printer Port");
        options.printerPort = PrintText(global->GetText(u"Printer Port"));
    } else {
        options.disabled = config.GetFlag(u"Disable Pass Through Printing");
        options.raw = config.GetFlag(u"Use Raw Mode");
        options.usePrinterPort = config.GetFlag(u"Use Printer Port");
        options.printerPort = PrintText(config.GetText(u"Printer Port"));
    }
    // The page set-up (eject interval, margins, font): the global one or the session's.
    const bool globalPage = config.GetFlag(u"Use Global Print Settings");
    const auto pageOption = [&](const char16_t* name) {
        return globalPage ? global->GetOption(name) : config.GetOption(name);
    };
    options.idleEjectSeconds = globalPage ? GetGlobalConfig()->GetNumber(u"Eject Page Interval")
                                          : config.GetNumber(u"Eject Page Interval");
    if (const auto* margins = dynamic_cast<YProfileMarginData*>(pageOption(u"Page Margins"))) {
        const YMarginData& m = margins->GetValue();
        options.margins = PrintMargins{m.left, m.right, m.top, m.bottom};
    }
    if (const auto* font = dynamic_cast<YProfileLogFont*>(pageOption(u"Printer Font v2"))) {
        options.font = font->GetValue();
    }
    const YString emulation(config.GetTerminalConfig().emulation.GetValue());
    const YUnknownPointer<TermStream> stream = TakeConnection();
    return CreatePassThroughPrinterStream(
        *this, options, stream.Get(),
        std::string(static_cast<const char*>(emulation), emulation.GetLength()));
}
