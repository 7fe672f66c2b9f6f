// Sounds: PlaySoundW for sound files, played without waiting by a back end that tests
// replace. (The warning beep, MessageBeep, is in platform/framework/shell_execute.h.)
//
// PlaySoundW plays only files (SND_FILENAME) and only asynchronously (SND_ASYNC); other
// forms fail with ERROR_NOT_SUPPORTED. A null sound does nothing and succeeds: a started
// player cannot be stopped here. With SND_NOWAIT, a sound asked for while another still
// plays is dropped (FALSE, ERROR_BUSY). A file that is missing or not a readable regular
// file gives FALSE with ERROR_FILE_NOT_FOUND, after the back end's default sound unless
// SND_NODEFAULT is given.
//
// The player back end (the default) starts the system's sound player, "paplay" or else
// "aplay", with the file as its one argument, through the process launcher (no shell; a
// relative path is handed over as "./path" so that it never reads as an option). When
// neither program is installed it plays nothing and reports no error. It has no default
// sound. The recording back end keeps one text line per sound for tests ("play PATH",
// "default") and plays until the test ends the sound.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_NOWAIT = 0x00002000;
constexpr DWORD SND_FILENAME = 0x00020000;

class SoundBackEnd {
public:
    virtual ~SoundBackEnd() = default;
    // Starts playing an existing, readable file and returns at once. ERROR_SUCCESS also
    // when there is nothing to play it with; otherwise the error that stopped it.
    virtual DWORD Play(const std::u16string& file) = 0;
    // The system's default sound, for a file that cannot be played.
    virtual void PlayDefault() = 0;
    // True while a sound that Play started still plays.
    virtual bool IsPlaying() = 0;
};

class PlayerSoundBackEnd : public SoundBackEnd {
public:
    // The players tried in order; the first one installed plays.
    explicit PlayerSoundBackEnd(std::vector<std::u16string> players = {u"paplay", u"aplay"});

    DWORD Play(const std::u16string& file) override;
    void PlayDefault() override {}
    bool IsPlaying() override { return running_->load() > 0; }

private:
    std::vector<std::u16string> players_;
    // Shared with the launcher's threads, which count a player down when it ends.
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

class RecordingSoundBackEnd : public SoundBackEnd {
public:
    DWORD Play(const std::u16string& file) override;
    void PlayDefault() override;
    bool IsPlaying() override;

    // The sound that plays ends.
    void EndSound();
    // Every later Play fails with `error` (ERROR_SUCCESS: plays again).
    void FailPlays(DWORD error);
    std::vector<std::string> Lines();

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
    bool playing_ = false;
    DWORD failure_ = 0;
};

// Installs the back end that PlaySoundW uses (null: a player back end) and returns the
// previous one.
std::shared_ptr<SoundBackEnd> SetSoundBackEnd(std::shared_ptr<SoundBackEnd> backEnd);

// `module` is not used: sounds are never resources here.
BOOL PlaySoundW(const char16_t* sound, void* module, DWORD flags);

}  // namespace platform
