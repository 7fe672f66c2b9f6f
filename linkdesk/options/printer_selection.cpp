// The application's printer and the print set-up dialog over a configuration's options.
#include "linkdesk/options/printer_selection.h"

#include <string>

#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_box.h"
#include "platform/printing/printer_defaults.h"

namespace {

constexpr char16_t kNoPrinterDefaults[] = u"Cannot get printer defaults.";

// The four printer options of a session or of the global options.
struct PrinterChoice {
    std::u16string name;
    short orientation = 1;
    short paperSize = 1;
    short paperSource = 7;
};

template <class Config, class Keys>
PrinterChoice ReadChoice(const Config& config, Keys keys) {
    PrinterChoice choice;
    choice.name = static_cast<const char16_t*>(config.Get(keys.name));
    choice.orientation = static_cast<short>(config.Get(keys.orientation));
    choice.paperSize = static_cast<short>(config.Get(keys.paperSize));
    choice.paperSource = static_cast<short>(config.Get(keys.paperSource));
    return choice;
}

template <class Config, class Keys>
void StoreChoice(Config& config, Keys keys, const platform::PrintSetupRecord& record) {
    config.Set(keys.orientation, record.orientation);
    config.Set(keys.paperSize, record.paperSize);
    config.Set(keys.paperSource, record.paperSource);
    config.Set(keys.name, YUnicodeString(record.printerName.c_str()));
}

// The keys of the four options in a session and in the global options.
struct SessionPrinterKeys {
    static constexpr auto name = opt::PrinterName;
    static constexpr auto orientation = opt::PageOrientation;
    static constexpr auto paperSize = opt::PaperSize;
    static constexpr auto paperSource = opt::PaperSource;
};

struct GlobalPrinterKeys {
    static constexpr auto name = opt::global::PrinterName;
    static constexpr auto orientation = opt::global::PageOrientation;
    static constexpr auto paperSize = opt::global::PaperSize;
    static constexpr auto paperSource = opt::global::PaperSource;
};

}  // namespace

int SelectPrinter(GlobalConfig*, std::u16string_view printerName, short orientation,
                  short paperSize, short paperSource) {
    if (!printerName.empty() &&
        platform::SelectPrinter(printerName, orientation, paperSize, paperSource) != 0) {
        return 1;
    }
    // The system's default printer takes over.
    platform::SelectPrinter(platform::GetDefaultPrinterName(), orientation, paperSize, paperSource);
    return 0;
}

int SelectConfiguredPrinter(GlobalConfig* global, const SessionConfig* session) {
    if (session == nullptr && global == nullptr) {
        return 0;
    }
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
    if (platform::PrintSetupDialog(&record) == FALSE) {
        return;
    }
    platform::SelectPrinter(record.printerName, record.orientation, record.paperSize,
                            record.paperSource);
    if (session != nullptr) {
        StoreChoice(*session, SessionPrinterKeys{}, record);
    } else {
        YLock lock(global);
        StoreChoice(*global, GlobalPrinterKeys{}, record);
    }
}
