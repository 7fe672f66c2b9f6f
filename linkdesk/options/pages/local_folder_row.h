// A custom row of the session pages: an edit of a local folder kept as typed (session
// variables allowed) with a "..." button that picks the folder. The picker starts at the
// entry with the session's variables expanded, and a folder that is the place the entry
// already names leaves the entry's text alone. When the page is left, a non-empty entry the
// user changed is checked with ValidateLocalDirectory, which may turn it into a full path or
// create the folder after asking; a refusal keeps the page with the focus on the edit. An
// entry left as it was taken is not checked, so that a default folder not made yet does not
// hold the user on the page.
#pragma once

#include "linkdesk/config/option_key.h"
#include "linkdesk/options/page_descriptor.h"

namespace local_folder_detail {
std::unique_ptr<PageCustomControl> MakeFolder(const PageRecords& records, const CustomRow& row,
                                              platform::UINT browseId, const char16_t* use);
template <platform::UINT BrowseId, const char16_t* Use>
std::unique_ptr<PageCustomControl> Make(const PageRecords& records, const CustomRow& row) {
    return MakeFolder(records, row, BrowseId, Use);
}
}  // namespace local_folder_detail

// The folder option `key` of the session on the edit `editId`, browsed with the button
// `BrowseId`; the picker asks "Select a folder to be used as the USE directory:".
template <platform::UINT BrowseId, const char16_t* Use>
constexpr CustomRow LocalFolderRow(platform::UINT editId,
                                   OptionKey<SessionScope, OptionKind::Text> key) {
    return CustomRow{editId, key.index, &local_folder_detail::Make<BrowseId, Use>};
}
