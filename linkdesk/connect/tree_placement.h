// Where the connect dialog puts the next item it inserts into the session tree: its place
// among the tree items (after an item, first or last) and, for the session database, the
// name of the sibling in the stored order that the entry goes next to and on which side.
// The database takes the reference and the side when it inserts, renames or copies; in
// the alphabetical order it ignores them. The side is true (after) at first and after each
// drop, and a rule that does not name it leaves it as it was.
#pragma once

#include "foundation/strings.h"
#include "platform/controls/tree_view.h"

class SessionTree;

struct TreePlacement {
    platform::HTREEITEM insertAfter = platform::TVI_LAST;  // an item, TVI_FIRST or TVI_LAST
    YUnicodeString reference;                              // empty: none
    bool after = true;
};

// Before the first child of the folder that is a session, or a folder whose name sorts
// after `name` (without regard to case); last when there is none. No reference.
void PlaceFolderAlphabetically(const SessionTree& tree, TreePlacement& placement,
                               platform::HTREEITEM folder, const YUnicodeString& name);
// Among the folder's sessions (after its folders), before the first one whose name sorts at
// or after `name`; last when there is none. No reference.
void PlaceSessionAlphabetically(const SessionTree& tree, TreePlacement& placement,
                                platform::HTREEITEM folder, const YUnicodeString& name);
// After the item's previous sibling, named as the reference (after); first, with the item's
// own name as the reference, when it has none.
void PlaceAfterPrevious(const SessionTree& tree, TreePlacement& placement,
                        platform::HTREEITEM item);
// After the previous sibling when it is a session, named as the reference (after); after it
// when it is a folder, and first when there is none, with the item's own name as reference.
void PlaceSessionNearPrevious(const SessionTree& tree, TreePlacement& placement,
                              platform::HTREEITEM item);
// After the folder's last subfolder, named as the reference; first, without one, when it
// has no subfolder.
void PlaceAfterLastFolder(const SessionTree& tree, TreePlacement& placement,
                          platform::HTREEITEM folder);
// Last, without a reference.
void PlaceAtEnd(TreePlacement& placement);
