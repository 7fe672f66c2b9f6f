// Tests of the module registry, message lookup and the message-table compiler.
#include "platform/module.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/tests/test_messages.h"
#include "platform/text.h"

// Checks how modules are registered and found by name, file name and message id, and how the
// message-table compiler turns a source into a table. Registrations outlive the test that makes
// them, so each test uses module names of its own and the null-name test allows for program
// modules registered before it. The lookups run in this process, partly against kTestMessages, a
// table the compiler produced, and partly against small tables written by hand. The compiler
// itself runs as a child process through MessageTableTool, which writes a source into a temporary
// folder, then collects the exit status and the error output.
extern char** environ;

namespace platform {
namespace {

// readlink does not terminate what it writes, so the string is built from the returned length. A
// failed call returns -1: the expectation records it and the result is empty instead of a string
// of a huge length.
std::u16string ProgramPath() {
    char buffer[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
    EXPECT_GT(length, 0);
    return ToUtf16(std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0), CP_UTF8);
}

// --- The compiled table -----------------------------------------------------------------

TEST(MessageTableCompiler, TableIsSortedWithLineBreaksAndNonAsciiText) {
    // Must stop the test on a mismatch, because the loop below reads entries 0 to 3 without
    // looking at the count again.
    ASSERT_EQ(kTestMessages.count, 4u);
    const struct {
        DWORD id;
        std::u16string_view text;
    } expected[] = {
        {0x61990001, u"First line.\r\n\r\n# not a comment inside a text\r\n"},
        {0xA1990002, u"Gr\u00FC\u00DFe, \u20AC5 \u2014 \U0001D11E\r\n"},
        {0xE1990003, u"Third message: \"quoted\" C:\\path\\%1\r\n"},
        {0xE199FFFF, u"Last.\r\n"},
    };
    // The order is that of unsigned ids: 0x61990001 comes before 0xA1990002. Compared as signed
    // 32-bit numbers the last three would be negative and would come first.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kTestMessages.entries[i].id, expected[i].id);
        // Wrapped in a view so that the characters are compared; two bare pointers would compare
        // by address.
        EXPECT_EQ(std::u16string_view(kTestMessages.entries[i].text), expected[i].text);
    }
}

TEST(MessageTableCompiler, SymbolicNamesBecomeConstants) {
    // Checked while compiling: the generated names have to be constant expressions, and a wrong
    // value stops the build before a test can run.
    static_assert(TEST_I_FIRST == 0x61990001);
    static_assert(TEST_E_THIRD == 0xE1990003);
    static_assert(TEST_E_LAST == 0xE199FFFF);
}

// --- Registry and names -----------------------------------------------------------------

TEST(Module, NullNameFindsTheFirstProgramModule) {
    const HMODULE first = RegisterModule(u"ModuleTestProgram", nullptr, true, {});
    const HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    // A program module registered earlier (by another test) may be the one found; a later
    // one never is.
    RegisterModule(u"ModuleTestSecondProgram", nullptr, true, {});
    // The answer to a null name has to stay the same after a second program module is registered;
    // lookup by its own name still reaches the first one, whichever module the null name gives.
    EXPECT_EQ(GetModuleHandleW(nullptr), program);
    EXPECT_EQ(GetModuleHandleW(u"ModuleTestProgram"), first);
}

// The whole name has to match: one letter less (ModuleTestByNam) or one more (ModuleTestByNameX)
// is a different module.
TEST(Module, NamesCompareWithoutCase) {
    const HMODULE module = RegisterModule(u"ModuleTestByName", nullptr, false, {});
    ASSERT_NE(module, nullptr);
    const struct {
        const char16_t* name;
        bool found;
    } cases[] = {
        {u"ModuleTestByName", true}, {u"moduletestbyname", true},   {u"MODULETESTBYNAME", true},
        {u"ModuleTestByNam", false}, {u"ModuleTestByNameX", false}, {u"NTDLL.DLL", false},
        {u"ntdll.dll", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FromUtf16(c.name, CP_UTF8));
        // Reset before each lookup, since a successful one is expected to leave the last error
        // alone; an error left by an earlier row or test would otherwise fail the rows that are
        // found.
        SetLastError(ERROR_SUCCESS);
        const HMODULE found = GetModuleHandleW(c.name);
        EXPECT_EQ(found, c.found ? module : nullptr);
        EXPECT_EQ(GetLastError(), c.found ? ERROR_SUCCESS : ERROR_MOD_NOT_FOUND);
    }
}

// --- File names -------------------------------------------------------------------------

void FunctionInsideTheTestProgram() {}

TEST(Module, ProgramFileNameIsTheRunningExecutable) {
    // Registered as the program and without an address, so the file name cannot come from looking
    // up an address.
    const HMODULE module = RegisterModule(u"ModuleTestExe", nullptr, true, {});
    std::u16string path;
    ASSERT_TRUE(GetModuleFileName(module, path));
    EXPECT_EQ(path, ProgramPath());
}

TEST(Module, LibraryFileNameIsTheAbsolutePathOfItsObject) {
    // An address inside the test program: its object is the executable itself, which the
    // loader names as the program was started (possibly relative).
    const HMODULE inProgram =
        RegisterModule(u"ModuleTestInProgram",
                       reinterpret_cast<const void*>(&FunctionInsideTheTestProgram), false, {});
    std::u16string path;
    // The equality below also demands an absolute path, as ProgramPath reads the link that the
    // kernel keeps for the running process.
    ASSERT_TRUE(GetModuleFileName(inProgram, path));
    EXPECT_EQ(path, ProgramPath());

    // An address inside the C++ run-time library: a shared object of its own.
    const HMODULE runtime = RegisterModule(
        u"ModuleTestRuntime", reinterpret_cast<const void*>(&std::terminate), false, {});
    // The same string is passed again, so it still holds the program's path on entry; the
    // inequality below fails if the call leaves it there.
    ASSERT_TRUE(GetModuleFileName(runtime, path));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), u'/');
    EXPECT_NE(path, ProgramPath());
    EXPECT_TRUE(std::filesystem::exists(FromUtf16(path, CP_UTF8)));
}

TEST(Module, FileNameFailures) {
    // A recognisable value, to show that a failed call does not clear or overwrite the caller's
    // string.
    std::u16string path = u"unchanged";
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetModuleFileName(nullptr, path));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(path, u"unchanged");

    // Neither an address nor the program flag: the handle is valid, but there is nothing to derive
    // a file from. Hence a different error from that of the null handle above.
    const HMODULE nowhere = RegisterModule(u"ModuleTestNowhere", nullptr, false, {});
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetModuleFileName(nowhere, path));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// --- Message lookup ---------------------------------------------------------------------

const MessageTableEntry kFirstEntries[] = {{1, u"first 1\r\n"}, {3, u"first 3\r\n"}};
// Id 3 is in both tables with different texts, so the text returned tells which table was searched
// first. Ids 1 and 2 are in one table each and show that the search goes on to the next table.
// Entries ascend by id, as in a compiled table.
const MessageTableEntry kSecondEntries[] = {{2, u"second 2\r\n"}, {3, u"second 3\r\n"}};
const MessageTable kFirstTable = {kFirstEntries, std::size(kFirstEntries)};
const MessageTable kSecondTable = {kSecondEntries, std::size(kSecondEntries)};
// Has no entry array at all, so a lookup must not read an entry before it has looked at the count.
const MessageTable kEmptyTable = {nullptr, 0};

TEST(Module, FindMessageSearchesTablesInTheOrderGiven) {
    const HMODULE firstThenSecond = RegisterModule(u"ModuleTestFirstThenSecond", nullptr, false,
                                                   {&kEmptyTable, &kFirstTable, &kSecondTable});
    // A null table pointer in the list has to be passed over: id 1 is found only in the table
    // after it.
    const HMODULE secondThenFirst = RegisterModule(u"ModuleTestSecondThenFirst", nullptr, false,
                                                   {&kSecondTable, nullptr, &kFirstTable});
    const struct {
        HMODULE module;
        DWORD id;
        const char16_t* text;
    } cases[] = {
        {firstThenSecond, 3, u"first 3\r\n"},  {secondThenFirst, 3, u"second 3\r\n"},
        {firstThenSecond, 1, u"first 1\r\n"},  {secondThenFirst, 1, u"first 1\r\n"},
        {firstThenSecond, 2, u"second 2\r\n"}, {firstThenSecond, 0, nullptr},
        {firstThenSecond, 4, nullptr},         {nullptr, 1, nullptr},
    };
    // For example, id 2 in firstThenSecond passes the empty table and the first table, which has
    // only 1 and 3, and is found in the last. A null module gives no text even for an id that
    // exists elsewhere.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const char16_t* text = FindModuleMessage(c.module, c.id);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            // Stops here on null, because building a view from a null pointer is undefined.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::u16string_view(text), c.text);
        }
    }
}

TEST(Module, FindMessageFindsEveryEntryOfACompiledTable) {
    const HMODULE module = RegisterModule(u"ModuleTestCompiled", nullptr, false, {&kTestMessages});
    for (std::size_t i = 0; i < kTestMessages.count; ++i) {
        SCOPED_TRACE(kTestMessages.entries[i].id);
        // Compares addresses: the lookup has to hand out the table's own text, not a copy.
        EXPECT_EQ(FindModuleMessage(module, kTestMessages.entries[i].id),
                  kTestMessages.entries[i].text);
    }
    // One id below the whole table, one just before the first entry, one in each of two gaps
    // between entries and one above the last, the places where a search of a sorted table can go
    // wrong.
    for (const DWORD absent : {0x00000000u, 0x61990000u, 0xA1990001u, 0xE1990004u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(FindModuleMessage(module, absent), nullptr);
    }
}

// --- The compiler on faulty sources -----------------------------------------------------

class MessageTableTool : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so it needs a writable buffer and folder_ can be
    // set only afterwards. A fatal failure here keeps the test body from running.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "msgtable.XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Writes `source` and runs the tool on it; returns its exit status, with its error
    // output in `errors`.
    int Compile(const std::string& source, std::string& errors) {
        const std::string sourcePath = folder_ / "in.mc";
        // Binary mode keeps carriage returns and invalid bytes as given. The temporary stream is
        // closed at the end of this statement, so the file is complete before the tool starts.
        std::ofstream(sourcePath, std::ios::binary) << source;
        const std::string errorPath = folder_ / "errors.txt";
        std::vector<std::string> arguments = {ONDREL_MSGTABLE_TOOL, sourcePath, TablePath(),
                                              HeaderPath(), "kTable"};
        // Holds pointers into the strings of `arguments`, which must therefore not change until
        // the child has been spawned.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's standard error to the file. O_TRUNC matters because one test calls
        // Compile many times: a message of an earlier case must not satisfy a later one.
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        // The error file is read only after the child has ended, when it is complete.
        EXPECT_EQ(waitpid(child, &status, 0), child);
        std::ostringstream text;
        text << std::ifstream(errorPath).rdbuf();
        errors = text.str();
        // A child killed by a signal gives -1, which cannot be taken for the status 1 of a
        // rejected source.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string SourcePath() const { return folder_ / "in.mc"; }
    std::string TablePath() const { return folder_ / "table.cpp"; }
    std::string HeaderPath() const { return folder_ / "table.h"; }

    std::filesystem::path folder_;
};

TEST_F(MessageTableTool, FaultySourcesFailWithFileAndLine) {
    const struct {
        const char* what;
        std::string source;
        int line;
        const char* message;
    } cases[] = {
        {"duplicate id", "MessageId=0x1\nA\n.\n\nMessageId=0x00000001\nB\n.\n", 5,
         "duplicate message id 0x00000001"},
        {"id not hexadecimal", "# c\nMessageId=0xE10G\nA\n.\n", 2, "bad message id"},
        {"id without 0x", "MessageId=E104004A\nA\n.\n", 1, "bad message id"},
        {"id too long", "MessageId=0x123456789\nA\n.\n", 1, "bad message id"},
        {"missing terminator", "MessageId=0x1\nA\n.\nMessageId=0x2\nB\n. \n", 4,
         "no terminating line"},
        {"text outside an entry", "MessageId=0x1\nA\n.\nstray\n", 4, "expected MessageId="},
        {"invalid UTF-8", "MessageId=0x1\nA\xC3(\n.\n", 2, "invalid UTF-8"},
        {"overlong UTF-8", "MessageId=0x1\n\xC0\xAF\n.\n", 2, "invalid UTF-8"},
        {"encoded surrogate", "MessageId=0x1\n\xED\xA0\x80\n.\n", 2, "invalid UTF-8"},
        {"bad symbolic name", "MessageId=0x1\nSymbolicName=1_BAD\nA\n.\n", 2, "bad symbolic name"},
        {"duplicate symbolic name",
         "MessageId=0x1\nSymbolicName=NAME\nA\n.\nMessageId=0x2\nSymbolicName=NAME\nB\n.\n", 5,
         "duplicate symbolic name NAME"},
        {"message without text", "MessageId=0x1\nSymbolicName=EMPTY\n.\n", 1, "has no text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string errors;
        EXPECT_EQ(Compile(c.source, errors), 1);
        EXPECT_NE(errors.find(SourcePath() + ":" + std::to_string(c.line) + ": error: "),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // A rejected source must leave no output behind. The cases share one folder, so a file
        // written by one would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(TablePath()));
        EXPECT_FALSE(std::filesystem::exists(HeaderPath()));
    }
}

TEST_F(MessageTableTool, SourceWithCrLfLinesAndByteOrderMark) {
    std::string errors;
    ASSERT_EQ(Compile("\xEF\xBB\xBFMessageId=0x2\r\nSymbolicName=TWO\r\nb \r\n.\r\n"
                      "MessageId=0x1\r\none\r\ntwo\r\n.\r\n",
                      errors),
              0)
        << errors;
    std::ostringstream table;
    table << std::ifstream(TablePath()).rdbuf();
    // The entry for id 1 comes first although the source has it second. The space after "b" is
    // kept, and each CR LF of the source becomes one line break, not two.
    EXPECT_NE(table.str().find("{0x00000001, u\"one\\r\\ntwo\\r\\n\"},\n"
                               "    {0x00000002, u\"b \\r\\n\"},"),
              std::string::npos)
        << table.str();
    std::ostringstream header;
    header << std::ifstream(HeaderPath()).rdbuf();
    EXPECT_NE(header.str().find("extern const platform::MessageTable kTable;"), std::string::npos);
    // The byte order mark stands directly before the first MessageId, so finding this constant
    // also shows that the mark was not taken as part of the keyword.
    EXPECT_NE(header.str().find("constexpr platform::DWORD TWO = 0x00000002;"), std::string::npos);
}

}  // namespace
}  // namespace platform
