// TermcapEmulationDialog: the modal dialog "Add termcap emulation" (template 259). It lists,
// in a report list (control 1452, columns "Name" and "Aliases"), the entries of a termcap
// file whose first name is not yet among the selected emulation names, selects and focuses
// the first row, and on Add returns the name of the first selected row (empty when no row
// is selected, or when the file is missing and the list is empty). Cancel returns no name.
#pragma once

#include <memory>
#include <vector>

#include "foundation/strings.h"
#include "platform/framework/dialog.h"

class Termcap;

class TermcapEmulationDialog : public platform::Dialog {
public:
    static constexpr platform::UINT kTemplateId = 259;
    static constexpr platform::UINT kEntryListId = 1452;

    // `selectedNames`: the names already offered as emulations; `termcapPath`: the file to
    // list, by default the "termcap" file of the program's folder.
    TermcapEmulationDialog(platform::Wnd* parent, std::vector<YUnicodeString> selectedNames,
                           YUnicodeString termcapPath = YUnicodeString());
    ~TermcapEmulationDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // The chosen name; empty until the dialog ends with Add.
    const YUnicodeString& GetSelectedName() const { return selectedName_; }

private:
    std::unique_ptr<Termcap> termcap_;
    std::vector<YUnicodeString> selectedNames_;
    YUnicodeString termcapPath_;
    YUnicodeString selectedName_;
};
