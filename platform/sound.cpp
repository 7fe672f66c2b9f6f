// PlaySoundW, the process's sound back end, and the player and recording back ends.
#include "platform/sound.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/shell_launch.h"
#include "platform/text.h"

namespace platform {

namespace {

struct SoundState {
    // Held across the busy test and the start, so that of two sounds asked for at once
    // with SND_NOWAIT only one plays.
    std::mutex lock;
    // Null until the first PlaySoundW that needs it or a SetSoundBackEnd call fills it; read and
    // replaced only with the lock held.
    std::shared_ptr<SoundBackEnd> backEnd;
};

SoundState& TheSoundState() {
    // Created on first use and never deleted, so a call made while static objects are being
    // destroyed still finds a live lock.
    static SoundState* state = new SoundState;
    return *state;
}

bool IsReadableSoundFile(const std::u16string& file) {
    // The stat follows symbolic links, so a link to a regular file passes while a folder, pipe or
    // device does not.
    const std::string native = FromUtf16(file, CP_UTF8);
    struct stat status {};
    return !file.empty() && ::stat(native.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(native.c_str(), R_OK) == 0;
}

}  // namespace

// --- The player back end ----------------------------------------------------------------------

PlayerSoundBackEnd::PlayerSoundBackEnd(std::vector<std::u16string> players)
    : players_(std::move(players)) {}

DWORD PlayerSoundBackEnd::Play(const std::u16string& file) {
    // A relative path could read as an option to the player.
    const std::u16string argument = !file.empty() && file.front() != u'/' ? u"./" + file : file;
    for (const std::u16string& player : players_) {
        // Counted before the launch, since the callback may run on another thread as soon as the
        // player starts; counting afterwards could let the count drop to -1 for a very short
        // sound.
        running_->fetch_add(1);
        // The callback holds its own reference to the counter rather than `this`, so a player that
        // outlives a replaced back end still has a counter to lower.
        std::shared_ptr<std::atomic<int>> running = running_;
        const DWORD error = LaunchProgram({player, argument}, [running] { running->fetch_sub(1); });
        if (error == ERROR_SUCCESS) {
            return ERROR_SUCCESS;
        }
        // Nothing started, so the count is taken back here; otherwise IsPlaying would stay true
        // and every SND_NOWAIT sound would be refused.
        running_->fetch_sub(1);
        // Only a missing player moves on to the next one; any other error ends the search and is
        // reported.
        if (error != ERROR_FILE_NOT_FOUND) {
            return error;
        }
    }
    return ERROR_SUCCESS;  // no player installed: silence
}

// --- The recording back end -------------------------------------------------------------------

DWORD RecordingSoundBackEnd::Play(const std::u16string& file) {
    std::lock_guard guard(lock_);
    // A refused play leaves neither a line nor a playing sound behind.
    if (failure_ != ERROR_SUCCESS) {
        return failure_;
    }
    lines_.push_back("play " + FromUtf16(file, CP_UTF8));
    playing_ = true;
    return ERROR_SUCCESS;
}

void RecordingSoundBackEnd::PlayDefault() {
    std::lock_guard guard(lock_);
    lines_.push_back("default");
}

bool RecordingSoundBackEnd::IsPlaying() {
    std::lock_guard guard(lock_);
    return playing_;
}

void RecordingSoundBackEnd::EndSound() {
    std::lock_guard guard(lock_);
    playing_ = false;
}

void RecordingSoundBackEnd::FailPlays(DWORD error) {
    std::lock_guard guard(lock_);
    failure_ = error;
}

std::vector<std::string> RecordingSoundBackEnd::Lines() {
    std::lock_guard guard(lock_);
    return lines_;
}

// --- PlaySoundW -------------------------------------------------------------------------------

std::shared_ptr<SoundBackEnd> SetSoundBackEnd(std::shared_ptr<SoundBackEnd> backEnd) {
    SoundState& state = TheSoundState();
    std::lock_guard guard(state.lock);
    // After the swap the parameter holds the previous back end, which goes back to the caller.
    std::swap(state.backEnd, backEnd);
    return backEnd;
}

BOOL PlaySoundW(const char16_t* sound, void*, DWORD flags) {
    if (sound == nullptr) {
        return TRUE;
    }
    if ((flags & SND_FILENAME) == 0 || (flags & SND_ASYNC) == 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    const std::u16string file(sound);
    SoundState& state = TheSoundState();
    std::lock_guard guard(state.lock);
    if (!state.backEnd) {
        state.backEnd = std::make_shared<PlayerSoundBackEnd>();
    }
    // Tested before the file is looked at, so a busy back end gives ERROR_BUSY even for a missing
    // file, and no default sound.
    if ((flags & SND_NOWAIT) != 0 && state.backEnd->IsPlaying()) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    if (!IsReadableSoundFile(file)) {
        if ((flags & SND_NODEFAULT) == 0) {
            state.backEnd->PlayDefault();
        }
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const DWORD error = state.backEnd->Play(file);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

}  // namespace platform
