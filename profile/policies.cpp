// Policy lookups through read-only registry stores, the choice of the product's registry
// key, and the expansion of paths relative to the start-up folder.
#include "profile/policies.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <span>
#include <utility>

#include "profile/registry_store.h"

using namespace platform;

namespace {

constexpr char16_t kMakerRoot[] = u"SOFTWARE\\Yorlith";
constexpr char16_t kLegacyMakerRoot[] = u"SOFTWARE\\Yorlith Systems";
constexpr char16_t kPolicyKey[] = u"Software\\Policies\\Yorlith";
constexpr char16_t kMakerSettingsKey[] = u"Global";
// Product names whose legacy key carries the version.
constexpr char16_t kOndrel[] = u"Ondrel";
constexpr char16_t kQuelltern[] = u"Quelltern";
constexpr char16_t kLegacyVersion[] = u" 3.0";

// The root key of a read-only store on `path`, or null when it does not open.
std::unique_ptr<YProfilePrivateKey> OpenForReading(HKEY hive, const YUnicodeString& path) {
    std::unique_ptr<YProfilePrivateKey> key = YRegistryStore(hive, path).OpenRootKey(true);
    if (key->GetLastErrorParams().GetCode() != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

// A REG_DWORD value of the key at `path` (or of its sub-key, when one is named).
bool ReadDword(HKEY hive, const YUnicodeString& path, const char16_t* subKeyName,
               const char16_t* valueName, DWORD& value) {
    std::unique_ptr<YProfilePrivateKey> key = OpenForReading(hive, path);
    if (key != nullptr && subKeyName != nullptr) {
        key = key->OpenSubKey(subKeyName, nullptr);
    }
    return key != nullptr && key->GetDword(valueName, value);
}

YUnicodeString Joined(const char16_t* root, const YUnicodeString& name) {
    return YUnicodeString(root) + YUnicodeString(u"\\") + name;
}

bool BeginsWithNoCase(const YUnicodeString& text, const char16_t* prefix) {
    const YUnicodeString start(prefix);
    return text.Left(start.GetLength()).CompareNoCase(start) == 0;
}

// The folder of ExpandConfigRelativePath, guarded for readers on other threads.
struct RelativePathRoot {
    std::mutex lock;
    std::optional<YUnicodeString> folder;
};

RelativePathRoot& TheRelativePathRoot() {
    static RelativePathRoot root;
    return root;
}

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

}  // namespace

YUnicodeString GetMakerRegistryRoot() {
    return YUnicodeString(kMakerRoot);
}

YUnicodeString GetProductRegistryKey(const char16_t* productName) {
    const YUnicodeString product(productName);
    const YUnicodeString current = Joined(kMakerRoot, product);
    YUnicodeString legacy = Joined(kLegacyMakerRoot, product);
    if (product.Find(kOndrel) >= 0 || product.Find(kQuelltern) >= 0) {
        legacy += YUnicodeString(kLegacyVersion);
    }
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (const YUnicodeString* path : {&current, &std::as_const(legacy)}) {
            if (OpenForReading(hive, *path) != nullptr) {
                return *path;
            }
        }
    }
    return current;
}

bool GetPolicyDword(const char16_t* valueName, DWORD& value) {
    return ReadDword(HKEY_LOCAL_MACHINE, kPolicyKey, nullptr, valueName, value) ||
           ReadDword(HKEY_CURRENT_USER, kPolicyKey, nullptr, valueName, value) ||
           ReadDword(HKEY_LOCAL_MACHINE, kMakerRoot, kMakerSettingsKey, valueName, value);
}

bool GetPolicyBinary(const char16_t* valueName, std::span<BYTE> bytes) {
    const auto read = [&](HKEY hive, const YUnicodeString& path, const char16_t* subKeyName) {
        std::unique_ptr<YProfilePrivateKey> key = OpenForReading(hive, path);
        if (key != nullptr && subKeyName != nullptr) {
            key = key->OpenSubKey(subKeyName, nullptr);
        }
        DWORD size = static_cast<DWORD>(bytes.size());
        return key != nullptr && key->GetBinary(valueName, bytes.data(), size) &&
               size == bytes.size();
    };
    return read(HKEY_LOCAL_MACHINE, kPolicyKey, nullptr) ||
           read(HKEY_CURRENT_USER, kPolicyKey, nullptr) ||
           read(HKEY_LOCAL_MACHINE, kMakerRoot, kMakerSettingsKey);
}

bool GetProductPolicyDword(const char16_t* valueName, const char16_t* productName,
                           const char16_t* subKeyName, DWORD& value) {
    if (productName == nullptr || subKeyName == nullptr) {
        return false;
    }
    if (ReadDword(HKEY_LOCAL_MACHINE, GetProductRegistryKey(productName), subKeyName, valueName,
                  value)) {
        return true;
    }
    const YUnicodeString product(productName);
    if (!BeginsWithNoCase(product, kQuelltern) && !BeginsWithNoCase(product, kOndrel)) {
        return false;
    }
    return ReadDword(HKEY_LOCAL_MACHINE,
                     Joined(kLegacyMakerRoot, product) + YUnicodeString(kLegacyVersion), subKeyName,
                     valueName, value);
}

bool GetPolicyBool(const char16_t* valueName, const char16_t* productName,
                   const char16_t* subKeyName, bool defaultValue) {
    DWORD value = 0;
    if (GetPolicyDword(valueName, value) ||
        GetProductPolicyDword(valueName, productName, subKeyName, value)) {
        return value != 0;
    }
    return defaultValue;
}

void SetRelativePathRoot(const char16_t* folder) {
    RelativePathRoot& root = TheRelativePathRoot();
    std::lock_guard<std::mutex> guard(root.lock);
    if (folder != nullptr) {
        root.folder.emplace(folder);
    } else {
        root.folder.reset();
    }
}

YUnicodeString ExpandConfigRelativePath(const YUnicodeString& path) {
    std::optional<YUnicodeString> folder;
    {
        RelativePathRoot& root = TheRelativePathRoot();
        std::lock_guard<std::mutex> guard(root.lock);
        folder = root.folder;
    }
    if (!folder) {
        return path;
    }
    const int length = path.GetLength();
    if (length == 0 || path.GetAt(0) != u'.') {
        return path;
    }
    if (length == 1) {
        return *folder;
    }
    const int rootLength = folder->GetLength();
    const bool rootEndsInSeparator = rootLength > 0 && IsSeparator(folder->GetAt(rootLength - 1));
    if (IsSeparator(path.GetAt(1))) {
        // A root that ends in a separator ("/") takes the rest without a second one.
        return *folder + path.Mid(rootEndsInSeparator ? 2 : 1);
    }
    if (path.GetAt(1) != u'.' || (length > 2 && !IsSeparator(path.GetAt(2)))) {
        return path;
    }
    // The parent is found in the root without its trailing separators, so that "/a/b/"
    // has the parent "/a"; the root "/" is its own parent.
    int kept = rootLength;
    while (kept > 1 && IsSeparator(folder->GetAt(kept - 1))) {
        --kept;
    }
    const YUnicodeString root = folder->Left(kept);
    const int cut = std::max(root.ReverseFind(u'/'), root.ReverseFind(u'\\'));
    if (cut < 0) {
        return path;
    }
    if (length == 2) {
        // The parent of a folder just below the root is the root itself.
        return root.Left(cut == 0 ? 1 : cut);
    }
    return root.Left(cut) + path.Mid(2);
}
