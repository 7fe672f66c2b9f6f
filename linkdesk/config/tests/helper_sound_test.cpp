// PlaySoundFile through the recording sound back end: names are expanded, empty names and
// failed expansions play nothing, a sound asked for while another plays is dropped, and
// the default sound follows the flag.
#include "linkdesk/config/helper_sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "foundation/tests/temp_folder_fixture.h"
#include "platform/sound.h"

namespace {

class PlaySoundFileTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        previous_ = platform::SetSoundBackEnd(recording_);
        WriteBytes("ring.wav", "RIFF");
        ::setenv("ONDREL_SOUND_TEST_FOLDER", Native("").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ONDREL_SOUND_TEST_FOLDER");
        platform::SetSoundBackEnd(previous_);
    }
    std::vector<std::string> Lines() { return recording_->Lines(); }

    std::shared_ptr<platform::RecordingSoundBackEnd> recording_ =
        std::make_shared<platform::RecordingSoundBackEnd>();
    std::shared_ptr<platform::SoundBackEnd> previous_;
};

TEST_F(PlaySoundFileTest, PlaysTheExpandedNameWithoutWaiting) {
    const std::vector<std::string> ring = {"play " + Native("ring.wav")};
    PlaySoundFile(nullptr, false);
    PlaySoundFile(u"", false);
    PlaySoundFile(u"%ONDREL_SOUND_TEST_FOLDER%ring.wav%", false);  // a '%' that ends the text
    EXPECT_TRUE(Lines().empty());

    PlaySoundFile(u"%ONDREL_SOUND_TEST_FOLDER%ring.wav", true);
    EXPECT_EQ(Lines(), ring);
    PlaySoundFile(u"%ONDREL_SOUND_TEST_FOLDER%ring.wav", true);  // still playing: dropped
    EXPECT_EQ(Lines(), ring);
    recording_->EndSound();

    PlaySoundFile(Path("missing.wav"), true);
    EXPECT_EQ(Lines(), ring);
    PlaySoundFile(Path("missing.wav"), false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{ring[0], "default"}));
}

}  // namespace
