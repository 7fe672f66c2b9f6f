// The templates and strings of the session log, printing and transfer pages, registered
// with the library's module the first time one of those pages is made, and the maker of
// those pages' custom controls, which registers them.
#pragma once

#include <memory>

#include "linkdesk/options/page_descriptor.h"

void RegisterLogPrintTransferResources();

// A custom row's maker: the control made from the dialog's records.
template <class Control>
std::unique_ptr<PageCustomControl> MakePageControl(const PageRecords& records, const CustomRow&) {
    RegisterLogPrintTransferResources();
    return std::make_unique<Control>(records);
}
