// The application's printer and the print set-up dialog over a configuration's options.
#include "linkdesk/options/printer_selection.h"

#include <string>

#include "foundation/locks.h"
#include "foundation/paths.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/options/printer_cfg.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/cursor.h"
#include "platform/framework/message_box.h"
#include "platform/printing/printer_defaults.h"

namespace {

// Makes a printer the application's own and lets the user change it in the print set-up dialog.
// SelectConfiguredPrinter reads the four options from the session, or from the global options when
// there is no session, and passes them through SelectPrinter to SelectPrinterWithFile, where a
// matching PRINTER.CFG section can rewrite them before the platform is asked for the printer.
// DoPrintSetup takes the same route first, so that the defaults it reads next describe the
// configured printer, and then stores the dialog's result in the configuration the choice came
// from.
constexpr char16_t kNoPrinterDefaults[] = u"Cannot get printer defaults.";

// The four printer options of a session or of the global options.
struct PrinterChoice {
    // SelectPrinterWithFile fills this struct by position, so the order of the fields matters.
    std::u16string name;
    short orientation = 1;
    short paperSize = 1;
    short paperSource = 7;
};

// Keys is an empty struct whose static members name the options, so one body serves both kinds of
// configuration.
template <class Config, class Keys>
PrinterChoice ReadChoice(const Config& config, Keys keys) {
    PrinterChoice choice;
    choice.name = static_cast<const char16_t*>(config.Get(keys.name));
    choice.orientation = static_cast<short>(config.Get(keys.orientation));
    choice.paperSize = static_cast<short>(config.Get(keys.paperSize));
    choice.paperSource = static_cast<short>(config.Get(keys.paperSource));
    return choice;
}

// Takes no lock itself: DoPrintSetup holds one around the call for the global options, so the four
// values change together.
template <class Config, class Keys>
void StoreChoice(Config& config, Keys keys, const platform::PrintSetupRecord& record) {
    config.Set(keys.orientation, record.orientation);
    config.Set(keys.paperSize, record.paperSize);
    config.Set(keys.paperSource, record.paperSource);
    config.Set(keys.name, ToYUnicodeString(record.printerName));
}

// The keys of the four options in a session and in the global options.
struct SessionPrinterKeys {
    static constexpr auto name = opt::PrinterName;
    static constexpr auto orientation = opt::PageOrientation;
    static constexpr auto paperSize = opt::PaperSize;
    static constexpr auto paperSource = opt::PaperSource;
};

// The member names must match those of SessionPrinterKeys, because ReadChoice and StoreChoice
// reach them by name.
struct GlobalPrinterKeys {
    static constexpr auto name = opt::global::PrinterName;
    static constexpr auto orientation = opt::global::PageOrientation;
    static constexpr auto paperSize = opt::global::PaperSize;
    static constexpr auto paperSource = opt::global::PaperSource;
};

// A "PRINTER.CFG" section: the printer it names and its page settings go into the choice,
// its margins and font into the global options (when there are any to write into).
void TakePrinterCfgSection(const PrinterCfgSection& section, GlobalConfig* global,
                           PrinterChoice& choice) {
    PrinterCfgString printer;
    printer.Read(section, YUnicodeString(u"Printer Name"), YUnicodeString());
    choice.name = ToU16String(printer.value);
    // The setting already in the choice is the default for its key. It survives the trip through
    // DWORD: -1 goes in as 0xFFFFFFFF and comes back as -1.
    const auto number = [&section](const char16_t* key, short fallback) {
        PrinterCfgNumber read;
        read.Read(section, YUnicodeString(key), static_cast<platform::DWORD>(fallback));
        return static_cast<short>(read.value);
    };
    choice.orientation = number(u"Orientation", choice.orientation);
    choice.paperSize = number(u"Paper Size", choice.paperSize);
    choice.paperSource = number(u"Paper Source", choice.paperSource);
    if (global == nullptr) {
        return;
    }
    const auto margin = [&section](const char16_t* key) {
        PrinterCfgMargin read;
        read.Read(section, YUnicodeString(key));
        return read.value;
    };
    const YMarginData margins(margin(u"Left Margin"), margin(u"Right Margin"),
                              margin(u"Top Margin"), margin(u"Bottom Margin"));
    PrinterCfgFont font;
    font.Read(section, YUnicodeString(u"Printer Font"));
    // Everything has been read from the section by now, so the lock covers just the two writes.
    YLock lock(global);
    global->Set(opt::global::PageMargins, margins);
    global->Set(opt::global::PrinterFont, YLogFont(font.font, font.size));
}

}  // namespace

YUnicodeString PrinterCfgPath() {
    return GetModuleDirectory() + YUnicodeString(u"/PRINTER.CFG");
}

int SelectPrinter(GlobalConfig* global, std::u16string_view printerName, short orientation,
                  short paperSize, short paperSource) {
    return SelectPrinterWithFile(PrinterCfgPath(), global, printerName, orientation, paperSize,
                                 paperSource);
}

int SelectPrinterWithFile(const YUnicodeString& printerCfgPath, GlobalConfig* global,
                          std::u16string_view printerName, short orientation, short paperSize,
                          short paperSource) {
    const platform::WaitCursor wait;
    PrinterChoice choice{std::u16string(printerName), orientation, paperSize, paperSource};
    if (!choice.name.empty()) {
        PrinterCfgSection section;
        // Aliases are followed one step only. If section "Office" names the printer "Laser",
        // "Laser" goes to the platform even when a section of that name exists too.
        if (FindPrinterCfgSection(printerCfgPath, ToYUnicodeString(choice.name), section)) {
            TakePrinterCfgSection(section, global, choice);
        }
    }
    // Tested again because the section may have emptied the name. Margins and font taken from it
    // stay in the global options even when the printer is then refused.
    if (!choice.name.empty() &&
        platform::SelectPrinter(choice.name, choice.orientation, choice.paperSize,
                                choice.paperSource) != 0) {
        return 1;
    }
    // The system's default printer takes over.
    platform::ForgetPrinter();
    return 0;
}

int SelectConfiguredPrinter(GlobalConfig* global, const SessionConfig* session) {
    // This 0 leaves the current printer as it is, unlike the 0 of SelectPrinter, which comes after
    // ForgetPrinter.
    if (session == nullptr && global == nullptr) {
        return 0;
    }
    // The session wins when both are given; the global options are still passed on to receive an
    // alias's margins and font.
    const PrinterChoice configured = session != nullptr ? ReadChoice(*session, SessionPrinterKeys{})
                                                        : ReadChoice(*global, GlobalPrinterKeys{});
    return SelectPrinter(global, configured.name, configured.orientation, configured.paperSize,
                         configured.paperSource);
}

void DoPrintSetup(GlobalConfig* global, SessionConfig* session, platform::HWND owner) {
    if (session == nullptr && global == nullptr) {
        return;
    }
    SelectConfiguredPrinter(global, session);
    platform::PrinterDefaults defaults;
    if (!platform::GetPrinterDefaults(&defaults)) {
        platform::AfxMessageBox(kNoPrinterDefaults);
        return;
    }
    platform::PrintSetupRecord record;
    record.owner = owner;
    record.printerName = defaults.printerName;
    record.orientation = defaults.mode.dmOrientation;
    record.paperSize = defaults.mode.dmPaperSize;
    record.paperSource = defaults.mode.dmDefaultSource;
    // Nothing is stored on this path, but the printer selected above stays the application's.
    if (platform::PrintSetupDialog(&record) == platform::FALSE) {
        return;
    }
    // The dialog's printer goes straight to the platform, without a look into PRINTER.CFG, and its
    // name is what gets stored.
    platform::SelectPrinter(record.printerName, record.orientation, record.paperSize,
                            record.paperSource);
    if (session != nullptr) {
        StoreChoice(*session, SessionPrinterKeys{}, record);
    } else {
        // The early return above guarantees that global is not null here.
        YLock lock(global);
        StoreChoice(*global, GlobalPrinterKeys{}, record);
    }
}
