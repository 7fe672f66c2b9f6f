// YAcl: an editable access control list, and YAclWalker, which steps through its entries.
//
// Rights are merged per account (SID and entry flags): allowing a right adds it to the
// account's allowed entry and takes it from its denied entry (deleting an entry left
// without rights), and the other way round for denying; a new allowed entry goes at the
// end, a new denied entry before the first allowed entry, so that denied entries come
// first. The list grows as needed, up to the largest list the 16-bit size allows.
#pragma once

#include <vector>

#include "foundation/strings.h"
#include "platform/security.h"

class YAcl;

// Steps through the entries of a YAcl, starting before the first.
class YAclWalker {
public:
    explicit YAclWalker(YAcl& acl);

    int GetCount() const;
    // Steps to the next entry; false past the last.
    bool Next();
    // The current entry's fields; the mask can be changed in place.
    platform::BYTE GetType() const;
    platform::BYTE GetFlags() const;
    platform::PSID GetSid() const;
    platform::ACCESS_MASK& Mask();
    // Deletes the current entry; the next step visits the entry that moved into its place.
    bool Delete();
    // The index of the first allowed entry, or the count when there is none.
    int FindFirstAllowed() const;
    int GetIndex() const { return index_; }

private:
    platform::BYTE* Entry() const;

    YAcl& acl_;
    int index_ = -1;
    platform::DWORD offset_ = 0;  // of the current entry; 0 before the first step
    bool deleted_ = false;        // the current entry was deleted: the next one is in its place
};

class YAcl {
public:
    // A new empty list (the 8-byte header, revision ACL_REVISION).
    YAcl();
    // A copy of the list, its used and free bytes (null gives null).
    explicit YAcl(platform::PACL acl);
    YAcl(const YAcl& other) = default;
    YAcl& operator=(const YAcl& other) = default;

    // Null for a null list.
    platform::PACL GetAcl() const;

    // Merge a right into the list. False (with the last error) when the list would pass
    // its largest size (ERROR_ALLOTTED_SPACE_EXCEEDED), for an invalid SID or a null list.
    bool AllowSid(platform::PSID sid, platform::ACCESS_MASK mask, platform::BYTE flags = 0);
    bool DenySid(platform::PSID sid, platform::ACCESS_MASK mask, platform::BYTE flags = 0);
    // The same for an account name; false when it does not resolve to a SID.
    bool AllowAccount(const YUnicodeString& account, platform::ACCESS_MASK mask,
                      platform::BYTE flags = 0);
    bool DenyAccount(const YUnicodeString& account, platform::ACCESS_MASK mask,
                     platform::BYTE flags = 0);

private:
    bool Merge(platform::PSID sid, platform::ACCESS_MASK mask, platform::BYTE flags,
               platform::BYTE type);
    bool MergeAccount(const YUnicodeString& account, platform::ACCESS_MASK mask,
                      platform::BYTE flags, platform::BYTE type);
    // Makes room for `bytes` more; false when the list would pass its largest size.
    bool Reserve(platform::DWORD bytes);

    std::vector<platform::DWORD> acl_;  // empty: a null list
};
