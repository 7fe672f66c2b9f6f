// Tests of the security helpers (names, YAcl, YSid, the domain facts and lookups) and of
// YSecurityDescriptor with its line form.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "foundation/security_access_list.h"
#include "foundation/security_account_sids.h"
#include "foundation/security_descriptor.h"
#include "foundation/security_lsa.h"
#include "foundation/security_names.h"
#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/security_memory.h"

using namespace platform;

namespace {

// The machine SID of this test binary lives in a temporary folder, not the user's. A
// death-test child (which ends without tearing down) makes none.
class AccountsFolder : public ::testing::Environment {
public:
    void SetUp() override {
        // The flag is filled only in the child process that runs a death test. Such a child would
        // leave its folder behind, as it never reaches TearDown.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
            return;
        }
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/ondrel-accounts-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            folder_ = pattern;
            // The pointer comes from the member, not from the local array, so it stays valid after
            // SetUp returns. If mkdtemp fails, folder_ stays empty and no folder is set.
            SetAccountsFolderForTesting(folder_.c_str());
        }
    }
    void TearDown() override {
        // The setting is withdrawn before the folder is deleted, so nothing looks into a folder
        // that is gone. An empty folder_ means that SetUp made none.
        SetAccountsFolderForTesting(nullptr);
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

private:
    std::string folder_;
};

// The static initializer registers the environment before main runs the tests. GoogleTest takes
// ownership of the object, so it must not be deleted here; the pointer itself is never read.
[[maybe_unused]] ::testing::Environment* const accountsFolder =
    ::testing::AddGlobalTestEnvironment(new AccountsFolder);

// The name of the user running the tests, as passwd knows it.
YUnicodeString CurrentUserName() {
    // A user without a passwd entry gives an empty name, which the test using it rejects first,
    // because "PC1\" alone would name no account.
    const passwd* entry = getpwuid(geteuid());
    return YUnicodeString(entry != nullptr ? entry->pw_name : "", -1, false);
}

YSid SidOf(const char16_t* text) {
    PSID parsed = nullptr;
    ConvertStringSidToSidW(text, &parsed);
    YSid sid;
    sid.Assign(parsed);
    // ConvertStringSidToSidW allocates the SID and the caller must release it with LocalFree. This
    // comes after Assign, which has to copy the bytes while they still exist.
    LocalFree(parsed);
    return sid;
}

// The entries of a list as "type:mask:sid" texts.
std::vector<std::string> Entries(YAcl& acl) {
    // Type 0 is an allowed entry and type 1 a denied one, and the mask is hex without a prefix:
    // "1:3:S-1-22-1-5001" denies the bits 0x3. The order is that of the list, so comparing the
    // vectors also checks where entries were placed.
    std::vector<std::string> entries;
    YAclWalker walker(acl);
    while (walker.Next()) {
        char mask[16];
        std::snprintf(mask, sizeof mask, "%x", walker.Mask());
        // The temporary YString lives until the end of this statement, long enough for its
        // character pointer to be appended.
        entries.push_back(std::to_string(walker.GetType()) + ":" + mask + ":" +
                          YString(SidToString(walker.GetSid())).operator const char*());
    }
    return entries;
}

TEST(AccountNames, SplitAndJoin) {
    struct Case {
        const char16_t* name;
        const char16_t* domain;
        const char16_t* user;
    };
    // A backslash is looked for before an @, so "A\b@c" gives A and "b@c". With neither present,
    // the whole text is the user.
    const Case split[] = {{u"DOMAIN\\bob", u"DOMAIN", u"bob"},
                          {u"bob@corp.example.com", u"corp.example.com", u"bob"},
                          {u"bob", u"", u"bob"},
                          {u"A\\b@c", u"A", u"b@c"},
                          {u"\\bob", u"", u"bob"}};
    for (const Case& c : split) {
        // Starts non-empty so that a name without a domain must clear it, not merely leave it
        // alone.
        YUnicodeString domain = u"x";
        YUnicodeString user;
        SplitAccountName(c.name, domain, user);
        EXPECT_EQ(domain, c.domain);
        EXPECT_EQ(user, c.user);
    }
    const Case join[] = {{u"bob", u"", u"bob"},
                         {u"CORP\\bob", u"CORP", u"bob"},
                         {u"bob@corp.example.com", u"corp.example.com", u"bob"}};
    for (const Case& c : join) {
        EXPECT_EQ(JoinAccountName(c.domain, c.user), c.name);
    }
}

TEST(AccountNames, SidText) {
    EXPECT_EQ(SidToString(SidOf(u"S-1-5-32-544").GetSid()), u"S-1-5-32-544");
    EXPECT_TRUE(SidToString(nullptr).IsEmpty());
}

TEST(Acl, AllowingTakesTheRightFromADeniedEntry) {
    const YSid alice = SidOf(u"S-1-22-1-5001");
    const YSid bob = SidOf(u"S-1-22-1-5002");
    YAcl acl;
    ASSERT_TRUE(acl.AllowSid(bob.GetSid(), 0x1));
    // Added second but placed first: denied entries must precede allowed ones, since access checks
    // read the list in order.
    ASSERT_TRUE(acl.DenySid(alice.GetSid(), 0x3));
    EXPECT_EQ(Entries(acl), (std::vector<std::string>{"1:3:S-1-22-1-5001", "0:1:S-1-22-1-5002"}));
    // Alice's denied mask 0x3 loses the allowed bit 0x1 and keeps 0x2. Her allowed entry goes to
    // the end, as she had none to merge with.
    ASSERT_TRUE(acl.AllowSid(alice.GetSid(), 0x1));
    EXPECT_EQ(Entries(acl), (std::vector<std::string>{"1:2:S-1-22-1-5001", "0:1:S-1-22-1-5002",
                                                      "0:1:S-1-22-1-5001"}));
}

TEST(Acl, DenyingGoesBeforeTheFirstAllowedEntry) {
    const YSid alice = SidOf(u"S-1-22-1-5001");
    const YSid bob = SidOf(u"S-1-22-1-5002");
    YAcl acl;
    ASSERT_TRUE(acl.DenySid(bob.GetSid(), 0x8));
    ASSERT_TRUE(acl.AllowSid(bob.GetSid(), 0x1));
    // Bob's denied entry is at index 0 and his allowed one at 1, so alice's goes in at index 1,
    // behind the denied entries already there.
    ASSERT_TRUE(acl.DenySid(alice.GetSid(), 0x4));
    EXPECT_EQ(Entries(acl), (std::vector<std::string>{"1:8:S-1-22-1-5002", "1:4:S-1-22-1-5001",
                                                      "0:1:S-1-22-1-5002"}));
    // Entry flags make a separate entry.
    ASSERT_TRUE(acl.AllowSid(bob.GetSid(), 0x2, CONTAINER_INHERIT_ACE));
    EXPECT_EQ(Entries(acl).size(), 4u);
}

TEST(Acl, WalkVisitsTheEntryThatMovesIntoADeletedOnesPlace) {
    // Two denied entries for alice (different masks, same flags) lie side by side; allowing
    // all their bits deletes both, which only works when the walk revisits the index.
    const YSid alice = SidOf(u"S-1-22-1-5001");
    YAcl acl;
    ASSERT_TRUE(acl.DenySid(alice.GetSid(), 0x1));
    PACL list = acl.GetAcl();
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(list, 0, &entry));
    // The entry takes 24 bytes: 4 for the header, 4 for the mask and 16 for a SID with two
    // sub-authorities (8 + 4 * 2).
    std::vector<BYTE> copy(static_cast<BYTE*>(entry), static_cast<BYTE*>(entry) + 24);
    // Byte 4 is the lowest byte of the mask, after the 4-byte header, so the copy denies 0x2
    // instead of 0x1. It is patched by hand because DenySid would merge both masks into one entry.
    copy[4] = 0x2;
    YAcl roomy(list);
    ASSERT_TRUE(roomy.AllowSid(SidOf(u"S-1-1-0").GetSid(), 0x10));  // grows the list
    // This SID also has two sub-authorities, so its entry is as large as the copy, and deleting it
    // frees exactly 24 bytes.
    ASSERT_TRUE(roomy.AllowSid(SidOf(u"S-1-22-1-1").GetSid(), 0x10));
    YAclWalker walker(roomy);
    // The walker starts before the first entry, so three steps bring it to index 2, the entry just
    // added.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(walker.Next());
    }
    ASSERT_TRUE(walker.Delete());  // room for the copy
    // AddAce does not enlarge a list and needs the freed room. Index 1 puts the copy right behind
    // alice's first denied entry.
    ASSERT_TRUE(AddAce(roomy.GetAcl(), ACL_REVISION, 1, copy.data(), 24));
    ASSERT_EQ(Entries(roomy).size(), 3u);
    // Both masks become 0 without the bits of 0x3. Deleting index 0 moves the second entry there,
    // and a walk that simply went on to index 1 would leave it denied.
    ASSERT_TRUE(roomy.AllowSid(alice.GetSid(), 0x3));
    EXPECT_EQ(Entries(roomy), (std::vector<std::string>{"0:10:S-1-1-0", "0:3:S-1-22-1-5001"}));
}

TEST(Acl, MergePastTheLargestListFails) {
    YAcl acl;
    // 76 bytes: 8 for the entry's header and mask, 8 for the fixed part of the SID and 60 for its
    // sub-authorities.
    const DWORD perEntry = 8 + 8 + 4 * 15;  // SIDs of 15 sub-authorities keep the walk short
    DWORD entries = 0;
    for (;; ++entries) {
        // Fourteen fixed sub-authorities and the counter make fifteen. The counter keeps the SIDs
        // different; equal ones would merge into one entry and the list would never fill up.
        const std::string text =
            "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-" + std::to_string(entries);
        const YSid sid = SidOf(YUnicodeString(text.c_str()));
        if (!acl.AllowSid(sid.GetSid(), 1)) {
            break;
        }
        // Stops the loop should the limit never be reported.
        ASSERT_LT(entries, 0x10000u);
    }
    // Read before the next call into the platform, which could replace the error.
    EXPECT_EQ(GetLastError(), ERROR_ALLOTTED_SPACE_EXCEEDED);
    // The 8 is the list's own header; what remains is divided by the size of an entry, rounded
    // down.
    EXPECT_EQ(entries, (MAX_ACL_SIZE - 8) / perEntry);
    ACL_SIZE_INFORMATION size{};
    ASSERT_TRUE(GetAclInformation(acl.GetAcl(), &size, sizeof size, AclSizeInformation));
    // The failed call must leave the list as it was, with only the entries that fitted.
    EXPECT_EQ(size.AceCount, entries);
}

TEST(Sid, MoreThanEightSubAuthoritiesFail) {
    const YSid eight(SECURITY_NT_AUTHORITY, 8, 1, 2, 3, 4, 5, 6, 7, 8);
    ASSERT_TRUE(eight.IsValid());
    // Appends the sub-authority 9 to a SID that already has eight. The limit belongs to this way
    // of building: the test above parses SIDs with fifteen from text.
    const YSid nine(eight.GetSid(), 9);
    EXPECT_FALSE(nine.IsValid());
    EXPECT_EQ(nine.GetReport().GetCode(), ERROR_INVALID_PARAMETER);
    const YSid copy(eight);
    // Equal in value but in separate memory, so each object can release its own SID.
    EXPECT_TRUE(EqualSid(copy.GetSid(), eight.GetSid()));
    EXPECT_NE(copy.GetSid(), eight.GetSid());
}

TEST(DomainInfo, AdministratorOutsideADomainComesFromTheAccountDomain) {
    const YDomainInfo& domains = YDomainInfo::Get();
    // Get hands out the same object on each call, so references to its SIDs may be kept.
    EXPECT_EQ(&domains, &YDomainInfo::Get());
    EXPECT_EQ(domains.GetAccountDomainError(), 0u);
    // The tests expect a computer outside a domain; on a joined one this check would not hold.
    EXPECT_EQ(domains.GetPrimaryDomainError(), ERROR_NO_SUCH_DOMAIN);
    ASSERT_TRUE(domains.GetAccountDomainSid().IsValid());
    // Only the last identifier, 500, is given. Without a primary domain the rest must come from
    // the account domain, which is why that SID is checked first.
    const YSid administrator(DOMAIN_USER_RID_ADMIN);
    ASSERT_TRUE(administrator.IsValid());
    EXPECT_EQ(SidToString(administrator.GetSid()),
              SidToString(domains.GetAccountDomainSid().GetSid()) + u"-500");
}

TEST(Lookups, UnknownSidsAndNames) {
    YAccountNameLookup names;
    YUnicodeString name;
    SID_NAME_USE use = SidTypeUser;
    const YSid nobody = SidOf(u"S-1-5-21-9-9-9-1234");
    EXPECT_FALSE(names.LookupOne(nobody.GetSid(), name, &use));
    // A failed lookup still fills in a name to show, so callers must go by the return value and
    // not by an empty name.
    EXPECT_EQ(name, u"Unknown User");
    EXPECT_EQ(GetLastError(), ERROR_NONE_MAPPED);

    YAccountSidLookup sids;
    // An invalid non-null value shows that a failure sets the result to null. It is never read
    // through.
    PSID sid = reinterpret_cast<PSID>(1);
    EXPECT_FALSE(sids.LookupOne(u"no-such-account-here", &sid, &use));
    EXPECT_EQ(sid, nullptr);
    YAcl acl;
    // The name is resolved before the list is touched, so a failure leaves no entry behind.
    EXPECT_FALSE(acl.AllowAccount(u"no-such-account-here", 1));
    EXPECT_EQ(Entries(acl).size(), 0u);
}

TEST(Lookups, NamesOfKnownSids) {
    YAccountNameLookup names;
    const YSid everyone = SidOf(u"S-1-1-0");
    const YSid admins = SidOf(u"S-1-5-32-544");
    // SIDs are collected first, resolved together by one Lookup and then read with Next in the
    // order they were added. Next returns false after the last one.
    names.AddSid(everyone.GetSid());
    names.AddSid(admins.GetSid());
    ASSERT_TRUE(names.Lookup());
    YUnicodeString name;
    ASSERT_TRUE(names.Next(name));
    EXPECT_EQ(name, u"Everyone");
    ASSERT_TRUE(names.Next(name));
    EXPECT_EQ(name, u"BUILTIN\\Administrators");
    EXPECT_FALSE(names.Next(name));

    YAccountSidLookup sids;
    PSID sid = nullptr;
    ASSERT_TRUE(sids.LookupOne(u"BUILTIN\\Administrators", &sid));
    EXPECT_TRUE(EqualSid(sid, admins.GetSid()));
}

// Rights of the tests' own table (the system defines none).
const YAccessRightName kRights[] = {
    {0x1, u"read"}, {0x2, u"write"}, {0x3, u"full"}, {0x4, u"delete"}, {0, nullptr}};

class ComputerNamed : public ::testing::Test {
protected:
    // The computer name set for testing outlives a test, so it is taken back even after a failed
    // assertion.
    void TearDown() override { SetComputerNameForTesting(nullptr); }
};

using LineForm = ComputerNamed;

TEST_F(LineForm, LocalhostStandsForWhicheverComputerReadsIt) {
    const YUnicodeString user = CurrentUserName();
    ASSERT_FALSE(user.IsEmpty());
    SetComputerNameForTesting(u"PC1");
    YSecurityDescriptor written;
    written.SetRightsTable(kRights);
    YAcl acl;
    ASSERT_TRUE(acl.AllowAccount(u"PC1\\" + user, 0x1));
    ASSERT_TRUE(written.SetDacl(acl.GetAcl()));
    YStringArray lines;
    YReportMessageParams report;
    ASSERT_TRUE(written.ToLines(lines, report));
    ASSERT_EQ(lines.GetSize(), 1);
    // The computer's own name is written as localhost, so the line does not depend on the machine
    // that wrote it.
    EXPECT_EQ(lines[0], u"localhost\\" + user + u",allow,read");

    // The same process now plays another computer: the unchanged line must lead to the user of
    // PC2.
    SetComputerNameForTesting(u"PC2");
    EXPECT_EQ(YSecurityDescriptor::FromLocalhost(u"localhost\\" + user), u"PC2\\" + user);
    YSecurityDescriptor read;
    read.SetRightsTable(kRights);
    ASSERT_TRUE(read.FromLines(lines, report));
    EXPECT_EQ(report.GetCode(), 0u);
    YStringArray again;
    ASSERT_TRUE(read.ToLines(again, report));
    EXPECT_EQ(again[0], lines[0]);
    YAccountNameLookup lookup;
    YAcl readAcl(read.GetDacl());
    YAclWalker walker(readAcl);
    ASSERT_TRUE(walker.Next());
    YUnicodeString name;
    ASSERT_TRUE(lookup.LookupOne(walker.GetSid(), name));
    EXPECT_EQ(name, u"PC2\\" + user);
    // Owner and group were filled in.
    EXPECT_EQ(SidToString(read.GetGroup()), u"S-1-5-32-544");
    EXPECT_TRUE(read.GetOwner() != nullptr);
}

using DomainLookups = ComputerNamed;

TEST_F(DomainLookups, TheComputersOwnDomainAndItsAdministrator) {
    SetComputerNameForTesting(u"PC1");
    const YSid& domain = YDomainInfo::Get().GetAccountDomainSid();
    ASSERT_TRUE(domain.IsValid());

    // A domain's name stands for the domain's SID itself, with no identifier appended.
    YAccountSidLookup sids;
    PSID sid = nullptr;
    SID_NAME_USE use = SidTypeUnknown;
    // Account names are matched without regard to case: "pc1" finds PC1.
    ASSERT_TRUE(sids.LookupOne(u"pc1", &sid, &use));
    EXPECT_EQ(use, SidTypeDomain);
    EXPECT_TRUE(EqualSid(sid, domain.GetSid()));

    // And back: a domain's SID names the domain alone; an account in it is DOMAIN\name.
    const YSid administrator(DOMAIN_USER_RID_ADMIN);
    YAccountNameLookup names;
    names.AddSid(domain.GetSid());
    names.AddSid(administrator.GetSid());
    ASSERT_TRUE(names.Lookup());
    YUnicodeString name;
    ASSERT_TRUE(names.Next(name, nullptr, &use));
    EXPECT_EQ(name, u"PC1");
    EXPECT_EQ(use, SidTypeDomain);
    ASSERT_TRUE(names.Next(name, nullptr, &use));
    EXPECT_EQ(name, u"PC1\\Administrator");
    EXPECT_EQ(use, SidTypeUser);
}

TEST(RightsText, NamesOnlyWholeMasksAndKeepsTheRestAsHex) {
    YSecurityDescriptor descriptor;
    descriptor.SetRightsTable(kRights);
    struct Case {
        ACCESS_MASK mask;
        const char16_t* text;
    };
    // Each table entry whose bits are all set is named, even when entries overlap: 0x3 gives read,
    // write and full. Bits that no name covers follow as one hex number of eight digits, and 0
    // gives an empty text.
    const Case cases[] = {{0x1, u"read"},
                          {0x3, u"read write full"},
                          {0x2 | 0x20000, u"write 0x00020000"},
                          {0x20000, u"0x00020000"},
                          {0, u""}};
    for (const Case& c : cases) {
        EXPECT_EQ(descriptor.RightsToText(c.mask), c.text);
        // Starts with other bits so that the empty text must really store 0.
        ACCESS_MASK parsed = 0xDEAD;
        ASSERT_TRUE(descriptor.ParseRights(c.text, parsed));
        EXPECT_EQ(parsed, c.mask);
    }
    ACCESS_MASK parsed = 0;
    // Names are combined by OR: 0x1 and 0x4 give 0x5. Repeated spaces between them do not matter.
    EXPECT_TRUE(descriptor.ParseRights(u"READ  Delete", parsed));  // old files: names, any case
    EXPECT_EQ(parsed, 0x5u);
    // An unknown name, a prefix without digits, nine digits for a 32-bit mask, letters that are
    // not hex, and a comma, which separates the fields of a line and not the rights.
    for (const char16_t* bad : {u"reed", u"0x", u"0x123456789", u"0xZZ", u"read,write"}) {
        EXPECT_FALSE(descriptor.ParseRights(bad, parsed));
    }
    YSecurityDescriptor noTable;
    // Without a table every bit ends up in the hex part, and no name can be parsed.
    EXPECT_EQ(noTable.RightsToText(0x3), u"0x00000003");
    EXPECT_FALSE(noTable.ParseRights(u"read", parsed));
}

TEST(LinesOfADescriptor, InvalidLinesLeaveTheDaclUnchangedAndAreReported) {
    YSecurityDescriptor descriptor;
    descriptor.SetRightsTable(kRights);
    YStringArray good;
    good.Add(u"Everyone,allow,read");
    YReportMessageParams report;
    ASSERT_TRUE(descriptor.FromLines(good, report));
    // The bytes are copied out because the pointer alone could not show whether the list behind it
    // was replaced or changed.
    std::vector<BYTE> before(
        reinterpret_cast<BYTE*>(descriptor.GetDacl()),
        reinterpret_cast<BYTE*>(descriptor.GetDacl()) + descriptor.GetDacl()->AclSize);

    YStringArray lines;
    // This line is valid, yet it must not take effect, as one bad line rejects the whole set.
    lines.Add(u"Everyone,allow,read write");
    lines.Add(u"Everyone,allow");
    lines.Add(u"Everyone,dney,write");  // a misspelt deny must not leave the allow standing
    lines.Add(u"no-such-account-here,deny,read");
    EXPECT_FALSE(descriptor.FromLines(lines, report));
    EXPECT_EQ(report.GetCode(), YRK_W_INVALID_SECURITY_ENTRIES);
    ASSERT_EQ(report.GetInsertCount(), 1);
    // One insert holds all rejected lines in input order, each in quotes; the valid first line is
    // not among them.
    EXPECT_EQ(YUnicodeString(report.GetInserts()[0]),
              u"\"Everyone,allow\",\"Everyone,dney,write\",\"no-such-account-here,deny,read\"");
    EXPECT_EQ(descriptor.GetCode(), YRK_W_INVALID_SECURITY_ENTRIES);
    EXPECT_EQ(std::vector<BYTE>(
                  reinterpret_cast<BYTE*>(descriptor.GetDacl()),
                  reinterpret_cast<BYTE*>(descriptor.GetDacl()) + descriptor.GetDacl()->AclSize),
              before);
}

TEST(LinesOfADescriptor, AllowAndDenyOfOneAccount) {
    YSecurityDescriptor descriptor;
    descriptor.SetRightsTable(kRights);
    YStringArray lines;
    lines.Add(u"BUILTIN\\Users,allow,read");
    lines.Add(u"Everyone,allow,read delete");
    // The denial takes read away from Everyone's allowed 0x5 and leaves 0x4, delete. Its entry
    // moves to the front, so it is written first although it was read third.
    lines.Add(u"everyone,DENY,read");
    lines.Add(u"S-1-5-21-9-9-9-1234,allow,write");  // an account without a name
    YReportMessageParams report;
    ASSERT_TRUE(descriptor.FromLines(lines, report));
    YStringArray written;
    // False here does not mean that nothing was written: the unnamed SID gets a line with its text
    // form, and the report lists it as well.
    EXPECT_FALSE(descriptor.ToLines(written, report));  // the unnamed SID is reported
    EXPECT_EQ(report.GetCode(), YRK_W_INVALID_SECURITY_ENTRIES);
    EXPECT_EQ(YUnicodeString(report.GetInserts()[0]), u"\"S-1-5-21-9-9-9-1234\"");
    ASSERT_EQ(written.GetSize(), 4);
    EXPECT_EQ(written[0], u"Everyone,deny,read");
    EXPECT_EQ(written[1], u"BUILTIN\\Users,allow,read");
    EXPECT_EQ(written[2], u"Everyone,allow,delete");
    EXPECT_EQ(written[3], u"S-1-5-21-9-9-9-1234,allow,write");
}

TEST(SecurityDescriptorCopies, SelfRelativeRoundTrip) {
    YSecurityDescriptor original;
    YUnicodeString user;
    ASSERT_TRUE(original.SetCurrentUserDacl(user));
    // The user's SID ends in the numeric user id, so the expected text is built from geteuid.
    EXPECT_EQ(user, u"S-1-22-1-" + YUnicodeString(std::to_string(geteuid()).c_str()));
    ASSERT_TRUE(original.SetOwner(SidOf(u"S-1-5-32-544").GetSid()));
    // MakeSelfRelative returns a block of its own that the caller must release with LocalFree.
    PSECURITY_DESCRIPTOR relative = original.MakeSelfRelative();
    ASSERT_NE(relative, nullptr);
    const DWORD length = GetSecurityDescriptorLength(relative);

    YSecurityDescriptor assigned;
    ASSERT_TRUE(assigned.Assign(relative));
    EXPECT_EQ(assigned.GetCode(), 0u);
    PSECURITY_DESCRIPTOR again = assigned.MakeSelfRelative();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(GetSecurityDescriptorLength(again), length);
    // Compared byte for byte, so both the contents and the layout must survive the round trip. The
    // equal length is asserted first, or memcmp could read past the shorter block.
    EXPECT_EQ(std::memcmp(relative, again, length), 0);
    LocalFree(again);

    YSecurityDescriptor fromBytes;
    EXPECT_TRUE(fromBytes.AssignSelfRelative(relative, length));
    // Four bytes short, the parts no longer fit in the stated length, and the bytes must be
    // refused, not read past their end.
    EXPECT_FALSE(fromBytes.AssignSelfRelative(relative, length - 4));
    EXPECT_EQ(fromBytes.GetCode(), ERROR_INVALID_SECURITY_DESCR);
    LocalFree(relative);

    const YSecurityDescriptor copy(assigned);
    // The copy has its own list with the same bytes, so changing or destroying one descriptor
    // leaves the other intact.
    EXPECT_NE(copy.GetDacl(), assigned.GetDacl());
    EXPECT_EQ(std::memcmp(copy.GetDacl(), assigned.GetDacl(), assigned.GetDacl()->AclSize), 0);
    YSecurityDescriptor target;
    target = copy;
    EXPECT_TRUE(EqualSid(target.GetOwner(), copy.GetOwner()));
}

TEST(SecurityDescriptorFiles, FolderForTheCurrentUserOnlyIsPrivate) {
    char pattern[] = "/tmp/ondrel-descriptor-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/private";
    YSecurityDescriptor descriptor;
    YUnicodeString user;
    ASSERT_TRUE(descriptor.AllowCurrentUserOnly(user));
    // The attributes only point to the descriptor, which must therefore outlive them.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.GetDescriptor(), FALSE};
    const mode_t mode = FileModeFromSecurityAttributes(&attributes, true);
    // mkdir removes the bits of the process's umask from the mode. The expected 0700 assumes a
    // umask that takes nothing from the owner.
    ASSERT_EQ(mkdir(folder.c_str(), mode), 0);
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    YSecurityDescriptor read;
    // Owner and list are both requested, since both are checked; user still holds the SID text
    // that AllowCurrentUserOnly filled in.
    ASSERT_TRUE(read.ReadFromFile(YUnicodeString(folder.c_str()),
                                  OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION));
    EXPECT_EQ(SidToString(read.GetOwner()), user);
    ASSERT_NE(read.GetDacl(), nullptr);
    EXPECT_EQ(read.GetDacl()->AceCount, 1);  // the owner alone
    EXPECT_FALSE(read.ReadFromFile(YUnicodeString((folder + "/missing").c_str()),
                                   DACL_SECURITY_INFORMATION));
    EXPECT_EQ(read.GetCode(), ERROR_FILE_NOT_FOUND);
    // Removes the outer folder made by mkdtemp together with "private" inside it.
    std::filesystem::remove_all(pattern);
}

}  // namespace
