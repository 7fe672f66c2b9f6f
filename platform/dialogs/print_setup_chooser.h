// The print set-up a person sees: the printers of the spooler in a drop-down list, the
// paper sizes and sources the chosen printer offers in two more, and the orientation as two
// radio buttons. It opens on the record's printer (the default printer when the record
// names none or one that is gone) and settings; picking another printer fills the paper
// lists with its own, keeping the chosen size and source where it offers them, else
// taking its first. OK gives the choice back in the record.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/standard_dialog.h"
#include "platform/framework/common_dialogs.h"
#include "platform/printing/paper.h"

namespace platform::dialogs {

class PrintSetupChooser : public StandardDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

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
    void OnPrinterChange();
    // Fills the paper lists with the chosen printer's, selecting these values where offered.
    void FillPaper(SHORT paperSize, SHORT paperSource);
    // The selected paper size and source; `fallback` when nothing is selected.
    SHORT ChosenSize(SHORT fallback) const;
    SHORT ChosenSource(SHORT fallback) const;

    PrintSetupRecord& record_;
    std::vector<std::u16string> printers_;
    std::vector<PaperChoice> sizes_;
    std::vector<PaperChoice> sources_;
};

BOOL PrintSetupInteractively(PrintSetupRecord& record);

}  // namespace platform::dialogs
