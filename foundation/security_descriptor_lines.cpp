// The line form of a security descriptor's DACL: account, type and rights per entry.
#include <cstdio>

#include "foundation/messages.h"
#include "foundation/security_access_list.h"
#include "foundation/security_account_sids.h"
#include "foundation/security_descriptor.h"
#include "foundation/security_lsa.h"
#include "foundation/security_names.h"
#include "foundation/string_split.h"
#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/hex_digits.h"
#include "platform/security_memory.h"

using namespace platform;

namespace {

// Written in this spelling, but compared without regard to case when read.
constexpr const char16_t* kLocalhost = u"localhost";

// The computer's name, read afresh each time: it costs little, and a value cached without
// a lock would be shared unsafely between threads.
YUnicodeString ComputerNameText() {
    // The first call yields the size with the terminator, the second the length without it: for
    // PC01, 5 and then 4. If either fails the name is empty.
    DWORD size = 0;
    GetComputerNameW(nullptr, &size);
    YUnicodeString name;
    if (size != 0 && GetComputerNameW(name.GetBuffer(static_cast<int>(size)), &size)) {
        name.ReleaseBuffer(static_cast<int>(size));
    } else {
        name.ReleaseBuffer(0);
    }
    return name;
}

// A hex word "0x" with 1 to 8 digits.
bool ParseHexWord(const YUnicodeString& word, ACCESS_MASK& value) {
    // The limits 3 and 10 are the prefix plus 1 to 8 digits, so the value cannot overflow its 32
    // bits.
    const int length = word.GetLength();
    if (length < 3 || length > 10 || word.GetAt(0) != u'0' ||
        (word.GetAt(1) != u'x' && word.GetAt(1) != u'X')) {
        return false;
    }
    value = 0;
    for (int i = 2; i < length; ++i) {
        const int digit = HexDigitValue(word.GetAt(i));
        if (digit < 0) {
            return false;
        }
        // Each digit moves the earlier ones up by four bits: 0x1F gives 1, then 16 + 15 = 31.
        // After a bad digit value holds a partial result, so callers use it only when the function
        // returns true.
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    return true;
}

// Two items give "a","b". Quotes inside an item are not escaped.
void AppendQuoted(YUnicodeString& list, const YUnicodeString& item) {
    if (!list.IsEmpty()) {
        list += u',';
    }
    list += u'"';
    list += item;
    list += u'"';
}

// The whole list goes in as a single insert. Callers fill both reports from the same text so that
// they agree.
void FillReport(IReportMessageParams& report, const YUnicodeString& errors) {
    if (errors.IsEmpty()) {
        report.Reset(ERROR_SUCCESS);
    } else {
        report.Reset(YRK_W_INVALID_SECURITY_ENTRIES);
        report.AddInsert(errors);
    }
}

// The SID an account field names: the SID text itself (how an entry without a name is
// written), else the account's name.
bool ResolveAccount(const YUnicodeString& account, YSid& sid) {
    // Text that starts like a SID but does not convert falls through to the name lookup, since an
    // account name may begin the same way.
    if (account.GetLength() > 2 && (account.GetAt(0) == u'S' || account.GetAt(0) == u's') &&
        account.GetAt(1) == u'-') {
        PSID parsed = nullptr;
        if (ConvertStringSidToSidW(account, &parsed)) {
            // The parsed SID belongs to LocalAlloc memory, so it is copied before it is freed.
            const bool copied = sid.Assign(parsed);
            LocalFree(parsed);
            return copied;
        }
    }
    // The found SID is owned by lookup and goes away with it, so it has to be copied into sid
    // before this function returns.
    YAccountSidLookup lookup;
    PSID found = nullptr;
    return lookup.LookupOne(YSecurityDescriptor::FromLocalhost(account), &found) &&
           sid.Assign(found);
}

}  // namespace

// Names may overlap. With table masks 0x1 and 0x3, the mask 0x00020003 writes both names, and the
// uncovered rest follows as 0x00020000. A mask of 0 gives empty text.
YUnicodeString YSecurityDescriptor::RightsToText(ACCESS_MASK mask) const {
    YUnicodeString text;
    ACCESS_MASK covered = 0;
    for (const YAccessRightName* right = rights_; right != nullptr && right->name != nullptr;
         ++right) {
        // A table entry with mask 0 would match every mask, so it is skipped.
        if (right->mask != 0 && (mask & right->mask) == right->mask) {
            if (!text.IsEmpty()) {
                text += u' ';
            }
            text += YUnicodeString(right->name);
            covered |= right->mask;
        }
    }
    if (const ACCESS_MASK rest = mask & ~covered; rest != 0) {
        char hex[16];
        // Eight digits are the most ParseHexWord accepts, so this text reads back as the same
        // bits.
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(rest));
        if (!text.IsEmpty()) {
            text += u' ';
        }
        text += YUnicodeString(hex);
    }
    return text;
}

// The table is searched before hex is tried, and the first matching name wins. The caller's mask
// is written only once every word is known, so a failure leaves it unchanged.
bool YSecurityDescriptor::ParseRights(const YUnicodeString& text, ACCESS_MASK& mask) const {
    YStringArray words;
    YStringArray separators;
    separators.Add(YUnicodeString(u" "));
    SplitStringWithQuotes(text, words, separators, YStringArray(), true, false);
    ACCESS_MASK result = 0;
    for (int i = 0; i < words.GetSize(); ++i) {
        const YUnicodeString& word = words[i];
        bool known = false;
        for (const YAccessRightName* right = rights_; right != nullptr && right->name != nullptr;
             ++right) {
            if (word.CompareNoCase(right->name) == 0) {
                result |= right->mask;
                known = true;
                break;
            }
        }
        ACCESS_MASK value = 0;
        if (!known && ParseHexWord(word, value)) {
            result |= value;
            known = true;
        }
        if (!known) {
            return false;
        }
    }
    mask = result;
    return true;
}

YUnicodeString YSecurityDescriptor::AceTypeToText(BYTE type) {
    switch (type) {
        case ACCESS_ALLOWED_ACE_TYPE:
            return YUnicodeString(u"allow");
        case ACCESS_DENIED_ACE_TYPE:
            return YUnicodeString(u"deny");
        // The empty field keeps the entry visible in the output, but FromLines refuses such a line
        // because AceTypeFromText gives -1 for it.
        default:
            return YUnicodeString();
    }
}

// The result is an int so that -1 can stand beside the entry type values.
int YSecurityDescriptor::AceTypeFromText(const YUnicodeString& text) {
    if (text.CompareNoCase(u"allow") == 0) {
        return ACCESS_ALLOWED_ACE_TYPE;
    }
    if (text.CompareNoCase(u"deny") == 0) {
        return ACCESS_DENIED_ACE_TYPE;
    }
    return -1;
}

YUnicodeString YSecurityDescriptor::ToLocalhost(const YUnicodeString& account) {
    YUnicodeString domain;
    YUnicodeString user;
    SplitAccountName(account, domain, user);
    const YUnicodeString computer = ComputerNameText();
    if (!domain.IsEmpty() && !computer.IsEmpty() && domain.CompareNoCase(computer) == 0) {
        return JoinAccountName(YUnicodeString(kLocalhost), user);
    }
    return account;
}

YUnicodeString YSecurityDescriptor::FromLocalhost(const YUnicodeString& account) {
    YUnicodeString domain;
    YUnicodeString user;
    SplitAccountName(account, domain, user);
    if (domain.CompareNoCase(kLocalhost) == 0) {
        return JoinAccountName(ComputerNameText(), user);
    }
    return account;
}

bool YSecurityDescriptor::FromLines(const YStringArray& lines, IReportMessageParams& report) {
    Reset(ERROR_SUCCESS);
    // The new list is built apart from the descriptor, which is not changed until all lines have
    // been read.
    YAcl acl;
    YUnicodeString errors;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const YUnicodeString& line = lines[i];
        YStringArray fields;
        SplitString(line, fields, u',');
        ACCESS_MASK mask = 0;
        int type = -1;
        YSid sid;
        // The order matters: the field count is tested before fields 1 and 2 are used, and the
        // account lookup, the costliest step, runs only for lines that are otherwise good.
        const bool valid = fields.GetSize() == 3 && (type = AceTypeFromText(fields[1])) >= 0 &&
                           ParseRights(fields[2], mask) && ResolveAccount(fields[0], sid);
        if (!valid) {
            AppendQuoted(errors, line);
            // Reading goes on after a bad line so that the report can name every one of them.
            continue;
        }
        const bool merged = type == ACCESS_ALLOWED_ACE_TYPE ? acl.AllowSid(sid.GetSid(), mask, 0)
                                                            : acl.DenySid(sid.GetSid(), mask, 0);
        // Unlike a bad line, a failure to add an entry ends the work at once, with its Win32 error
        // in both reports.
        if (!merged) {
            Fail(GetLastError());
            report.Assign(this);
            return false;
        }
    }
    if (!errors.IsEmpty()) {
        // All or nothing: a list that leaves out a bad line could grant more than meant
        // (a misspelt deny line), so the DACL stays as it was.
        FillReport(*this, errors);
        FillReport(report, errors);
        return false;
    }
    // Once a step fails, done keeps the later setters from running. Each of them resets the
    // report, which would wipe out the error just recorded.
    bool done = true;
    if (GetOwner() == nullptr) {
        const YSid administrator(DOMAIN_USER_RID_ADMIN);
        done = administrator.IsValid() ? SetOwner(administrator.GetSid())
                                       : Fail(administrator.GetReport().GetCode());
    }
    if (done && GetGroup() == nullptr) {
        // This is the well-known SID S-1-5-32-544.
        const YSid administrators(SECURITY_NT_AUTHORITY, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS);
        done = administrators.IsValid() ? SetGroup(administrators.GetSid())
                                        : Fail(administrators.GetReport().GetCode());
    }
    // The DACL comes last, so a failure over the owner or group leaves the old one in force.
    done = done && SetDacl(acl.GetAcl());
    report.Assign(this);
    return done;
}

bool YSecurityDescriptor::ToLines(YStringArray& lines, IReportMessageParams& report) {
    Reset(ERROR_SUCCESS);
    // The entries are walked in a copy of the DACL. If it holds no list, no lines are written and
    // the result is true.
    YAcl copy(GetDacl());
    lines.RemoveAll();
    YUnicodeString errors;
    if (copy.GetAcl() != nullptr) {
        YAclWalker walker(copy);
        while (walker.Next()) {
            const PSID sid = walker.GetSid();
            YUnicodeString account;
            YAccountNameLookup lookup;
            SID_NAME_USE use = SidTypeUnknown;
            // A true result from LookupOne is not enough, because a partly mapped answer also
            // counts as success there; the use value tells whether the SID really has a name.
            if (sid == nullptr || !lookup.LookupOne(sid, account, &use) ||
                use == SidTypeDeletedAccount || use == SidTypeInvalid || use == SidTypeUnknown) {
                // The SID text replaces the placeholder name that the lookup gives, because
                // ResolveAccount can turn it back into the same SID.
                account = SidToString(sid);
                AppendQuoted(errors, account);
            }
            // An entry without a SID the walker can give is written with mask 0, which leaves its
            // rights field empty.
            YUnicodeString line;
            line.Format(u"%1,%2,%3", ToLocalhost(account), AceTypeToText(walker.GetType()),
                        RightsToText(sid != nullptr ? walker.Mask() : 0));
            lines.Add(line);
        }
    }
    FillReport(*this, errors);
    FillReport(report, errors);
    return errors.IsEmpty();
}
