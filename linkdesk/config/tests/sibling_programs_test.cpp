// Sibling programs: which client programs a folder holds (by the version note each file
// carries), integration, the switch-off by the loader, and the start of a sibling with an
// argument vector through a recording launcher.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/config/tests/prompt_recorder.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/errors.h"
#include "platform/framework/message_box.h"

namespace {

// The defaults describe a program that detection accepts once its major version is high enough, so
// a test row spells out just the field it wants refused: the version, the file type or the
// company.
NoteFields SiblingNote(std::uint32_t major, std::uint32_t type = platform::VFT_APP,
                       const char* company = "Yorlith Software, Inc.") {
    NoteFields fields;
    // The major version sits in the high 16 bits and the minor in the low ones, which stay 0 here:
    // SiblingNote(5) gives 0x00050000.
    fields.versionMS = major << 16;
    fields.type = type;
    fields.company = company;
    return fields;
}

}  // namespace

// Detection results, the launcher and the current product id belong to the process, not to a test.
// The fixture swaps in a launcher that records each command and starts nothing, and files the test
// programs in the folder of TempFolderTest.
class SiblingProgramsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The launcher reads launchError_ at each call, so a test may set the error after SetUp
        // and before the launch. The command is recorded first, which means a failed start still
        // counts in launched_.
        previousLauncher_ = SetSiblingLauncher([this](const std::vector<std::u16string>& command) {
            launched_.push_back(command);
            return launchError_;
        });
    }
    void TearDown() override {
        // The recording launcher holds a pointer to this fixture, which is destroyed after the
        // test. Left in place, it would write into a dead object at the next launch.
        SetSiblingLauncher(previousLauncher_);
        SetCurrentAppProductID(-1);
    }

    // Puts the programs into a fresh folder and detects them there.
    void Install(const std::map<std::string, NoteFields>& programs) {
        for (const auto& [name, fields] : programs) {
            WriteBytes(name, ElfFile(&fields));
        }
        // Detection has to come after the files are written, because it judges what the folder
        // holds at the moment of the call.
        DetectClientApplications(ToU16String(Path("")).c_str());
    }

    SiblingLauncher previousLauncher_;
    std::vector<std::vector<std::u16string>> launched_;
    platform::DWORD launchError_ = platform::ERROR_SUCCESS;
};

// The rows pin the lowest accepted major versions from both sides: Quelltern passes with 5 and
// fails with 4, Ferrowin passes with 3 and fails with 2. A program that fails one test counts as
// absent, and it does not stop the other from being found.
TEST_F(SiblingProgramsTest, FindsTheClientProgramsByTheirVersionNotes) {
    struct DetectionCase {
        const char* name;
        std::map<std::string, NoteFields> programs;
        bool ondrel;
        bool quelltern;
        bool ferrowin;
        // Integration needs Quelltern and Ferrowin together and no Ondrel beside them, hence false
        // in the row that has all three.
        bool integrated;
    };
    const std::vector<DetectionCase> cases = {
        {"none", {}, false, false, false, false},
        {"both siblings",
         {{"Quelltern", SiblingNote(5)}, {"Ferrowin", SiblingNote(3)}},
         false,
         true,
         true,
         true},
        {"all three",
         {{"Ondrel", SiblingNote(5)}, {"Quelltern", SiblingNote(5)}, {"Ferrowin", SiblingNote(3)}},
         true,
         true,
         true,
         false},
        {"transfer program too old",
         {{"Quelltern", SiblingNote(5)}, {"Ferrowin", SiblingNote(2)}},
         false,
         true,
         false,
         false},
        {"terminal too old",
         {{"Quelltern", SiblingNote(4)}, {"Ferrowin", SiblingNote(9)}},
         false,
         false,
         true,
         false},
        {"another maker",
         {{"Quelltern", SiblingNote(5)},
          {"Ferrowin", SiblingNote(3, platform::VFT_APP, "Other Software")}},
         false,
         true,
         false,
         false},
        {"a library",
         {{"Quelltern", SiblingNote(5)}, {"Ferrowin", SiblingNote(3, platform::VFT_DLL)}},
         false,
         true,
         false,
         false},
        {"with the extension of the other platform",
         {{"Quelltern.exe", SiblingNote(5)}, {"Ferrowin.exe", SiblingNote(3)}},
         false,
         false,
         false,
         false},
        {"terminal program alone", {{"Ondrel", SiblingNote(5)}}, true, false, false, false},
    };
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own per row keeps the files of earlier rows out of sight. The results
        // themselves are process-wide, so each detection must also clear what the previous row
        // found.
        TempFolder folder;
        for (const auto& [name, fields] : c.programs) {
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before detection opens it.
            std::ofstream(folder.Path() + "/" + name, std::ios::binary) << ElfFile(&fields);
        }
        const std::u16string folderPath = platform::ToUtf16(folder.Path(), platform::CP_UTF8);
        DetectClientApplications(folderPath.c_str());
        EXPECT_EQ(IsOndrelInstalled(), c.ondrel);
        EXPECT_EQ(IsQuellternInstalled(), c.quelltern);
        // Starting a terminal depends on Quelltern alone; in the last row Ondrel is installed and
        // this is still false.
        EXPECT_EQ(CanLaunchTerminalApp(), c.quelltern);
        EXPECT_EQ(IsFerrowinInstalled(), c.ferrowin);
        EXPECT_EQ(CanLaunchFileTransferApp(), c.ferrowin);
        EXPECT_EQ(IsQuellternOrOndrelInstalled(), c.ondrel || c.quelltern);
        EXPECT_EQ(IsIntegrated(), c.integrated);
        // An empty path is how a program that was not found shows itself, so path and installed
        // flag must agree.
        EXPECT_EQ(GetFerrowinPath().IsEmpty(), !c.ferrowin);
        if (c.ferrowin) {
            EXPECT_EQ(ToU16String(GetFerrowinPath()), folderPath + u"/Ferrowin");
        }
    }
}

TEST_F(SiblingProgramsTest, NamesTheOtherProductOfAnIntegratedInstallation) {
    Install({{"Quelltern", SiblingNote(5)}, {"Ferrowin", SiblingNote(3)}});
    YUnicodeString sibling;
    // The answer depends on which product is asking: the same two installed programs give
    // Quelltern to Ferrowin and Ferrowin to Quelltern.
    SetCurrentAppProductID(kProductFerrowin);
    ASSERT_TRUE(IsIntegrated(sibling));
    EXPECT_EQ(sibling, u"Quelltern");
    SetCurrentAppProductID(kProductQuelltern);
    ASSERT_TRUE(IsIntegrated(sibling));
    EXPECT_EQ(sibling, u"Ferrowin");

    // A null folder changes nothing; the loader's switch-off ends integration.
    DetectClientApplications(nullptr);
    EXPECT_TRUE(IsIntegrated());
    // Switching off one product clears its path and its launch ability, and with them integration;
    // the other product's path stays, as the last check shows.
    SwitchOffSiblingProduct(kProductFerrowin);
    EXPECT_FALSE(IsIntegrated(sibling));
    EXPECT_TRUE(GetFerrowinPath().IsEmpty());
    EXPECT_FALSE(CanLaunchFileTransferApp());
    EXPECT_FALSE(GetQuellternPath().IsEmpty());
}

TEST_F(SiblingProgramsTest, StartsASiblingWithAnArgumentVector) {
    Install({{"Quelltern", SiblingNote(5)}, {"Ferrowin", SiblingNote(3)}});
    PromptRecorder prompts;
    // A session path with blanks and a quote stays one argument.
    const std::vector<std::u16string> arguments =
        MakeSiblingSessionArguments({u"/F", u"/home/me/my \"cfg\""}, u"Work\\Host \"A\"");
    EXPECT_EQ(arguments, (std::vector<std::u16string>{u"/F", u"/home/me/my \"cfg\"", u"/S",
                                                      u"Work\\Host \"A\""}));

    EXPECT_TRUE(LaunchFileTransferApp(arguments));
    EXPECT_TRUE(LaunchTerminalApp({}));
    ASSERT_EQ(launched_.size(), 2u);
    // A command is the program's path followed by the arguments in their order, here five
    // elements. With no arguments, as for the terminal program below, it is the path alone.
    std::vector<std::u16string> expected = {ToU16String(GetFerrowinPath())};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(launched_[0], expected);
    EXPECT_EQ(launched_[1], std::vector<std::u16string>{ToU16String(GetQuellternPath())});
    EXPECT_TRUE(prompts.Prompts().empty());
}

TEST_F(SiblingProgramsTest, WarnsWhenASiblingCannotBeStarted) {
    Install({{"Ferrowin", SiblingNote(3)}});
    PromptRecorder prompts;
    // The file itself was detected, so the launch gets as far as the launcher and fails there.
    // This is a different route to the warning than a program that was never found.
    launchError_ = platform::ERROR_FILE_NOT_FOUND;
    EXPECT_FALSE(LaunchFileTransferApp({u"/S", u"A"}));
    // No terminal program at all: nothing is started, the warning names "Ondrel" and an
    // empty path.
    EXPECT_FALSE(LaunchTerminalApp({u"/S", u"A"}));
    // One recorded command for two attempts: the terminal launch gave up before reaching the
    // launcher, as there was no path to start.
    EXPECT_EQ(launched_.size(), 1u);
    const std::vector<platform::ModalPrompt> shown = prompts.Prompts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"Ferrowin could not be launched from the following location:\r\n" +
                                 ToU16String(GetFerrowinPath()) + u"\r\n");
    EXPECT_EQ(shown[1].text, u"Ondrel could not be launched from the following location:\r\n\r\n");
    for (const platform::ModalPrompt& prompt : shown) {
        EXPECT_EQ(prompt.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
}
