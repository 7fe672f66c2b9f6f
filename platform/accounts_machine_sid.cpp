// The machine SID: made once with random sub-authorities and kept in a per-user file, so
// that the account domain keeps its SID from run to run.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/scoped_descriptor.h"
#include "platform/security_layout.h"
#include "platform/security_memory.h"
#include "platform/shell_folders.h"
#include "platform/text.h"
#include "platform/trusted_files.h"

namespace platform {

using namespace security_layout;

namespace {

constexpr const char* kFileName = "machine-sid";
constexpr std::size_t kMaxFileBytes = 256;

struct MachineSidState {
    std::mutex lock;
    std::optional<std::string> folder;  // set for tests
    std::optional<SidBytes> sid;
};

MachineSidState& State() {
    static MachineSidState state;
    return state;
}

bool FailMachineSid(DWORD error) {
    SetLastError(error);
    return false;
}

// Makes the folder (mode 0700) when it is missing and checks that it is the user's own
// (not a link, not another user's, not writable by group or others), so that nobody else
// can put a file of their choosing at the SID's name.
bool EnsureFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastErrorFromErrno();
        return false;
    }
    const DWORD checked = CheckTrustedPath(folder, kUsersOwnFolder);
    if (checked != ERROR_SUCCESS) {
        SetLastError(checked);
        return false;
    }
    return true;
}

// The folder of the file, made when missing; empty with the last error when there is none
// or it is not safe to use.
std::string Folder(const std::optional<std::string>& configured) {
    std::string folder;
    if (configured) {
        folder = *configured;
    } else if (const char* named = std::getenv("ONDREL_ACCOUNTS_FOLDER");
               named != nullptr && *named != 0) {
        folder = named;
    } else {
        std::u16string base;
        if (FAILED(SHGetFolderPathW(CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                    base))) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return std::string();
        }
        folder = FromUtf16(base, CP_UTF8) + "/ondrel";
    }
    return EnsureFolder(folder) ? folder : std::string();
}

// A machine SID: S-1-5-21 and three sub-authorities.
bool ParseMachineSid(const std::string& text, SidBytes& sid) {
    std::string line = text.substr(0, text.find('\n'));
    PSID parsed = nullptr;
    const std::u16string wide = ToUtf16(line, CP_UTF8);
    if (!ConvertStringSidToSidW(wide.c_str(), &parsed)) {
        return false;
    }
    const bool valid = SubAuthorityCount(parsed) == 4 && AuthorityValue(parsed) == 5 &&
                       SubAuthority(parsed, 0) == SECURITY_NT_NON_UNIQUE;
    if (valid) {
        const auto* bytes = static_cast<const BYTE*>(parsed);
        sid.assign(bytes, bytes + GetLengthSid(parsed));
    }
    LocalFree(parsed);
    return valid;
}

enum class ReadResult { kRead, kMissing, kInvalid, kRefused };

// The file is the user's own regular file, or refused (ERROR_ACCESS_DENIED).
ReadResult ReadFile(const std::string& path, SidBytes& sid) {
    DWORD error = ERROR_SUCCESS;
    ScopedDescriptor file(OpenTrustedFile(path, O_RDONLY, kUsersOwnFile, error));
    if (file.Get() < 0) {
        if (error == ERROR_FILE_NOT_FOUND) {
            return ReadResult::kMissing;
        }
        SetLastError(error);
        return ReadResult::kRefused;
    }
    char buffer[kMaxFileBytes];
    const ssize_t got = read(file.Get(), buffer, sizeof buffer);
    if (got <= 0) {
        return ReadResult::kInvalid;
    }
    const std::string text(buffer, static_cast<std::size_t>(got));
    return ParseMachineSid(text, sid) ? ReadResult::kRead : ReadResult::kInvalid;
}

// A new machine SID from random sub-authorities.
bool NewMachineSid(SidBytes& sid) {
    DWORD random[3] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        SetLastErrorFromErrno();
        return false;
    }
    sid = MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_NT_NON_UNIQUE, random[0], random[1], random[2]});
    return true;
}

// Puts the SID's file in place: linked under the final name when there is none (so that a
// SID another process wrote first wins), or written over an invalid file.
enum class WriteResult { kWritten, kExists, kFailed };

WriteResult WriteFile(const std::string& path, const SidBytes& sid, bool replace) {
    char16_t* text = nullptr;
    ConvertSidToStringSidW(const_cast<BYTE*>(sid.data()), &text);
    const std::string line = (text != nullptr ? FromUtf16(text, CP_UTF8) : std::string()) + "\n";
    LocalFree(text);
    const DWORD error = replace ? ReplaceFileContents(path, line) : CreateFileContents(path, line);
    if (error == ERROR_SUCCESS) {
        return WriteResult::kWritten;
    }
    SetLastError(error);
    return error == ERROR_ALREADY_EXISTS ? WriteResult::kExists : WriteResult::kFailed;
}

bool LoadOrCreate(const std::optional<std::string>& configured, SidBytes& sid) {
    const std::string folder = Folder(configured);
    if (folder.empty()) {
        return false;
    }
    const std::string path = folder + "/" + kFileName;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ReadResult read = ReadFile(path, sid);
        if (read == ReadResult::kRead) {
            return true;
        }
        if (read == ReadResult::kRefused) {
            return false;
        }
        SidBytes made;
        if (!NewMachineSid(made)) {
            return false;
        }
        const WriteResult written = WriteFile(path, made, read == ReadResult::kInvalid);
        if (written == WriteResult::kWritten) {
            sid = std::move(made);
            return true;
        }
        if (written == WriteResult::kFailed) {
            return false;
        }
        // Another process made the file first: read that one.
    }
    return FailMachineSid(ERROR_INVALID_DATA);
}

}  // namespace

bool GetMachineSid(SidBytes& sid) {
    MachineSidState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.sid) {
        SidBytes loaded;
        if (!LoadOrCreate(state.folder, loaded)) {
            return false;
        }
        state.sid = std::move(loaded);
    }
    sid = *state.sid;
    return true;
}

void SetAccountsFolderForTesting(const char* folder) {
    MachineSidState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.folder = folder != nullptr ? std::optional<std::string>(folder) : std::nullopt;
    state.sid.reset();
}

}  // namespace platform
