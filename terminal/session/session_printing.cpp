// The session's printing: auto print, the Print commands, the pass-through stream and the
// settings its streams read.
#include "terminal/session/session_printing.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/serial_device_config.h"
#include "platform/text.h"
#include "terminal/emulation/screen/term_line.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/printing/pass_through_choice.h"

namespace {

// Holds the page printer that auto print writes to and builds printer streams from the options in
// force. Turning auto print on gets the stream from the host, PrintCursorLine feeds it, and
// turning it off, ejecting or cancelling lets it go. autoPrint_ and printer_ change separately: a
// buffered job stays open with auto print off, and auto print may be on without a stream. Two
// independent switches choose between global and session options, one for the page set-up and
// printer, the other for the advanced settings.
constexpr char16_t kAutoPrintCarriageReturn = u'\r';

// "Buffer Pass Through Printing" in force.
bool KeepsPrintJobOpen(SessionConfig& config) {
    return config.Get(opt::UseGlobalAdvancedPrintSettings)
               ? GetGlobalConfig()->Get(opt::global::BufferPassThroughPrinting) != 0
               : config.Get(opt::BufferPassThroughPrinting);
}

}  // namespace

// With buffering in force, turning off leaves printer_ open, and the next turn on finds it and
// goes on in the same job instead of asking the host for a new one.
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
        // Abort has to come before the reset, since merely letting go of the stream is how
        // EjectPage ends a job normally.
        printer_->Abort();
        printer_.reset();
    }
}

// The page printer held here goes first; the interpreter's kept job is dropped only when there is
// none, so one call never ends both.
void SessionPrinting::EjectPage() {
    if (printer_ != nullptr) {
        printer_.reset();
    } else if (TermEmulator* emulator = session_.GetEmulator()) {
        emulator->DropPrintSink();
    }
}

void SessionPrinting::PrintCursorLine(platform::BYTE terminator) {
    // Auto print can be on with no stream, for example after Cancel or Eject Page; the line is
    // then dropped.
    if (!autoPrint_ || printer_ == nullptr) {
        return;
    }
    const TermScreen& screen = session_.GetScreen();
    if (const TermLine* line = screen.GetLine(screen.GetCursorRow())) {
        // The last used column is included: a value of 7 prints columns 0 to 7, eight cells.
        for (int column = 0; column <= line->GetLastUsedColumn(); ++column) {
            // The cell is narrowed to one byte and converted by itself. A byte that converts to
            // nothing prints as a space, so the cells after it keep their columns.
            const char byte = static_cast<char>(line->GetChar(column));
            const std::u16string ch = platform::ToUtf16(std::string_view(&byte, 1));
            printer_->PutChar(ch.empty() ? u' ' : ch.front(), line->GetAttributes(column));
        }
    }
    // Sent even when the screen has no line at the cursor row, so the paper still advances. A
    // terminator of 10 gives CR LF.
    printer_->PutChar(kAutoPrintCarriageReturn, 0);
    printer_->PutChar(static_cast<char16_t>(terminator), 0);
}

// Both possible jobs get the tick: the page printer held here and the one the interpreter keeps.
void SessionPrinting::Tick() {
    if (printer_ != nullptr) {
        printer_->Tick();
    }
    if (TermEmulator* emulator = session_.GetEmulator()) {
        emulator->ReleaseFinishedPrintJob();
    }
}

platform::DCB SessionPrinting::GetPortSettings(SessionConfig& config) {
    const YSerialDeviceConfig& serial = config.Get(opt::UseGlobalAdvancedPrintSettings)
                                            ? GetGlobalConfig()->GetPrinterSerialSettings()
                                            : config.Option(opt::PrinterPortSettings);
    // Zeroed first so that fields FillCommState does not set have a defined value; DCBlength must
    // hold the structure's size before the platform's serial calls take it.
    platform::DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    serial.FillCommState(dcb);
    return dcb;
}

void SessionPrinting::SetPageOptions(const SessionConfig& config, PassThroughOptions& options) {
    // The page set-up (eject interval, margins, font): the global one or the session's.
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // This switch is separate from the advanced one, so a session may take its margins from the
    // global options and its port from its own, or the reverse.
    const bool globalPage = config.Get(opt::UseGlobalPrintSettings);
    options.idleEjectSeconds = globalPage ? global->Get(opt::global::EjectPageInterval)
                                          : config.Get(opt::EjectPageInterval);
    const YMarginData m =
        globalPage ? global->Get(opt::global::PageMargins) : config.Get(opt::PageMargins);
    // The members are filled by position, in the order left, right, top, bottom.
    options.margins = PrintMargins{m.left, m.right, m.top, m.bottom};
    options.font =
        globalPage ? global->Get(opt::global::PrinterFont) : config.Get(opt::PrinterFont);
}

// Sets only the page set-up; the disabled, raw and port options keep their defaults, and no
// connection is passed.
std::shared_ptr<IPrinterStream> SessionPrinting::CreatePagePrinter() {
    const SessionConfig& config = *session_.GetSessionConfigObject();
    PassThroughOptions options;
    SetPageOptions(config, options);
    const YString emulation(config.Get(opt::Emulation));
    return CreatePassThroughPrinterStream(
        *this, options, nullptr,
        std::string(static_cast<const char*>(emulation), emulation.GetLength()));
}

std::shared_ptr<IPrinterStream> SessionPrinting::CreatePassThroughPrinter() {
    SessionConfig& config = *session_.GetSessionConfigObject();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    PassThroughOptions options;
    if (config.Get(opt::UseGlobalAdvancedPrintSettings)) {
        options.disabled = global->Get(opt::global::DisablePassThroughPrinting) != 0;
        options.raw = global->Get(opt::global::UseRawMode) != 0;
        options.usePrinterPort = global->Get(opt::global::UsePrinterPort) != 0;
        options.printerPort = ToU16String(global->GetPrinterSerialSettings().port.GetValue());
    } else {
        options.disabled = config.Get(opt::DisablePassThroughPrinting);
        options.raw = config.Get(opt::UseRawMode);
        options.usePrinterPort = config.Get(opt::UsePrinterPort);
        options.printerPort = ToU16String(config.Option(opt::PrinterPortSettings).port.GetValue());
    }
    // GetPortSettings tests the same advanced switch as the branch above, so the port's name and
    // its line settings come from the same set of options.
    options.portSettings = GetPortSettings(config);
    SetPageOptions(config, options);
    const YString emulation(config.Get(opt::Emulation));
    // The local pointer holds the connection for the duration of the call, which receives it as a
    // plain pointer.
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    return CreatePassThroughPrinterStream(
        *this, options, stream.Get(),
        std::string(static_cast<const char*>(emulation), emulation.GetLength()));
}

// Printer, orientation and paper follow the page switch and black on white follows the advanced
// switch; the character set and line drawing are the session's own in both cases.
PrintSettings SessionPrinting::GetPrintSettings() {
    const SessionConfig& config = *session_.GetSessionConfigObject();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    PrintSettings settings;
    if (config.Get(opt::UseGlobalPrintSettings)) {
        settings.printerName = ToU16String(global->Get(opt::global::PrinterName));
        settings.orientation = global->Get(opt::global::PageOrientation);
        settings.paperSize = global->Get(opt::global::PaperSize);
        settings.paperSource = global->Get(opt::global::PaperSource);
    } else {
        settings.printerName = ToU16String(config.Get(opt::PrinterName));
        settings.orientation = config.Get(opt::PageOrientation);
        settings.paperSize = config.Get(opt::PaperSize);
        settings.paperSource = config.Get(opt::PaperSource);
    }
    settings.forceBlackOnWhite = config.Get(opt::UseGlobalAdvancedPrintSettings)
                                     ? global->Get(opt::global::ForceBlackOnWhite) != 0
                                     : config.Get(opt::ForceBlackOnWhite);
    // The comparison ignores case, so "oem" selects it as well.
    settings.oemCharacterSet = config.Get(opt::OutputTransformerName).CompareNoCase(u"OEM") == 0;
    settings.useUnicodeLineDrawing = config.Get(opt::UseUnicodeLineDrawing);
    return settings;
}

int SessionPrinting::SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                                   int paperSource) {
    return session_.GetHost().SelectPrinter(name, orientation, paperSize, paperSource);
}

void SessionPrinting::ReportPrintFailure(const PrinterMessage& message,
                                         const std::vector<std::u16string>& inserts) {
    YReportMessageParams report(message.code);
    for (const std::u16string& insert : inserts) {
        report.AddInsert(insert.c_str());
    }
    session_.GetHost().ReportToUser(report);
}

void SessionPrinting::ShowPrintMessage(std::u16string_view text) {
    session_.GetHost().ShowMessage(std::u16string(text));
}

void SessionPrinting::ShowPrintStatus(std::u16string_view text) {
    session_.GetHost().SetStatusBarText(std::u16string(text));
}

// The pause acts on the session's input, not on the printer stream.
void SessionPrinting::SetSelectionPause(bool paused) {
    session_.SetInputPaused(paused);
}
