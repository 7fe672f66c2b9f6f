// The File Types page's descriptor, whose one custom row is made by the installed maker.
#include "linkdesk/options/pages/global_file_types_page.h"

#include <utility>

#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/global_transfer_pages.h"

namespace {

FileTypesControlMaker fileTypesControlMaker = nullptr;

// The page without file types to show.
class NoFileTypes : public PageCustomControl {
public:
    void Take() override {}
    void Exchange(platform::DataExchange*) override {}
    void Store() override {}
};

std::unique_ptr<PageCustomControl> MakeFileTypesControl(const PageRecords& records,
                                                        const CustomRow&) {
    if (fileTypesControlMaker == nullptr || records.fileTypes == nullptr ||
        records.icons == nullptr || records.fileTypesChanged == nullptr) {
        return std::make_unique<NoFileTypes>();
    }
    return fileTypesControlMaker(records);
}

// The list shows no option; its row names the global options' first row for the record.
constexpr CustomRow kFileTypesCustomRows[] = {
    {IDC_FILE_TYPES_LIST, 0, &MakeFileTypesControl},
};

}  // namespace

FileTypesControlMaker SetFileTypesControlMaker(FileTypesControlMaker maker) {
    return std::exchange(fileTypesControlMaker, maker);
}

constexpr PageDescriptor kGlobalFileTypesPage{.templateId = IDD_GLOBAL_FILE_TYPES,
                                              .customRows = kFileTypesCustomRows,
                                              .parent = &kGlobalFileTransferPage};
