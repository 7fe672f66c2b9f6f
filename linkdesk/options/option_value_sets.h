// The named values of enumerated options: each value with the string-table entry that names
// it, in the order the lists and radio groups show them. A page's list or radio row binds
// an option to its set by value, the names come from the library's strings, and the code
// that acts on the option uses the same constants, so a page, the dump and the option's
// readers agree on what each value means.
#pragma once

#include <span>
#include <string>

#include "linkdesk/options_resources.h"
#include "platform/types.h"

struct NamedValue {
    int value;
    platform::UINT textId;  // the library's string naming the value
};
using NamedValueSet = std::span<const NamedValue>;

// The value's name from the library's strings.
std::u16string NameOfValue(const NamedValue& named);

// "Double Click Action": what a double click on a session tab does.
inline constexpr int kDoubleClickNothing = 0;
inline constexpr int kDoubleClickCloseTab = 1;
inline constexpr int kDoubleClickCloneTab = 2;
inline constexpr NamedValue kDoubleClickActions[] = {
    {kDoubleClickNothing, IDS_DOUBLE_CLICK_NOTHING},
    {kDoubleClickCloseTab, IDS_DOUBLE_CLICK_CLOSE_TAB},
    {kDoubleClickCloneTab, IDS_DOUBLE_CLICK_CLONE_TAB},
};

// "Transfer Type": how files are transferred.
inline constexpr int kTransferTypeAscii = 1;
inline constexpr int kTransferTypeBinary = 2;
inline constexpr int kTransferTypePrompt = 3;
inline constexpr NamedValue kTransferTypes[] = {
    {kTransferTypeAscii, IDS_TRANSFER_TYPE_ASCII},
    {kTransferTypeBinary, IDS_TRANSFER_TYPE_BINARY},
    {kTransferTypePrompt, IDS_TRANSFER_TYPE_PROMPT},
};

// "Overwrite Action": what a transfer does with a file that exists.
inline constexpr NamedValue kOverwriteActions[] = {
    {0, IDS_OVERWRITE_CONFIRM},
    {1, IDS_OVERWRITE_ALWAYS},
    {2, IDS_OVERWRITE_NEVER},
    {3, IDS_OVERWRITE_IF_OLDER},
};
