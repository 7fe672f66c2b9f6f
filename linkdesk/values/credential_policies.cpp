// The credential policies over the policy lookups, with their process-wide answers.
#include "linkdesk/values/credential_policies.h"

#include <atomic>

#include "foundation/strings.h"
#include "linkdesk/values/application_name.h"
#include "profile/policies.h"

using namespace platform;

namespace {

// Answers whether user names and passwords may be saved, asking the policy lookups once and
// keeping each result in a process-wide atomic. The password question first asks the user-name
// question and stops at a no. The file-transfer product then goes through its own ordered lookups,
// while other products use a single one. The application-level functions resolve a name and ask
// the same questions under one fixed key.
constexpr char16_t kSaveUsernames[] = u"Save Usernames";
constexpr char16_t kSavePasswords[] = u"Save Passwords";
constexpr char16_t kDisablePasswords[] = u"Disable Passwords";
constexpr char16_t kFileTransferProduct[] = u"Ferrowin";
constexpr char16_t kOlderFtpProduct[] = u"Marrowfin";
constexpr char16_t kApplicationPolicyKey[] = u"Global";

// An answer kept once computed: 0 none yet, 1 no, 2 yes.
std::atomic<int> usernamesAnswer{0};
std::atomic<int> passwordsAnswer{0};

// The result is never 0, so a kept "no" (1) stays distinct from an answer not yet computed.
int Kept(bool allowed) {
    return allowed ? 2 : 1;
}

bool IsFileTransferProduct(const char16_t* productName) {
    // Compares only the first eight characters, without regard to case, so "ferrowin 9" matches
    // and "Ferrow" does not. The 8 must stay equal to the length of kFileTransferProduct.
    const YUnicodeString start = YUnicodeString(productName).Left(8);
    return start.CompareNoCase(kFileTransferProduct) == 0;
}

bool FileTransferPasswordsAllowed(const char16_t* productName, const char16_t* subKeyName) {
    DWORD value = 0;
    // The first value found ends the search: "Save Passwords" set to 0 refuses here, whatever
    // "Disable Passwords" says.
    if (GetPolicyDword(kSavePasswords, value)) {
        return value != 0;
    }
    // The sense is reversed from here on, because this value disables: 0 allows and anything else
    // refuses.
    if (GetProductPolicyDword(kDisablePasswords, productName, subKeyName, value)) {
        return value == 0;
    }
    if (GetProductPolicyDword(kDisablePasswords, kOlderFtpProduct, subKeyName, value)) {
        return value == 0;
    }
    return true;
}

// The application whose policies apply: the one named, else the library's.
YUnicodeString PolicyApplication(const char16_t* application) {
    return application != nullptr && application[0] != u'\0' ? YUnicodeString(application)
                                                             : GetLibraryApplicationName();
}

// The pointer refers to the string passed in, so that string must outlive its use; the callers
// keep it in a local for the whole lookup.
const char16_t* NameOrNull(const YUnicodeString& name) {
    return name.IsEmpty() ? nullptr : static_cast<const char16_t*>(name);
}

}  // namespace

bool AllowSaveUsernames(const char16_t* productName, const char16_t* subKeyName) {
    int answer = usernamesAnswer.load();
    if (answer == 0) {
        answer = Kept(GetPolicyBool(kSaveUsernames, productName, subKeyName, true));
        usernamesAnswer.store(answer);
    }
    return answer == 2;
}

bool AllowSavePasswords(const char16_t* productName, const char16_t* subKeyName) {
    // Asked on every call, ahead of the kept password answer, so a "yes" kept for passwords cannot
    // override a "no" for user names.
    if (!AllowSaveUsernames(productName, subKeyName)) {
        return false;
    }
    int answer = passwordsAnswer.load();
    if (answer == 0) {
        const bool allowed = IsFileTransferProduct(productName)
                                 ? FileTransferPasswordsAllowed(productName, subKeyName)
                                 : GetPolicyBool(kSavePasswords, productName, subKeyName, true);
        answer = Kept(allowed);
        passwordsAnswer.store(answer);
    }
    return answer == 2;
}

bool CanSaveUsernames(const char16_t* application) {
    const YUnicodeString name = PolicyApplication(application);
    return AllowSaveUsernames(NameOrNull(name), kApplicationPolicyKey);
}

bool CanSavePasswords(const char16_t* application) {
    const YUnicodeString name = PolicyApplication(application);
    return AllowSavePasswords(NameOrNull(name), kApplicationPolicyKey);
}

void ResetCredentialPoliciesForTesting() {
    // No other thread should be asking meanwhile, since a lookup already under way would store its
    // answer after the reset.
    usernamesAnswer.store(0);
    passwordsAnswer.store(0);
}
