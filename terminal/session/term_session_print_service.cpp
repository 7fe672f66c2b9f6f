// What the printer streams ask of their session (the print settings in force, reports and
// the pause of received data), and the stream that pass-through printing writes through.
#include "linkdesk/config/global_config.h"
#include "linkdesk/values/profile_records.h"
#include "terminal/session/printing/pass_through_choice.h"
#include "terminal/session/term_session.h"

namespace {

// Collects print settings from the global or the session's configuration and builds the
// pass-through printer stream from them. Two independent switches choose the source:
// UseGlobalPrintSettings covers printer, paper and page set-up, and UseGlobalAdvancedPrintSettings
// covers black on white, raw mode and the port. Failures and messages go back to the user through
// the session.
std::u16string PrintText(const YUnicodeString& text) {
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

}  // namespace

PrintSettings TermSession::GetPrintSettings() {
    const SessionConfig& config = *config_.Get();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    PrintSettings settings;
    if (config.Get(opt::UseGlobalPrintSettings)) {
        settings.printerName = PrintText(global->Get(opt::global::PrinterName));
        settings.orientation = global->Get(opt::global::PageOrientation);
        settings.paperSize = global->Get(opt::global::PaperSize);
        settings.paperSource = global->Get(opt::global::PaperSource);
    } else {
        settings.printerName = PrintText(config.Get(opt::PrinterName));
        settings.orientation = config.Get(opt::PageOrientation);
        settings.paperSize = config.Get(opt::PaperSize);
        settings.paperSource = config.Get(opt::PaperSource);
    }
    // This follows the advanced switch, so a session may use the global printer and paper and
    // still keep its own black-on-white choice.
    settings.forceBlackOnWhite = config.Get(opt::UseGlobalAdvancedPrintSettings)
                                     ? (GetGlobalConfig()->Get(opt::global::ForceBlackOnWhite) != 0)
                                     : config.Get(opt::ForceBlackOnWhite);
    const TerminalConfig& terminal = config.GetTerminalConfig();
    settings.oemCharacterSet = terminal.Get(opt::OutputTransformerName).CompareNoCase(u"OEM") == 0;
    settings.useUnicodeLineDrawing = terminal.Get(opt::UseUnicodeLineDrawing);
    return settings;
}

void TermSession::ReportPrintFailure(platform::DWORD code, std::u16string_view text) {
    YReportMessageParams report(code);
    // The view need not end in a null character, so it is copied to a string before c_str() is
    // used.
    report.AddInsert(YUnicodeString(std::u16string(text).c_str()));
    ShowReport(report);
}

void TermSession::SetSelectionPause(bool paused) {
    SetInputPaused(paused);
}

// Without an application object the message is dropped.
void TermSession::ShowPrintMessage(std::u16string_view text) {
    if (host_.app != nullptr) {
        host_.app->ShowMessage(std::u16string(text));
    }
}

// The two switches can mix sources: with the advanced one on and the other off, the global raw
// mode and port are combined with the session's margins and font.
std::shared_ptr<IPrinterStream> TermSession::CreatePassThroughPrinter() {
    SessionConfig& config = *config_.Get();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    PassThroughOptions options;
    if (config.Get(opt::UseGlobalAdvancedPrintSettings)) {
        options.disabled = (GetGlobalConfig()->Get(opt::global::DisablePassThroughPrinting) != 0);
        options.raw = (GetGlobalConfig()->Get(opt::global::UseRawMode) != 0);
        options.usePrinterPort = (GetGlobalConfig()->Get(opt::global::UsePrinterPort) != 0);
        options.printerPort = PrintText(global->GetPrinterSerialSettings().port.GetValue());
    } else {
        options.disabled = config.Get(opt::DisablePassThroughPrinting);
        options.raw = config.Get(opt::UseRawMode);
        options.usePrinterPort = config.Get(opt::UsePrinterPort);
        options.printerPort = PrintText(config.Option(opt::PrinterPortSettings).port.GetValue());
    }
    // The page set-up (eject interval, margins, font): the global one or the session's.
    const bool globalPage = config.Get(opt::UseGlobalPrintSettings);
    options.idleEjectSeconds = globalPage ? global->Get(opt::global::EjectPageInterval)
                                          : config.Get(opt::EjectPageInterval);
    const YMarginData m =
        globalPage ? global->Get(opt::global::PageMargins) : config.Get(opt::PageMargins);
    // The values are positional, in the order left, right, top, bottom; reordering the members of
    // PrintMargins would swap margins without an error.
    options.margins = PrintMargins{m.left, m.right, m.top, m.bottom};
    options.font =
        globalPage ? global->Get(opt::global::PrinterFont) : config.Get(opt::PrinterFont);
    // The narrow copy must be a named local, because its characters are read by pointer and length
    // when the string is built below.
    const YString emulation(config.Get(opt::Emulation));
    const YUnknownPointer<TermStream> stream = TakeConnection();
    return CreatePassThroughPrinterStream(
        *this, options, stream.Get(),
        std::string(static_cast<const char*>(emulation), emulation.GetLength()));
}
