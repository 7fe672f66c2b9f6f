// The Global Options page "File Types": the process's file types (their names, extensions,
// transfer types, programs and icons) listed, added, edited, deleted, found by extension and
// reset to the system's associations. Not a page of global options: it edits the file-type
// manager the dialog was given in place and raises the dialog's file-types-changed flag; the
// caller stores the types after OK, or reloads them from the store after any other end.
//
// The page's list and buttons are the connect dialog's part of the library, which has the
// file types and their dialogs: it installs the maker of the page's control when the library
// is loaded. Without a maker, or without both managers, the page shows an empty list.
#pragma once

#include <memory>

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kGlobalFileTypesPage;

// Makes the control of the page's list over records.fileTypes, records.icons and
// records.fileTypesChanged (all three given). Returns the maker it replaces.
using FileTypesControlMaker = std::unique_ptr<PageCustomControl> (*)(const PageRecords& records);
FileTypesControlMaker SetFileTypesControlMaker(FileTypesControlMaker maker);
