// Tests of the sound stand-in: which calls PlaySoundW accepts, the default sound, dropping
// a sound while another plays, back-end failures, and the player back end's launch with a
// stand-in player program (no test plays a real sound).
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/errors.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

// Runs PlaySoundW against a back end that records each play as a line of text, so a test can
// compare the returned result, the last error and the recorded lines. SetUp installs the recorder
// in place of the current back end and keeps the former one, which TearDown puts back. The table
// test swaps in a recorder of its own for each case. The last two tests bypass PlaySoundW and
// drive a PlayerSoundBackEnd directly, with a shell script as the player.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means the folder could not be made; stopping here keeps Native from giving
        // names such as "/ding.wav" at the root.
        ASSERT_FALSE(folder_.Path().empty());
        previous_ = SetSoundBackEnd(recording_);
        std::ofstream(Native("ding.wav")) << "RIFF";
        // A folder with a sound file's name, so that its case fails for what it is and not because
        // the name is missing.
        std::filesystem::create_directory(Native("folder.wav"));
    }
    void TearDown() override { SetSoundBackEnd(previous_); }

    std::string Native(const std::string& name) const { return folder_.Path() + "/" + name; }
    std::u16string Sound(const std::string& name) const { return ToUtf16(Native(name), CP_UTF8); }

    TempFolder folder_;
    std::shared_ptr<RecordingSoundBackEnd> recording_ = std::make_shared<RecordingSoundBackEnd>();
    std::shared_ptr<SoundBackEnd> previous_;
};

constexpr DWORD kSoundFileFlags = SND_ASYNC | SND_FILENAME | SND_NOWAIT;

TEST_F(SoundTest, CallsAndTheirResults) {
    const struct {
        const char* what;
        const char* file;  // null: a null sound
        DWORD flags;
        BOOL result;
        DWORD error;
        std::vector<std::string> lines;  // "@" stands for the temporary folder
    } cases[] = {
        {"a readable file plays", "ding.wav", kSoundFileFlags, TRUE, 0, {"play @/ding.wav"}},
        {"a null sound does nothing", nullptr, kSoundFileFlags, TRUE, 0, {}},
        {"only files", "ding.wav", SND_ASYNC, FALSE, ERROR_NOT_SUPPORTED, {}},
        {"only without waiting", "ding.wav", SND_FILENAME, FALSE, ERROR_NOT_SUPPORTED, {}},
        {"a missing file gives the default sound",
         "none.wav",
         kSoundFileFlags,
         FALSE,
         ERROR_FILE_NOT_FOUND,
         {"default"}},
        {"or silence with SND_NODEFAULT",
         "none.wav",
         kSoundFileFlags | SND_NODEFAULT,
         FALSE,
         ERROR_FILE_NOT_FOUND,
         {}},
        {"a folder is no sound file",
         "folder.wav",
         kSoundFileFlags | SND_NODEFAULT,
         FALSE,
         ERROR_FILE_NOT_FOUND,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case keeps earlier lines out of the comparison, and a sound
        // still playing from one case cannot make a later SND_NOWAIT call busy.
        auto recording = std::make_shared<RecordingSoundBackEnd>();
        SetSoundBackEnd(recording);
        SetLastError(0);
        // The string must outlive the call that gets its pointer. For a null row it is only a
        // filler: the call below passes nullptr itself, not an empty name.
        const std::u16string file = c.file ? Sound(c.file) : u"";
        EXPECT_EQ(PlaySoundW(c.file ? file.c_str() : nullptr, nullptr, c.flags), c.result);
        if (!c.result) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        std::vector<std::string> expected;
        for (std::string line : c.lines) {
            // The folder's name differs on each run, so rows write "@": "play @/ding.wav" becomes
            // "play ", the folder's path and "/ding.wav". A line without "@", such as "default",
            // is compared as it stands.
            if (const auto at = line.find('@'); at != std::string::npos) {
                line.replace(at, 1, folder_.Path());
            }
            expected.push_back(line);
        }
        EXPECT_EQ(recording->Lines(), expected);
    }
}

TEST_F(SoundTest, NoWaitDropsASoundWhileAnotherPlays) {
    const std::u16string ding = Sound("ding.wav");
    // The recorder counts as playing from here until EndSound, which is what makes the next call
    // busy.
    ASSERT_TRUE(PlaySoundW(ding.c_str(), nullptr, kSoundFileFlags));
    EXPECT_FALSE(PlaySoundW(ding.c_str(), nullptr, kSoundFileFlags));
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    EXPECT_EQ(recording_->Lines().size(), 1u);

    // Without SND_NOWAIT the new sound starts beside the one that plays.
    EXPECT_TRUE(PlaySoundW(ding.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
    EXPECT_EQ(recording_->Lines().size(), 2u);

    // One EndSound is enough to end the playing state, though two sounds were started.
    recording_->EndSound();
    EXPECT_TRUE(PlaySoundW(ding.c_str(), nullptr, kSoundFileFlags));
    EXPECT_EQ(recording_->Lines().size(), 3u);
}

TEST_F(SoundTest, ABackEndFailureIsReported) {
    // The code given here must come back as the last error. The failed play leaves no line, and no
    // default sound is tried in its place.
    recording_->FailPlays(ERROR_ACCESS_DENIED);
    const std::u16string ding = Sound("ding.wav");
    EXPECT_FALSE(PlaySoundW(ding.c_str(), nullptr, kSoundFileFlags));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(recording_->Lines().empty());
}

// A stand-in player that writes its arguments, one per line, to "<its path>.out".
void WriteSoundPlayerScript(const std::string& path) {
    // The stream closes at the end of this statement, before the script is run. The script writes
    // to ".tmp" and then renames it, so ".out" never exists half written.
    std::ofstream(path)
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
           "mv \"$0.tmp\" \"$0.out\"\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// True once the back end has seen its player end (waits at most ten seconds).
bool SoundPlayerEnds(SoundBackEnd& backEnd) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (backEnd.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more, so that a player that ended is told apart from a deadline that passed.
    return !backEnd.IsPlaying();
}

TEST_F(SoundTest, ThePlayerBackEndStartsTheFirstInstalledPlayer) {
    const std::string player = Native("player");
    WriteSoundPlayerScript(player);
    // Candidates are tried in order: the first names no program, so the script's full path is
    // taken.
    PlayerSoundBackEnd backEnd({u"ondrel-no-such-player", ToUtf16(player, CP_UTF8)});
    // Success means the player was started, not that it has finished, so its output is read only
    // after the wait below.
    ASSERT_EQ(backEnd.Play(u"-relative.wav"), ERROR_SUCCESS);
    ASSERT_TRUE(SoundPlayerEnds(backEnd));
    std::ifstream in(player + ".out");
    std::stringstream arguments;
    arguments << in.rdbuf();
    // A relative path never reads as an option.
    EXPECT_EQ(arguments.str(), "./-relative.wav\n");
}

TEST_F(SoundTest, WithoutAPlayerNothingPlaysAndNothingFails) {
    // With no candidate found, Play still reports success and no sound counts as playing.
    PlayerSoundBackEnd backEnd({u"ondrel-no-such-player", u"ondrel-no-other-player"});
    EXPECT_EQ(backEnd.Play(Sound("ding.wav")), ERROR_SUCCESS);
    EXPECT_FALSE(backEnd.IsPlaying());
}

}  // namespace
}  // namespace platform
