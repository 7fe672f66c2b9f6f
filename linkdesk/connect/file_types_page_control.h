// The list of the Global Options "File Types" page over the process's FileTypeManager and
// IconManager: one item per type (sorted by name, the type's index as item data), the
// selected type's details (its image and its program's icon, extensions, transfer type and
// program), and New, Delete, Edit (also a double click), Search (also Enter in the extension
// edit) and Reset All. Every change goes into the manager at once and raises the changed flag,
// even when a later step of it fails; each failure is told and the manager keeps what it got.
//
// FinishFileTypesEdit is the caller's step after the dialog: with the flag raised, OK stores
// the types and any other end reloads them from the store, so that a cancelled dialog leaves
// the types in memory as they are stored.
#pragma once

#include <memory>
#include <string>

#include "foundation/strings.h"
#include "linkdesk/options/page_descriptor.h"
#include "platform/types.h"

class FileTypeManager;
class IconManager;

// The extension a search text names: the part after its last ".", else the text without
// leading blanks; trailing blanks dropped. Empty: nothing to search for.
YUnicodeString ExtensionToSearch(const YUnicodeString& typed);

// The details pane's text of a transfer type.
std::u16string TransferTypeText(int transferType);

std::unique_ptr<PageCustomControl> MakeFileTypesPageControl(const PageRecords& records);

// After the Global Options dialog ended with `result`: stores or reloads the types when the
// page changed them (and lowers the flag). False when storing failed.
bool FinishFileTypesEdit(platform::LONG_PTR result, bool* changed, FileTypeManager& fileTypes,
                         IconManager& icons);
