// The process's copies of the values files it read, each valid while its file is unchanged.
#include "profile/ini_values_cache.h"

#include "platform/time.h"

using namespace platform;

namespace {

// The files kept: the global options, and a few others read at the same time.
constexpr std::size_t kKeptFiles = 4;
// How long before a read a file must have been last written to be kept, in 100 ns units:
// more than the coarsest clock of the file systems that hold settings (two seconds).
constexpr std::uint64_t kSettledTime = 3ULL * 10'000'000;

std::uint64_t Join(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace

YIniValuesCache& YIniValuesCache::Process() {
    // Lives as long as the process: key objects may read and save during its exit.
    static YIniValuesCache* const cache = new YIniValuesCache();
    return *cache;
}

YIniValuesCache::Identity YIniValuesCache::IdentityOf(const YFileStatus& status) {
    const BY_HANDLE_FILE_INFORMATION& information = status.GetInformation();
    return Identity{information.dwVolumeSerialNumber,
                    Join(information.nFileIndexHigh, information.nFileIndexLow),
                    Join(information.nFileSizeHigh, information.nFileSizeLow),
                    FileTimeValue(information.ftLastWriteTime)};
}

std::unique_ptr<YIniFileValues> YIniValuesCache::Find(const YUnicodeString& file,
                                                      const YFileStatus& status) {
    if (!status.Exists() || !status.IsFile()) {
        return nullptr;
    }
    const Identity identity = IdentityOf(status);
    std::lock_guard guard(lock_);
    for (const Entry& entry : entries_) {
        if (entry.file == file) {
            return entry.identity == identity ? std::make_unique<YIniFileValues>(*entry.values)
                                              : nullptr;
        }
    }
    return nullptr;
}

void YIniValuesCache::Keep(const YUnicodeString& file, const YFileStatus& status,
                           const YIniFileValues& values) {
    Forget(file);
    if (!status.Exists() || !status.IsFile()) {
        return;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const Identity identity = IdentityOf(status);
    if (identity.lastWrite + kSettledTime > FileTimeValue(now)) {
        return;
    }
    auto copy = std::make_unique<YIniFileValues>(values);
    std::lock_guard guard(lock_);
    entries_.push_front(Entry{file, identity, std::move(copy)});
    if (entries_.size() > kKeptFiles) {
        entries_.pop_back();
    }
}

void YIniValuesCache::Forget(const YUnicodeString& file) {
    std::lock_guard guard(lock_);
    entries_.remove_if([&file](const Entry& entry) { return entry.file == file; });
}
