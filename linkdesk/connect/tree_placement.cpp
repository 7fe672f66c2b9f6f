// The placement rules of the session tree (see tree_placement.h).
#include "linkdesk/connect/tree_placement.h"

#include "linkdesk/connect/session_tree.h"

using platform::HTREEITEM;

namespace {

// The position before `item`: after its previous sibling, or first.
HTREEITEM PlaceBefore(const SessionTree& tree, HTREEITEM item) {
    // The tree view inserts after an item, never before one, so "before" is put in terms of the
    // previous sibling. A first child has none, and null becomes TVI_FIRST.
    const HTREEITEM previous = tree.Tree().GetPrevSiblingItem(item);
    return previous != nullptr ? previous : platform::TVI_FIRST;
}

}  // namespace

// Takes the children in tree order and relies on folders coming before sessions: the first session
// ends the search whatever its name. With the folders Alpha and Gamma, "Beta" passes Alpha, stops
// at Gamma and goes after Alpha. A folder of an equal name compares as 0 and is passed, so the new
// one lands after it.
void PlaceFolderAlphabetically(const SessionTree& tree, TreePlacement& placement, HTREEITEM folder,
                               const YUnicodeString& name) {
    placement.reference = YUnicodeString();
    // Stands when the loop finds no stopping place, which includes a folder without children.
    placement.insertAfter = platform::TVI_LAST;
    for (HTREEITEM child = tree.Tree().GetChildItem(folder); child != nullptr;
         child = tree.Tree().GetNextSiblingItem(child)) {
        if (tree.IsSession(child) || tree.GetItemText(child).CompareNoCase(name) > 0) {
            placement.insertAfter = PlaceBefore(tree, child);
            return;
        }
    }
}

// Unlike the folder rule, this one skips children of the other sort instead of stopping at them,
// and an equal name does stop it. With the sessions "db" and "web", a new "DB" goes before "db".
void PlaceSessionAlphabetically(const SessionTree& tree, TreePlacement& placement, HTREEITEM folder,
                                const YUnicodeString& name) {
    placement.reference = YUnicodeString();
    placement.insertAfter = platform::TVI_LAST;
    for (HTREEITEM child = tree.Tree().GetChildItem(folder); child != nullptr;
         child = tree.Tree().GetNextSiblingItem(child)) {
        if (tree.IsSession(child) && tree.GetItemText(child).CompareNoCase(name) >= 0) {
            placement.insertAfter = PlaceBefore(tree, child);
            return;
        }
    }
}

void PlaceAfterPrevious(const SessionTree& tree, TreePlacement& placement, HTREEITEM item) {
    const HTREEITEM previous = tree.Tree().GetPrevSiblingItem(item);
    if (previous != nullptr) {
        placement.insertAfter = previous;
        placement.reference = tree.GetItemText(previous);
        placement.after = true;
    } else {
        placement.insertAfter = platform::TVI_FIRST;
        placement.reference = tree.GetItemText(item);
    }
}

// The tree position equals that of PlaceAfterPrevious in each case. Only the reference differs: a
// folder as previous sibling is not named, and the item itself is.
void PlaceSessionNearPrevious(const SessionTree& tree, TreePlacement& placement, HTREEITEM item) {
    const HTREEITEM previous = tree.Tree().GetPrevSiblingItem(item);
    if (previous != nullptr && tree.IsSession(previous)) {
        placement.insertAfter = previous;
        placement.reference = tree.GetItemText(previous);
        placement.after = true;
        return;
    }
    placement.insertAfter = previous != nullptr ? previous : platform::TVI_FIRST;
    placement.reference = tree.GetItemText(item);
}

void PlaceAfterLastFolder(const SessionTree& tree, TreePlacement& placement, HTREEITEM folder) {
    HTREEITEM lastFolder = nullptr;
    // Runs through all children without stopping early, so the last folder is found even if
    // sessions stand between folders.
    for (HTREEITEM child = tree.Tree().GetChildItem(folder); child != nullptr;
         child = tree.Tree().GetNextSiblingItem(child)) {
        if (tree.IsFolder(child)) {
            lastFolder = child;
        }
    }
    placement.insertAfter = lastFolder != nullptr ? lastFolder : platform::TVI_FIRST;
    placement.reference = lastFolder != nullptr ? tree.GetItemText(lastFolder) : YUnicodeString();
}

// Clears the reference as well, since a placement that is used again may still hold the name an
// earlier rule left.
void PlaceAtEnd(TreePlacement& placement) {
    placement.insertAfter = platform::TVI_LAST;
    placement.reference = YUnicodeString();
}
