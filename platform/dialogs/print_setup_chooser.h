// The print set-up a person sees: the printers of the spooler in a drop-down list, the
// paper's size and source in two more, and the orientation as two radio buttons. It opens
// on the record's printer (the default printer when the record names none or one that is
// gone) and settings; OK gives the choice back in the record.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/standard_dialog.h"
#include "platform/framework/common_dialogs.h"

namespace platform::dialogs {

class PrintSetupChooser : public StandardDialog {
public:
    static constexpr UINT kPrinterId = 0x0470;
    static constexpr UINT kPaperSizeId = 0x0471;
    static constexpr UINT kPaperSourceId = 0x0472;
    static constexpr UINT kPortraitId = 0x0420;
    static constexpr UINT kLandscapeId = 0x0421;

    explicit PrintSetupChooser(PrintSetupRecord& record);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    PrintSetupRecord& record_;
    std::vector<std::u16string> printers_;
};

BOOL PrintSetupInteractively(PrintSetupRecord& record);

}  // namespace platform::dialogs
