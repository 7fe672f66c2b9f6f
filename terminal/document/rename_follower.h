// RenameFollower: the window's tabs following the renames of sessions and folders in the
// session database (made by a connect dialog of any window).
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <cstdint>

#include "linkdesk/connect/session_renames.h"

class TermDoc;

class RenameFollower final {
public:
    explicit RenameFollower(TermDoc& document) : document_(document) {}
    RenameFollower(const RenameFollower&) = delete;
    RenameFollower& operator=(const RenameFollower&) = delete;

    // Sessions and folders renamed in the session database since the last call (by a
    // connect dialog of any window): each tab of a renamed session takes its new path and
    // name, and its label the new name where it showed the old one; the recent-session
    // list follows, in its order (term_doc_renames.cpp).
    void FollowSessionRenames();

private:
    TermDoc& document_;
    // The renames of the session database this window has followed (renames made before it
    // opened concern none of its tabs).
    std::uint64_t renamesSeen_ = LatestSessionRename();
};
