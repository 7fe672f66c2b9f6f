// The protection key file: read with the trusted-file checks, made once exclusively.
#include "platform/crypto/protection_key.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/crypto/crypt_random.h"
#include "platform/crypto/data_protection.h"
#include "platform/errors.h"
#include "platform/scoped_descriptor.h"
#include "platform/shell_folders.h"
#include "platform/text.h"
#include "platform/trusted_files.h"

namespace platform {

namespace {

// Finds, reads and, when sealing first needs it, creates the file that holds the user's key.
// LoadProtectionKey drives it: it resolves the path, tries ReadKeyFile, and turns to WriteNewKey
// only for a missing file. The enums separate the outcomes that allow another step from those that
// must stop. Key bytes live in the caller's ProtectionKey and one stack buffer, and both are
// wiped.
constexpr char kKeyFileName[] = "protect-key";
// The user's own regular file that nobody else may read or change.
constexpr TrustRule kPrivateKeyFile{S_IFREG, 077, false};

bool FailKeyFile(DWORD error) {
    SetLastError(error);
    return false;
}

std::string DefaultFolder() {
    std::u16string base;
    if (FAILED(SHGetFolderPathW(CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                base))) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::string();
    }
    const std::string folder = FromUtf16(base, CP_UTF8) + "/ondrel";
    // An existing folder is fine at this point; the check below decides whether it can be used,
    // whoever made it.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastErrorFromErrno();
        return std::string();
    }
    const DWORD checked = CheckTrustedPath(folder, kUsersOwnFolder);
    if (checked != ERROR_SUCCESS) {
        SetLastError(checked);
        return std::string();
    }
    return folder;
}

// Missing is kept apart from failed because only a missing file may lead to a new key.
enum class KeyRead { kRead, kMissing, kFailed };

KeyRead ReadKeyFile(const std::string& path, ProtectionKey& key) {
    DWORD error = ERROR_SUCCESS;
    ScopedDescriptor file(OpenTrustedFile(path, O_RDONLY, kPrivateKeyFile, error));
    if (file.Get() < 0) {
        if (error == ERROR_FILE_NOT_FOUND) {
            SetLastError(error);
            return KeyRead::kMissing;
        }
        SetLastError(error);
        return KeyRead::kFailed;
    }
    // One byte more than a key, to tell a longer file from a key.
    BYTE buffer[kProtectionKeySize + 1];
    std::size_t filled = 0;
    // read may return fewer bytes than asked, so it repeats until end of file or a full buffer. A
    // 40-byte file stops at 33 bytes and a 5-byte one at 5; neither equals 32.
    while (filled < sizeof buffer) {
        const ssize_t got = read(file.Get(), buffer + filled, sizeof buffer - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            SetLastErrorFromErrno();
            explicit_bzero(buffer, sizeof buffer);
            return KeyRead::kFailed;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    const bool whole = filled == kProtectionKeySize;
    if (whole) {
        memcpy(key.bytes.data(), buffer, kProtectionKeySize);
    }
    // Wiped before the length is judged, so a refused file leaves no bytes on the stack either.
    explicit_bzero(buffer, sizeof buffer);
    if (!whole) {
        SetLastError(ERROR_INVALID_DATA);
        return KeyRead::kFailed;
    }
    return KeyRead::kRead;
}

// Gives "a" for "a/key", "/" for "/key" and "." for a bare "key".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

enum class KeyWrite { kWritten, kExists, kFailed };

// Writes a new key into a temporary file beside the key's name and links it there, so that
// a key another process placed first is never replaced.
KeyWrite WriteNewKey(const std::string& path, ProtectionKey& key) {
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        return KeyWrite::kFailed;
    }
    // The bytes go straight into the caller's key, which therefore holds a valid key only if the
    // link below succeeds.
    const BOOL generated = CryptGenRandom(provider, kProtectionKeySize, key.bytes.data());
    CryptReleaseContext(provider, 0);
    if (!generated) {
        return KeyWrite::kFailed;
    }
    // A hard link cannot cross file systems, so the temporary file shares the key's folder.
    std::string temporary = FolderOf(path) + "/.protect-key.XXXXXX";
    // mkostemp replaces the X's in place, so the string then holds the real name.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return KeyWrite::kFailed;
    }
    // Mode, content and sync come before the link, so the key's name does not appear on a
    // half-written file.
    const bool written = fchmod(fd, 0600) == 0 &&
                         write(fd, key.bytes.data(), kProtectionKeySize) ==
                             static_cast<ssize_t>(kProtectionKeySize) &&
                         fsync(fd) == 0;
    if (!written) {
        SetLastErrorFromErrno();
    }
    close(fd);
    KeyWrite result = written ? KeyWrite::kWritten : KeyWrite::kFailed;
    // link fails with EEXIST when the name is taken, where rename would replace the other key.
    if (written && link(temporary.c_str(), path.c_str()) != 0) {
        result = errno == EEXIST ? KeyWrite::kExists : KeyWrite::kFailed;
        SetLastErrorFromErrno();
    }
    // Removes only the temporary name; a linked key keeps its content under its own name.
    unlink(temporary.c_str());
    return result;
}

}  // namespace

ProtectionKey::~ProtectionKey() {
    explicit_bzero(bytes.data(), bytes.size());
}

std::string ProtectionKeyPath() {
    // An empty variable counts as unset.
    if (const char* named = std::getenv(kProtectKeyFileVariable); named != nullptr && *named != 0) {
        return named;
    }
    const std::string folder = DefaultFolder();
    return folder.empty() ? folder : folder + "/" + kKeyFileName;
}

bool LoadProtectionKey(bool create, ProtectionKey& key) {
    const std::string path = ProtectionKeyPath();
    if (path.empty()) {
        return false;
    }
    // A second round reads the key of a process that made it between our read and write.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const KeyRead read = ReadKeyFile(path, key);
        if (read == KeyRead::kRead) {
            return true;
        }
        // A damaged or refused file ends here and is not overwritten, since its key may still be
        // needed.
        if (read == KeyRead::kFailed || !create) {
            return false;
        }
        const KeyWrite written = WriteNewKey(path, key);
        // The key already holds the bytes just written, so no second read is needed.
        if (written == KeyWrite::kWritten) {
            return true;
        }
        if (written == KeyWrite::kFailed) {
            return false;
        }
    }
    // Reached when both rounds found the file missing on reading but present on linking.
    return FailKeyFile(ERROR_INVALID_DATA);
}

}  // namespace platform
