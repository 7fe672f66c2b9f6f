// Tests of SIDs, ACLs, security descriptors, file descriptors and the mode bits they give.
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/security.h"
#include "platform/security_explicit_access.h"
#include "platform/security_memory.h"
#include "platform/text.h"

using namespace platform;

namespace {

// A SID parsed from text, freed on destruction.
struct ParsedSid {
    // The result isn't checked here: the member starts as null, and a test that needs the SID
    // checks the pointer itself.
    explicit ParsedSid(const char16_t* text) { ConvertStringSidToSidW(text, &sid); }
    ~ParsedSid() { LocalFree(sid); }
    // A copy would hold the same pointer, and the SID would be freed twice.
    ParsedSid(const ParsedSid&) = delete;
    ParsedSid& operator=(const ParsedSid&) = delete;
    PSID sid = nullptr;
};

// The call allocates the text, so it is copied into a string and then freed. The fallback
// "<invalid>" equals no SID text, so a failed conversion shows up in the caller's comparison.
std::u16string TextOf(PSID sid) {
    char16_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) {
        return u"<invalid>";
    }
    std::u16string result(text);
    LocalFree(text);
    return result;
}

TEST(SidText, RoundTripsAndCompares) {
    const char16_t* const cases[] = {u"S-1-1-0",
                                     u"S-1-5-32-544",
                                     u"S-1-22-1-1000",
                                     u"S-1-5-21-1-2-3-500",
                                     u"S-1-0x00FFFFFFFFFF-7",
                                     u"S-1-5-4294967295"};
    // Each text is already in the form the conversion back gives, so it must return unchanged. The
    // cases include an authority too large for 32 bits, which is written in hexadecimal, and
    // 4294967295, the largest sub-authority.
    for (const char16_t* text : cases) {
        SCOPED_TRACE(FromUtf16(text, CP_UTF8));
        ParsedSid parsed(text);
        ASSERT_NE(parsed.sid, nullptr);
        EXPECT_EQ(TextOf(parsed.sid), text);
        ParsedSid again(TextOf(parsed.sid).c_str());
        EXPECT_TRUE(EqualSid(parsed.sid, again.sid));
    }
    // The leading letter is accepted in lower case and gives the same SID.
    ParsedSid lower(u"s-1-5-32-544");
    ParsedSid users(u"S-1-5-32-545");
    ParsedSid admins(u"S-1-5-32-544");
    EXPECT_TRUE(EqualSid(lower.sid, admins.sid));
    EXPECT_FALSE(EqualSid(users.sid, admins.sid));
    // A SID takes 8 bytes and 4 more for each sub-authority: 8 + 2 * 4 = 16.
    EXPECT_EQ(GetLengthSid(admins.sid), 16u);
}

// Besides missing parts and a trailing blank, the cases step just over the limits: 4294967296 is
// 2^32, one too many for a sub-authority, 281474976710656 is 2^48, one too many for the authority,
// and the last text has 16 sub-authorities where 15 are allowed.
TEST(SidText, RejectsMalformedText) {
    const char16_t* const cases[] = {u"",
                                     u"S-1",
                                     u"S-1-5",
                                     u"S-2-5-32",
                                     u"X-1-5-32",
                                     u"S-1-5-",
                                     u"S-1-5-32-",
                                     u"S-1-5-4294967296",
                                     u"S-1-281474976710656-1",
                                     u"S-1-5-1 ",
                                     u"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16"};
    for (const char16_t* text : cases) {
        SCOPED_TRACE(FromUtf16(text, CP_UTF8));
        // Starting from a pointer that isn't null shows that the failing call clears it.
        PSID sid = reinterpret_cast<PSID>(1);
        EXPECT_FALSE(ConvertStringSidToSidW(text, &sid));
        EXPECT_EQ(sid, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_SID);
    }
}

TEST(Sid, AtMostEightInitialSubAuthorities) {
    PSID sid = nullptr;
    // The call has room for eight sub-authority arguments, so a count of 9 must be refused before
    // a ninth is read.
    EXPECT_FALSE(AllocateAndInitializeSid(&SECURITY_NT_AUTHORITY, 9, 1, 2, 3, 4, 5, 6, 7, 8, &sid));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(AllocateAndInitializeSid(&SECURITY_NT_AUTHORITY, 8, 1, 2, 3, 4, 5, 6, 7, 8, &sid));
    EXPECT_EQ(TextOf(sid), u"S-1-5-1-2-3-4-5-6-7-8");
    FreeSid(sid);
}

// An ACL in an aligned buffer.
struct AclBuffer {
    // The size is in bytes and should be a multiple of 4, since the division would otherwise make
    // the buffer shorter than the size given to InitializeAcl.
    explicit AclBuffer(DWORD size) : words(size / 4) { InitializeAcl(Get(), size, ACL_REVISION); }
    PACL Get() { return reinterpret_cast<PACL>(words.data()); }
    // DWORD elements give the list its 4-byte alignment. The vector must not be resized while a
    // pointer from Get is in use.
    std::vector<DWORD> words;
};

// Reads the mask through the allowed-entry type, and gives 0 when there is no such entry. The
// tests use masks other than 0, so a missing entry can't pass for a real one.
DWORD MaskAt(PACL acl, DWORD index) {
    void* ace = nullptr;
    EXPECT_TRUE(GetAce(acl, index, &ace));
    return ace != nullptr ? static_cast<ACCESS_ALLOWED_ACE*>(ace)->Mask : 0;
}

TEST(Acl, AddsInsertsAndDeletesInPlace) {
    ParsedSid sid(u"S-1-5-32-544");
    // Room for the 8-byte list header and exactly three entries, each with 8 bytes of header and
    // mask and a 16-byte SID.
    AclBuffer acl(8 + 3 * 24);
    ASSERT_TRUE(AddAccessAllowedAce(acl.Get(), ACL_REVISION, 1, sid.sid));
    ASSERT_TRUE(AddAccessAllowedAce(acl.Get(), ACL_REVISION, 3, sid.sid));
    void* first = nullptr;
    ASSERT_TRUE(GetAce(acl.Get(), 0, &first));
    // The bytes are copied out first, because the insertion below moves entries within the same
    // buffer.
    std::vector<BYTE> copy(static_cast<BYTE*>(first), static_cast<BYTE*>(first) + 24);
    // The mask follows the 4-byte entry header, so byte 4 is its lowest byte, and the mask 1
    // becomes 2.
    copy[4] = 2;
    // Inserting at index 1 pushes the entry with mask 3 to index 2, which gives the order 1, 2, 3.
    ASSERT_TRUE(AddAce(acl.Get(), ACL_REVISION, 1, copy.data(), 24));
    EXPECT_EQ(MaskAt(acl.Get(), 0), 1u);
    EXPECT_EQ(MaskAt(acl.Get(), 1), 2u);
    EXPECT_EQ(MaskAt(acl.Get(), 2), 3u);
    // The list is full now.
    EXPECT_FALSE(AddAccessDeniedAce(acl.Get(), ACL_REVISION, 4, sid.sid));
    EXPECT_EQ(GetLastError(), ERROR_ALLOTTED_SPACE_EXCEEDED);
    ASSERT_TRUE(DeleteAce(acl.Get(), 1));
    EXPECT_EQ(acl.Get()->AceCount, 2);
    // Deleting closes the gap: the entry with mask 3 moves from index 2 to index 1.
    EXPECT_EQ(MaskAt(acl.Get(), 1), 3u);
    ACL_SIZE_INFORMATION size{};
    ASSERT_TRUE(GetAclInformation(acl.Get(), &size, sizeof size, AclSizeInformation));
    // Two entries remain: 8 + 48 = 56 bytes used, and 24 of the 80 free again.
    EXPECT_EQ(size.AclBytesInUse, 8u + 2 * 24);
    EXPECT_EQ(size.AclBytesFree, 24u);
    // The index equals the count, so it is one past the last entry.
    EXPECT_FALSE(DeleteAce(acl.Get(), 2));
}

TEST(Acl, RefusesEntriesThatOverrunTheList) {
    AclBuffer acl(64);
    // The count is set by hand, so the list claims an entry that no call has added.
    acl.Get()->AceCount = 1;
    // An entry header claiming more bytes than the list holds.
    auto* bytes = reinterpret_cast<BYTE*>(acl.Get());
    // The first entry starts after the 8-byte list header and has its size at offset 2. 0xF0
    // claims 240 bytes where only 64 - 8 = 56 are left.
    bytes[8 + 2] = 0xF0;
    EXPECT_FALSE(IsValidAcl(acl.Get()));
}

// An absolute descriptor with owner, group and a DACL of one entry.
struct SampleDescriptor {
    SampleDescriptor() : owner(u"S-1-22-1-1000"), group(u"S-1-5-32-544"), acl(8 + 20) {
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
        AddAccessAllowedAceEx(acl.Get(), ACL_REVISION, CONTAINER_INHERIT_ACE, GENERIC_ALL,
                              owner.sid);
        SetSecurityDescriptorOwner(&descriptor, owner.sid, FALSE);
        // The group is marked as defaulted, unlike the owner, so that the layout test can see this
        // flag in the control word.
        SetSecurityDescriptorGroup(&descriptor, group.sid, TRUE);
        SetSecurityDescriptorDacl(&descriptor, TRUE, acl.Get(), FALSE);
    }
    ParsedSid owner;
    ParsedSid group;
    AclBuffer acl;
    // In the absolute form the descriptor only points to the SIDs and the list above, so it can be
    // used only while this object lives.
    SECURITY_DESCRIPTOR descriptor{};
};

// The first call, without a buffer, must fail and give the length; the second fills the buffer.
// The length is rounded up to whole DWORDs, which also align the result, so 80 bytes become 20
// elements.
std::vector<DWORD> SelfRelative(PSECURITY_DESCRIPTOR descriptor) {
    DWORD length = 0;
    EXPECT_FALSE(MakeSelfRelativeSD(descriptor, nullptr, &length));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<DWORD> relative((length + 3) / 4);
    EXPECT_TRUE(MakeSelfRelativeSD(descriptor, relative.data(), &length));
    return relative;
}

TEST(SecurityDescriptor, SelfRelativeLayoutAndRoundTrip) {
    SampleDescriptor sample;
    const std::vector<DWORD> relative = SelfRelative(&sample.descriptor);
    const auto* bytes = reinterpret_cast<const BYTE*>(relative.data());
    // Header, then DACL, owner and group.
    EXPECT_EQ(GetSecurityDescriptorLength(const_cast<DWORD*>(relative.data())), 20u + 28 + 16 + 16);
    EXPECT_EQ(bytes[0], 1);
    // The control word is two bytes at offset 2, low byte first. The self-relative flag comes from
    // the conversion, the other two from the setters.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_GROUP_DEFAULTED);
    // Element i of the vector covers the bytes from 4 * i, so the offsets are elements 1 to 4 of
    // the 20-byte header. The parts follow without gaps: the list at 20, the owner at 48, the
    // group at 64, and the end at 80.
    EXPECT_EQ(relative[4], 20u);       // DACL offset
    EXPECT_EQ(relative[1], 20u + 28);  // owner offset
    EXPECT_EQ(relative[2], 20u + 44);  // group offset
    EXPECT_EQ(relative[3], 0u);        // no SACL
    // 80 is the exact length, so the check must accept a descriptor that fills its buffer to the
    // last byte.
    EXPECT_TRUE(IsValidRelativeSecurityDescriptor(const_cast<DWORD*>(relative.data()), 80,
                                                  DACL_SECURITY_INFORMATION));

    SECURITY_DESCRIPTOR absolute{};
    DWORD sizes[5] = {};
    // With no buffers the call fails but fills in the five sizes, in the order descriptor, DACL,
    // SACL, owner, group. The second call passes the same sizes back as the room available.
    EXPECT_FALSE(MakeAbsoluteSD(const_cast<DWORD*>(relative.data()), nullptr, &sizes[0], nullptr,
                                &sizes[1], nullptr, &sizes[2], nullptr, &sizes[3], nullptr,
                                &sizes[4]));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(sizes[0], sizeof(SECURITY_DESCRIPTOR));
    EXPECT_EQ(sizes[1], 28u);
    EXPECT_EQ(sizes[2], 0u);
    AclBuffer dacl(28);
    // Four DWORDs are the 16 bytes of a SID with two sub-authorities.
    std::vector<DWORD> owner(4), group(4);
    ASSERT_TRUE(MakeAbsoluteSD(const_cast<DWORD*>(relative.data()), &absolute, &sizes[0],
                               dacl.Get(), &sizes[1], nullptr, &sizes[2], owner.data(), &sizes[3],
                               group.data(), &sizes[4]));
    // Converting back must give the same bytes, so the control flags have to survive both
    // directions along with the owner, the group and the list.
    EXPECT_EQ(SelfRelative(&absolute), relative);
}

// The length is given separately from the descriptor, so each offset and size inside must be
// checked against it. Starting from a valid descriptor of 80 bytes, each check changes one thing.
TEST(SecurityDescriptor, RelativeFormFromOutsideIsChecked) {
    SampleDescriptor sample;
    std::vector<DWORD> relative = SelfRelative(&sample.descriptor);
    EXPECT_FALSE(IsValidRelativeSecurityDescriptor(relative.data(), 79, 0));  // cut short
    // The sample has no SACL, so asking for one must fail although the descriptor is otherwise
    // valid.
    EXPECT_FALSE(IsValidRelativeSecurityDescriptor(relative.data(), 80, SACL_SECURITY_INFORMATION));
    // The group needs 16 bytes, and from offset 78 only 2 are left.
    relative[2] = 78;  // group past the end
    EXPECT_FALSE(IsValidRelativeSecurityDescriptor(relative.data(), 80, 0));
    // Offset 22 leaves enough room for the SID but is no multiple of 4.
    relative[2] = 22;  // misaligned
    EXPECT_FALSE(IsValidRelativeSecurityDescriptor(relative.data(), 80, 0));
}

TEST(SecurityDescriptor, SettersNeedTheAbsoluteForm) {
    SampleDescriptor sample;
    std::vector<DWORD> relative = SelfRelative(&sample.descriptor);
    // A setter stores a pointer, while the self-relative form holds offsets, so the form is
    // refused.
    EXPECT_FALSE(SetSecurityDescriptorOwner(relative.data(), nullptr, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_SECURITY_DESCR);
    PSID owner = nullptr;
    // Starts as TRUE so that the check below shows the getter has written FALSE.
    BOOL defaulted = TRUE;
    // Reading works on both forms. Here the owner points into the vector, so the vector must
    // outlive it.
    ASSERT_TRUE(GetSecurityDescriptorOwner(relative.data(), &owner, &defaulted));
    EXPECT_TRUE(EqualSid(owner, sample.owner.sid));
    EXPECT_FALSE(defaulted);
}

// Gives each test a new folder and removes it afterwards. The fixtures for files, the machine SID
// and accounts are all aliases of this class.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be an array that can
        // be changed.
        char pattern[] = "/tmp/ondrel-security-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The accounts folder setting outlasts a test, so it is cleared before the folder it may
        // name is removed.
        SetAccountsFolderForTesting(nullptr);
        std::filesystem::remove_all(folder_);
    }
    std::string folder_;
};

using FileSecurity = TemporaryFolder;

TEST_F(FileSecurity, DescriptorFollowsOwnerAndModeBits) {
    const std::string path = folder_ + "/file";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The mode fopen gives depends on the umask, so it is set outright: 6 for the owner, 4 for the
    // group, none for others.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::u16string widePath = ToUtf16(path, CP_UTF8);
    DWORD needed = 0;
    // Asks for the size first; the same parts must be requested in the second call for that size
    // to fit.
    ASSERT_FALSE(GetFileSecurityW(widePath.c_str(),
                                  OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                                  0, &needed));
    ASSERT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<DWORD> buffer((needed + 3) / 4);
    ASSERT_TRUE(GetFileSecurityW(widePath.c_str(),
                                 OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                 buffer.data(), needed, &needed));
    PSID owner = nullptr;
    BOOL flag = FALSE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(buffer.data(), &owner, &flag));
    EXPECT_EQ(TextOf(owner), u"S-1-22-1-" + ToUtf16(std::to_string(getuid()), CP_UTF8));
    // Not null at first, so the null found below must come from the getter.
    PSID group = reinterpret_cast<PSID>(1);
    ASSERT_TRUE(GetSecurityDescriptorGroup(buffer.data(), &group, &flag));
    EXPECT_EQ(group, nullptr);  // not asked for
    PACL dacl = nullptr;
    BOOL present = FALSE;
    ASSERT_TRUE(GetSecurityDescriptorDacl(buffer.data(), &present, &dacl, &flag));
    ASSERT_TRUE(present);
    ASSERT_EQ(dacl->AceCount, 2);  // others have no bits: no entry
    // The first entry is the owner's: reading and writing from the 6, together with the rights to
    // delete the file and to change its DACL and owner, which no mode bit stands for.
    EXPECT_EQ(MaskAt(dacl, 0),
              FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE | WRITE_DAC | WRITE_OWNER);
    // The second entry is the group's and holds only what its 4 allows.
    EXPECT_EQ(MaskAt(dacl, 1), FILE_GENERIC_READ);

    EXPECT_FALSE(GetFileSecurityW(ToUtf16(folder_ + "/missing", CP_UTF8).c_str(),
                                  DACL_SECURITY_INFORMATION, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A descriptor whose DACL comes from explicit entries for named trustees.
mode_t ModeFor(std::initializer_list<std::pair<const char16_t*, ACCESS_MASK>> grants,
               std::initializer_list<std::pair<const char16_t*, ACCESS_MASK>> denials,
               bool isDirectory) {
    std::vector<EXPLICIT_ACCESS_W> entries;
    for (const auto& [name, mask] : grants) {
        entries.emplace_back();
        BuildExplicitAccessWithNameW(&entries.back(), name, mask, GRANT_ACCESS, NO_INHERITANCE);
    }
    for (const auto& [name, mask] : denials) {
        // Denials are added after the grants, and the case in FileMode that has both expects the
        // denial to win all the same.
        entries.emplace_back();
        BuildExplicitAccessWithNameW(&entries.back(), name, mask, DENY_ACCESS, NO_INHERITANCE);
    }
    PACL acl = nullptr;
    EXPECT_EQ(SetEntriesInAclW(static_cast<ULONG>(entries.size()), entries.data(), nullptr, &acl),
              ERROR_SUCCESS);
    SECURITY_DESCRIPTOR descriptor{};
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    // The descriptor still points to the list here, so the list is freed only after the mode has
    // been worked out.
    const mode_t mode = FileModeFromSecurityAttributes(&attributes, isDirectory);
    LocalFree(acl);
    return mode;
}

TEST(FileMode, FromTheDacl) {
    // Full access gives the owner 6 for a file and 7 for a folder, where the execute bit means
    // search.
    EXPECT_EQ(ModeFor({{u"CURRENT_USER", GENERIC_ALL}}, {}, false), 0600u);
    EXPECT_EQ(ModeFor({{u"CURRENT_USER", GENERIC_ALL}}, {}, true), 0700u);
    // A grant to Everyone reaches the group and others: reading gives 4 for a file, and 5 for a
    // folder.
    EXPECT_EQ(ModeFor({{u"CURRENT_USER", GENERIC_ALL}, {u"Everyone", GENERIC_READ}}, {}, false),
              0644u);
    EXPECT_EQ(ModeFor({{u"CURRENT_USER", GENERIC_ALL}, {u"Everyone", GENERIC_READ}}, {}, true),
              0755u);
    EXPECT_EQ(ModeFor({{u"CURRENT_USER", FILE_GENERIC_READ}}, {}, false), 0400u);
    // Denying only writing leaves the owner without any bits, while the group and others keep the
    // 6 from Everyone.
    EXPECT_EQ(ModeFor({{u"Everyone", GENERIC_ALL}}, {{u"CURRENT_USER", GENERIC_WRITE}}, false),
              0066u);
    // Administrators match none of the three classes of mode bits, so their full access adds
    // nothing.
    EXPECT_EQ(ModeFor({{u"BUILTIN\\Administrators", GENERIC_ALL}}, {}, false), 0u);

    // Without attributes nothing is restricted: the result is 0666 for a file.
    EXPECT_EQ(FileModeFromSecurityAttributes(nullptr, false), 0666u);
    SECURITY_DESCRIPTOR nullDacl{};
    InitializeSecurityDescriptor(&nullDacl, SECURITY_DESCRIPTOR_REVISION);
    // A DACL that is present but null grants everyone full access, hence 0777 for a folder. An
    // empty list would grant nothing.
    SetSecurityDescriptorDacl(&nullDacl, TRUE, nullptr, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &nullDacl, FALSE};
    EXPECT_EQ(FileModeFromSecurityAttributes(&attributes, true), 0777u);
}

TEST(ExplicitAccess, UnknownTrusteeFails) {
    EXPLICIT_ACCESS_W entry{};
    BuildExplicitAccessWithNameW(&entry, u"no-such-account-here", GENERIC_ALL, SET_ACCESS,
                                 NO_INHERITANCE);
    // Not null at first, to show that the failing call clears the result.
    PACL acl = reinterpret_cast<PACL>(1);
    EXPECT_EQ(SetEntriesInAclW(1, &entry, nullptr, &acl), ERROR_NONE_MAPPED);
    EXPECT_EQ(acl, nullptr);
}

TEST(Token, UserIsTheEffectiveUser) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(kCurrentProcessPseudoHandle, TOKEN_QUERY, &token));
    DWORD needed = 0;
    EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<DWORD> buffer((needed + 3) / 4);
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer.data(), needed, &needed));
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    // The user SID must carry the effective user id, which can differ from the real one.
    EXPECT_EQ(TextOf(user->User.Sid), u"S-1-22-1-" + ToUtf16(std::to_string(geteuid()), CP_UTF8));
    EXPECT_TRUE(CloseHandle(token));
    // The buffer and size are still good, so only the closed handle can make this fail.
    EXPECT_FALSE(GetTokenInformation(token, TokenUser, buffer.data(), needed, &needed));
}

TEST(ComputerName, HostNameCutToFifteen) {
    // Drops a name set by a test, so the call falls back on the real host name.
    SetComputerNameForTesting(nullptr);
    DWORD size = 0;
    EXPECT_FALSE(GetComputerNameW(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    ASSERT_GE(size, 1u);
    // The size asked for includes the NUL, so the most it can be is 15 + 1.
    ASSERT_LE(size, MAX_COMPUTERNAME_LENGTH + 1);
    std::u16string name(size, u'\0');
    ASSERT_TRUE(GetComputerNameW(name.data(), &size));
    // On success the size no longer counts the NUL.
    EXPECT_EQ(size, name.size() - 1);
    // A host name with a domain must be cut at the first dot.
    EXPECT_EQ(name.find(u'.'), std::u16string::npos);
}

using MachineSid = TemporaryFolder;

TEST_F(MachineSid, MadeOnceAndReadBack) {
    SetAccountsFolderForTesting(folder_.c_str());
    SidBytes first;
    ASSERT_TRUE(GetMachineSid(first));
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(TextOf(first.data()).rfind(u"S-1-5-21-", 0), 0u);
    struct stat status {};
    ASSERT_EQ(stat((folder_ + "/machine-sid").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    SetAccountsFolderForTesting(folder_.c_str());  // forget: the next read is from the file
    SidBytes second;
    ASSERT_TRUE(GetMachineSid(second));
    // Equal bytes show that the SID was read from the file and not made again.
    EXPECT_EQ(first, second);
    // A file others may write is refused.
    ASSERT_EQ(chmod((folder_ + "/machine-sid").c_str(), 0666), 0);
    // Setting the folder again drops the remembered SID; otherwise the call could answer without
    // looking at the file's new mode.
    SetAccountsFolderForTesting(folder_.c_str());
    EXPECT_FALSE(GetMachineSid(second));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(MachineSid, FolderIsMadePrivate) {
    // This folder doesn't exist yet, so the call has to create it, and its mode is the call's own
    // choice.
    const std::string nested = folder_ + "/ondrel";
    SetAccountsFolderForTesting(nested.c_str());
    SidBytes sid;
    ASSERT_TRUE(GetMachineSid(sid));
    struct stat status {};
    ASSERT_EQ(stat(nested.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

using Accounts = TemporaryFolder;

TEST_F(Accounts, NamesAndSidsOfTheBuiltInAndLocalAccounts) {
    SetAccountsFolderForTesting(folder_.c_str());
    // A fixed computer name makes the expected domains independent of the host.
    SetComputerNameForTesting(u"PC1");
    struct Case {
        const char16_t* name;
        const char16_t* domain;
        const char16_t* canonical;
        SID_NAME_USE use;
    };
    const Case cases[] = {
        {u"Everyone", u"", u"Everyone", SidTypeWellKnownGroup},
        {u"everyone", u"", u"Everyone", SidTypeWellKnownGroup},
        {u"BUILTIN\\Administrators", u"BUILTIN", u"Administrators", SidTypeAlias},
        {u"NT AUTHORITY\\SYSTEM", u"NT AUTHORITY", u"SYSTEM", SidTypeWellKnownGroup},
        {u"pc1\\Administrator", u"PC1", u"Administrator", SidTypeUser},
        {u"Administrator", u"PC1", u"Administrator", SidTypeUser},
        {u"PC1", u"PC1", u"PC1", SidTypeDomain}};
    // Goes from name to SID and back. Letter case and a left-out computer name don't matter on the
    // way in, and both lookups give the canonical spelling, so "pc1\Administrator" and
    // "Administrator" end as the same account.
    for (const Case& c : cases) {
        SCOPED_TRACE(FromUtf16(c.name, CP_UTF8));
        AccountInfo byName;
        ASSERT_TRUE(LookupAccountByName(c.name, byName));
        EXPECT_EQ(byName.domain, c.domain);
        EXPECT_EQ(byName.name, c.canonical);
        EXPECT_EQ(byName.use, c.use);
        AccountInfo bySid;
        ASSERT_TRUE(LookupAccountBySid(byName.sid.data(), bySid));
        EXPECT_EQ(bySid.name, c.canonical);
    }
    AccountInfo unknown;
    // Administrator exists on PC1, but the prefix names another computer, so the local account
    // must not be returned.
    EXPECT_FALSE(LookupAccountByName(u"OTHERPC\\Administrator", unknown));
    EXPECT_FALSE(LookupAccountByName(u"no-such-account-here", unknown));
    EXPECT_EQ(GetLastError(), ERROR_NONE_MAPPED);
    // TearDown resets only the folder, so the computer name is reset here.
    SetComputerNameForTesting(nullptr);
}

}  // namespace
