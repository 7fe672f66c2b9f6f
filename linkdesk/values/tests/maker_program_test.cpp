// IsMakerProgramFile over the version note that our programs carry: program files written
// with and without the note, with other versions, types and company names, and this test
// program itself, which the compiler gave a note through DEFINE_VERSION_NOTE.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/values/maker_program.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/version_note.h"

// The self test below accepts this program for minimum 5 and refuses it for 6, so the high word of
// 0x00050002 is what gets compared, not that of 0x00070000.
DEFINE_VERSION_NOTE(gValuesTestsVersionNote, platform::VFT_APP, 0x00050002, 0x00070000, 0x00050002,
                    0x00070000, "Yorlith Software, Inc.", "values tests");

class MakerProgramTest : public TempFolderTest {};

TEST_F(MakerProgramTest, TellsTheMakersProgramsApart) {
    struct ProgramCase {
        const char* name;
        std::string bytes;
        platform::DWORD minimum;
        bool expected;
    };
    // The other notes are copies of this one with a single field changed, so each refusal in the
    // table has just one possible cause.
    const NoteFields current;
    NoteFields older = current;
    // Major 2, minor 9: the minor part does not help it to reach a minimum of 3.
    older.versionMS = 0x00020009;
    NoteFields otherCase = current;
    // The company has to match exactly. This one differs only in case, and the next one only
    // begins with the right name.
    otherCase.company = "yorlith software, inc.";
    NoteFields longer = current;
    longer.company = "Yorlith Software, Inc. Ltd";
    NoteFields library = current;
    library.type = platform::VFT_DLL;
    std::string bigEndian = ElfFile(&current);
    // Changes just the byte-order mark in the ELF identification; the note itself stays as in the
    // accepted file.
    bigEndian[EI_DATA] = ELFDATA2MSB;
    const std::vector<ProgramCase> cases = {
        {"current", ElfFile(&current), 5, true},
        {"older minimum", ElfFile(&current), 3, true},
        {"newer minimum", ElfFile(&current), 6, false},
        {"major 2 against 3", ElfFile(&older), 3, false},
        {"company in other case", ElfFile(&otherCase), 3, false},
        {"longer company", ElfFile(&longer), 3, false},
        {"a library", ElfFile(&library), 3, false},
        {"no note", ElfFile(nullptr), 0, false},
        {"note longer than its section", ElfFile(&current, 64), 0, false},
        {"big-endian file", bigEndian, 0, false},
        {"text file", "#!/bin/sh\necho hello\n", 0, false},
        {"empty file", "", 0, false},
    };
    // Rows about a missing or damaged note ask for minimum 0, so that the version cannot be the
    // reason for their refusal.
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("program", c.bytes);
        EXPECT_EQ(IsMakerProgramFile(Path("program"), c.minimum), c.expected);
    }
    // A file that cannot be opened and an empty path both give a plain false.
    EXPECT_FALSE(IsMakerProgramFile(Path("missing"), 0));
    EXPECT_FALSE(IsMakerProgramFile(YUnicodeString(), 0));
}

TEST(MakerProgramSelfTest, ABuiltProgramCarriesItsNote) {
    ASSERT_EQ(gValuesTestsVersionNote.type, platform::kVersionNoteType);
    // On Linux this path names the running executable, so the note is read from the built file and
    // not from memory.
    EXPECT_TRUE(IsMakerProgramFile(u"/proc/self/exe", 5));
    EXPECT_FALSE(IsMakerProgramFile(u"/proc/self/exe", 6));

    void* value = nullptr;
    platform::UINT length = 0;
    const platform::DWORD size = platform::GetFileVersionInfoSizeW(u"/proc/self/exe", nullptr);
    ASSERT_GT(size, 0u);
    // Exactly the reported size; the last check of this test shows that one byte less is refused.
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(platform::GetFileVersionInfoW(u"/proc/self/exe", 0, size, block.data()));
    // The value found lies inside the block, so the block has to live until the text has been
    // compared.
    ASSERT_TRUE(platform::VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\ProductName",
                                         &value, &length));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), u"values tests");
    EXPECT_FALSE(
        platform::VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
    EXPECT_FALSE(platform::GetFileVersionInfoW(u"/proc/self/exe", 0, size - 1, block.data()));
}
