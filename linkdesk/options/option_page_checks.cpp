// The option pages' helpers: the tray-launcher check and the colour chooser.
#include "linkdesk/options/option_page_checks.h"

#include "foundation/report.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/application_name.h"
#include "platform/files.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"

// Gives option pages two separate helpers: a check during data exchange that clears a box when the
// program it needs is absent, and a wrapper of the system colour chooser that tidies the custom
// colours after OK. The first answers through the exchange and its value argument, the second
// through its result and an optional flag.
void DDV_KindrowInstalled(platform::DataExchange* exchange, int& value) {
    if (!exchange->saveAndValidate || value == 0) {
        return;
    }
    const YUnicodeString launcher = GetApplicationFolder() + YUnicodeString(u"Kindrow");
    if (platform::GetFileAttributesW(launcher) != platform::INVALID_FILE_ATTRIBUTES) {
        return;
    }
    value = 0;
    YReportMessageParams text(LDK_E_KINDROW_NOT_INSTALLED, GetLinkdeskModule());
    text.AddInsert(GetLibraryApplicationName());
    exchange->Fail(text.GetText());
}

// Works in place: kept never passes i, so no entry is overwritten before it is read. Red, white,
// blue and then thirteen whites become red, blue and fourteen whites.
void CompactCustomColors(platform::COLORREF customColors[16]) {
    int kept = 0;
    for (int i = 0; i < 16; ++i) {
        if (customColors[i] != 0xFFFFFF) {
            customColors[kept++] = customColors[i];
        }
    }
    for (; kept < 16; ++kept) {
        customColors[kept] = 0xFFFFFF;
    }
}

platform::COLORREF ChooseColorWithCustomColors(platform::COLORREF initial,
                                               platform::COLORREF customColors[16], bool* chosen) {
    platform::CHOOSECOLORW record{sizeof(platform::CHOOSECOLORW), nullptr, initial, customColors,
                                  platform::CC_RGBINIT | platform::CC_FULLOPEN};
    const bool ok = platform::ChooseColorW(&record) != platform::FALSE;
    if (chosen != nullptr) {
        *chosen = ok;
    }
    if (!ok) {
        return initial;
    }
    CompactCustomColors(customColors);
    return record.rgbResult;
}
