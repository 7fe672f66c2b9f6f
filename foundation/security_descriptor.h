// YSecurityDescriptor: an owned, copyable security descriptor that decides the access list
// of the files, registry keys and named objects the system creates, and its readable line
// form, one line per access entry, in which access lists are kept in stores.
//
// The descriptor is kept in absolute form over owned copies of its parts (owner, group,
// DACL, SACL); GetDescriptor gives the address to put into SECURITY_ATTRIBUTES. The object
// is its own report: code 0 after a successful operation, otherwise the Win32 error of
// the step that failed (the object stays usable), or the warning 0xA1040057 from the line
// form.
//
// Line form: account "," type "," rights.
//   account: DOMAIN\user, user@dns.domain, or a group or domain name; the computer's own
//            name as domain is written "localhost" and read as whichever computer reads
//            it; an account without a name is written as its SID text (S-1-...), which
//            reads back as that SID.
//   type:    "allow" or "deny" (any case when read); other entry types give an empty field.
//   rights:  blank-separated names from the rights table, each written only when all bits
//            of its mask are in the entry's mask, in table order; bits that no written name
//            covers follow as one hex number ("0x00020000"). Reading accepts the names (any
//            case) and hex numbers, and ORs them.
// A descriptor without a rights table writes every mask as a hex number.
#pragma once

#include <vector>

#include "foundation/report.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "platform/security.h"

// One entry of a rights table; a table ends with an entry whose name is null.
struct YAccessRightName {
    platform::ACCESS_MASK mask;
    const char16_t* name;
};

class YSecurityDescriptor : public YReportMessageParams {
public:
    // An empty absolute descriptor (no owner, group, DACL or SACL) and no rights table.
    YSecurityDescriptor();
    // Takes the other's rights table and a deep copy of its descriptor and report.
    YSecurityDescriptor(const YSecurityDescriptor& other);
    YSecurityDescriptor& operator=(const YSecurityDescriptor& other);
    ~YSecurityDescriptor() override;

    // The report's own Assign (another report's code and inserts) stays available.
    using YReportMessageParams::Assign;
    // Copies any descriptor in memory, absolute or self-relative (trusted to be whole).
    // False with the error in the report.
    bool Assign(platform::PSECURITY_DESCRIPTOR descriptor);
    // Copies a self-relative descriptor of `length` bytes from outside (a file or a stored
    // value), after checking that it lies whole inside those bytes
    // (ERROR_INVALID_SECURITY_DESCR otherwise).
    bool AssignSelfRelative(const void* bytes, platform::DWORD length);
    // The chosen parts of a file's or folder's descriptor (GetFileSecurityW).
    bool ReadFromFile(const YUnicodeString& path, platform::SECURITY_INFORMATION information);

    // A self-relative copy allocated with LocalAlloc (the caller frees it with LocalFree),
    // or null with the error in the report.
    platform::PSECURITY_DESCRIPTOR MakeSelfRelative();
    // The absolute descriptor, valid while this object lives and is not changed.
    platform::PSECURITY_DESCRIPTOR GetDescriptor() { return &descriptor_; }

    platform::PSID GetOwner() const { return descriptor_.Owner; }
    platform::PSID GetGroup() const { return descriptor_.Group; }
    // Null when no DACL is present.
    platform::PACL GetDacl() const { return descriptor_.Dacl; }
    platform::PACL GetSacl() const { return descriptor_.Sacl; }

    // Copy the part (null clears it) and set it, not defaulted; the DACL is present exactly
    // when the list is not null. Setting the part already held does nothing.
    bool SetOwner(platform::PSID sid);
    bool SetGroup(platform::PSID sid);
    bool SetDacl(platform::PACL acl);

    // Gives the descriptor a DACL of one entry that grants GENERIC_ALL to the current user,
    // inherited by sub-containers and objects, and returns the user's SID in text form.
    bool SetCurrentUserDacl(YUnicodeString& userSid);
    // The same operation under the name the named-object code uses.
    bool AllowCurrentUserOnly(YUnicodeString& userSid) { return SetCurrentUserDacl(userSid); }

    // The rights table of the line form (not owned; null: no names).
    void SetRightsTable(const YAccessRightName* table) { rights_ = table; }
    const YAccessRightName* GetRightsTable() const { return rights_; }

    // The rights text of a mask (see the line form above).
    YUnicodeString RightsToText(platform::ACCESS_MASK mask) const;
    // The mask of a rights text (empty text gives 0); false for a word that is neither a
    // name of the table nor a hex number "0x" with 1 to 8 digits.
    bool ParseRights(const YUnicodeString& text, platform::ACCESS_MASK& mask) const;
    // "allow" for 0, "deny" for 1, empty for any other type.
    static YUnicodeString AceTypeToText(platform::BYTE type);
    // 0 for "allow", 1 for "deny" (any case), -1 for anything else.
    static int AceTypeFromText(const YUnicodeString& text);
    // DOMAIN\user with the computer's name as DOMAIN becomes localhost\user, and back.
    static YUnicodeString ToLocalhost(const YUnicodeString& account);
    static YUnicodeString FromLocalhost(const YUnicodeString& account);

    // Builds the DACL from lines, all or nothing: when any line is invalid (fewer or more
    // than three fields, an unknown right, a type other than allow or deny, an account
    // that does not resolve) the DACL stays as it was, every invalid line is listed in the
    // report 0xA1040057 (each in double quotes, separated by commas) and the result is
    // false. On success the descriptor also gets an owner (the Administrator of the
    // computer's domain) and a group (BUILTIN\Administrators) when it has none, and the
    // report's code is 0. A failing primitive puts its error into both reports.
    bool FromLines(const YStringArray& lines, IReportMessageParams& report);
    // Writes the DACL as lines. An entry whose SID has no name is written with the SID's
    // text and listed (quoted) in the warning 0xA1040057; the result is then false, though
    // every entry is written.
    bool ToLines(YStringArray& lines, IReportMessageParams& report);

private:
    // Owned, 4-byte aligned bytes of one part.
    using Part = std::vector<platform::DWORD>;

    // Points the descriptor at the owned parts.
    void Repoint();
    bool Fail(platform::DWORD error);
    bool CopyPart(const void* source, platform::DWORD length, Part& part);
    bool AssignAbsolute(platform::SECURITY_DESCRIPTOR* source);
    bool AssignRelative(platform::PSECURITY_DESCRIPTOR source);

    platform::SECURITY_DESCRIPTOR descriptor_{};
    Part owner_;
    Part group_;
    Part dacl_;
    Part sacl_;
    const YAccessRightName* rights_ = nullptr;
};
