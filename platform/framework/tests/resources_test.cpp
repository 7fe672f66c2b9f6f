// Compiled resources: strings, dialog templates, menus, accelerators and images as the
// resource compiler wrote them, their lookups and handles, and the compiler's reports on
// faulty scripts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "platform/framework/framework_resources.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"
#include "test_registration.h"

// POSIX leaves it to the program to declare this variable. It stands outside the namespaces
// because a declaration inside them would name a different variable.
extern char** environ;

namespace platform {
namespace {

TEST(CompiledResourcesTest, StringsKeepTheirEscapesAndLoadStringTruncates) {
    test::RegisterTestResources();
    EXPECT_EQ(LoadResourceString(IDS_GREETING), u"Hello, \"world\"\tagain");
    EXPECT_EQ(LoadResourceString(61700), u"The document could not be created.");
    // An id without a string gives an empty text and no failure.
    EXPECT_EQ(LoadResourceString(1), u"");
    char16_t buffer[6];
    // Six units hold five characters and the terminator; the result counts the characters without
    // it.
    EXPECT_EQ(LoadStringW(nullptr, IDS_GREETING, buffer, 6), 5);
    EXPECT_EQ(std::u16string(buffer), u"Hello");
    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 6), 0);
    // A miss also ends the buffer at its start, so the "Hello" of the call before does not remain
    // in it.
    EXPECT_EQ(buffer[0], u'\0');
    // A module of its own is searched only when asked for.
    EXPECT_EQ(FindResourceString(reinterpret_cast<HMODULE>(std::uintptr_t{0x7777}), IDS_GREETING),
              nullptr);
}

TEST(CompiledResourcesTest, DialogItemsCarryTheirKindsDefaultStyles) {
    test::RegisterTestResources();
    const DialogTemplate* dialog = FindDialogTemplate(nullptr, IDD_CONNECT);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::u16string(dialog->caption), u"Connect");
    EXPECT_EQ(std::u16string(dialog->fontFace), u"MS Shell Dlg");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->cx, 200);
    // Asserted before the loop, which indexes the items up to this count.
    ASSERT_EQ(dialog->itemCount, 8u);
    constexpr DWORD kChild = 0x50000000;  // WS_CHILD | WS_VISIBLE
    // A row's style is the kind's default combined with what the script adds or removes. The edit
    // boxes have border 0x00800000, tab stop 0x00010000 and autoscroll 0x80, together 0x00810080;
    // with kChild that makes 0x50810080. The id 0xFFFFFFFF is -1 in 32 bits, which the labels
    // share because no code looks them up.
    const struct {
        std::u16string className;
        UINT id;
        DWORD style;
    } expected[] = {
        {u"Static", 0xFFFFFFFF, kChild | 0x00020000},  // WS_GROUP
        {u"Edit", IDC_HOST, kChild | 0x00810080},      // border, tab, autoscroll
        {u"Static", 0xFFFFFFFF, kChild | 0x00020000},
        {u"Edit", IDC_PORT, kChild | 0x00810080},
        {u"Button", IDC_SAVE, kChild | 0x00010003},  // tab, auto check box
        {u"Button", IDC_LOGIN, kChild},              // NOT WS_TABSTOP
        {u"Button", 1, kChild | 0x00010001},         // default push button
        {u"Button", 2, kChild | 0x00010000},
    };
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(dialog->items[index].className, expected[index].className);
        EXPECT_EQ(dialog->items[index].id, expected[index].id);
        EXPECT_EQ(dialog->items[index].style, expected[index].style);
    }
    EXPECT_EQ(FindDialogTemplate(nullptr, 999), nullptr);
}

TEST(CompiledResourcesTest, MenusAndAcceleratorsKeepTheirOrderAndFlags) {
    test::RegisterTestResources();
    const MenuTemplate* menu = FindMenuTemplate(nullptr, IDR_MAIN);
    ASSERT_NE(menu, nullptr);
    // The menu is a flat list in which depth carries the nesting: the items of a pop-up follow it
    // with a depth one higher, up to the next item at the pop-up's own depth. New, the separator
    // and Exit thus belong to File, and Topics to Help.
    const struct {
        std::u16string text;
        UINT id;
        UINT flags;
        UINT depth;
    } items[] = {
        {u"&File", 0, MF_POPUP, 0},
        {u"&New\tCtrl+N", ID_FILE_NEW, 0, 1},
        {u"", 0, MF_SEPARATOR, 1},
        {u"E&xit", ID_APP_EXIT, MF_GRAYED, 1},
        {u"&Help", 0, MF_POPUP | MF_HELP, 0},
        {u"&Topics", ID_HELP_TOPICS, MF_CHECKED, 1},
    };
    ASSERT_EQ(menu->itemCount, std::size(items));
    for (std::size_t index = 0; index < std::size(items); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(menu->items[index].text, items[index].text);
        EXPECT_EQ(menu->items[index].id, items[index].id);
        EXPECT_EQ(menu->items[index].flags, items[index].flags);
        EXPECT_EQ(menu->items[index].depth, items[index].depth);
    }
    const AcceleratorTable* table = FindAcceleratorTable(nullptr, IDR_MAIN);
    ASSERT_NE(table, nullptr);
    // With FVIRTKEY the key is a virtual key code, without it a character. So "^C" needs no
    // control flag: the character itself is 'C' - 64 = 67 - 64 = 3. The lower-case 'x' is kept as
    // written.
    const ACCEL accelerators[] = {
        {FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(ID_FILE_NEW)},
        {FVIRTKEY, 0x70, static_cast<WORD>(ID_HELP_TOPICS)},
        {0, 3, static_cast<WORD>(ID_EDIT_COPY)},  // "^C": the control character
        {FALT, 'x', static_cast<WORD>(ID_APP_EXIT)},
    };
    ASSERT_EQ(table->count, std::size(accelerators));
    for (std::size_t index = 0; index < std::size(accelerators); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(table->entries[index].fVirt, accelerators[index].fVirt);
        EXPECT_EQ(table->entries[index].key, accelerators[index].key);
        EXPECT_EQ(table->entries[index].cmd, accelerators[index].cmd);
    }
}

TEST(CompiledResourcesTest, TheResourceGuardOfAModuleComesFirst) {
    test::RegisterTestResources();
    // Static, because RegisterResources is handed only the address of the tables and nothing here
    // withdraws it, so they must outlast the test.
    static const StringTableEntry strings[] = {{IDS_GREETING, u"Hallo"}};
    // Each table is a pointer followed by its count; only the strings are present, with one entry.
    static const ResourceTables own{nullptr, 0,       strings, 1,       nullptr, 0,       nullptr,
                                    0,       nullptr, 0,       nullptr, 0,       nullptr, 0};
    // The number serves as a key to tell modules apart; no module is loaded at it.
    const auto module = reinterpret_cast<HMODULE>(std::uintptr_t{0x6000});
    RegisterResources(module, &own);
    // From here on, lookups that name no module start with this one. It has the greeting and
    // nothing else, so other strings must still be found further on.
    AfxSetResourceHandle(module);
    EXPECT_EQ(LoadResourceString(IDS_GREETING), u"Hallo");
    // Found last, among the framework's own strings.
    EXPECT_EQ(LoadResourceString(61700), u"The document could not be created.");
    // The setting outlives the test, so it is taken back; the greeting then comes from the test
    // resources again.
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(LoadResourceString(IDS_GREETING), u"Hello, \"world\"\tagain");
}

TEST(CompiledResourcesTest, ImagesLoadAsSharedHandlesThatTellTheirSize) {
    test::RegisterTestResources();
    const std::filesystem::path folder = std::filesystem::path(ONDREL_TEST_SOURCE_DIR);
    // The handles are loaded while this array is being initialized, so the resources must be
    // registered before it. The expected hot spot of an icon is its centre, 8 and 12 for 16 by 24,
    // whereas the cursor has its own at 0, 0.
    const struct {
        const char* name;
        HICON handle;
        BOOL isIcon;
        DWORD hotX;
        DWORD hotY;
        LONG width;
        LONG height;
    } icons[] = {
        {"icon", LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_TEST)), TRUE, 8, 12, 16, 24},
        // The framework's own hand cursor, found after every module's resources.
        {"cursor", LoadCursorW(nullptr, MAKEINTRESOURCEW(AFX_IDC_HAND)), FALSE, 0, 0, 32, 32},
        // The system icons, among the framework's own resources too.
        {"error", LoadIconW(nullptr, IDI_ERROR), TRUE, 16, 16, 32, 32},
        {"warning", LoadIconW(nullptr, IDI_WARNING), TRUE, 16, 16, 32, 32},
        {"information", LoadIconW(nullptr, IDI_INFORMATION), TRUE, 16, 16, 32, 32},
        {"question", LoadIconW(nullptr, IDI_QUESTION), TRUE, 16, 16, 32, 32},
        {"application", LoadIconW(nullptr, IDI_APPLICATION), TRUE, 16, 16, 32, 32},
    };
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        ASSERT_NE(icon.handle, nullptr);
        ICONINFO info{};
        // Asserted, because the checks below use the bitmap handle that this call fills in.
        ASSERT_TRUE(GetIconInfo(icon.handle, &info));
        EXPECT_EQ(info.fIcon, icon.isIcon);
        EXPECT_EQ(info.xHotspot, icon.hotX);
        EXPECT_EQ(info.yHotspot, icon.hotY);
        BITMAP described{};
        ASSERT_EQ(GetObjectW(info.hbmColor, sizeof(described), &described),
                  static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(described.bmWidth, icon.width);
        EXPECT_EQ(described.bmHeight, icon.height);
        // The colour bitmap is another view of the same image: both handles lead to one template.
        EXPECT_EQ(ImageOfHandle(info.hbmColor), ImageOfHandle(icon.handle));
    }
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_TEST)), icons[0].handle);  // shared

    const HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_TEST));
    BITMAP described{};
    // Without a buffer the call tells the size needed. With one that is a single byte too short,
    // as in the next line, it gives 0 and no partial description.
    EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectW(bitmap, sizeof(BITMAP) - 1, &described), 0);
    ASSERT_EQ(GetObjectW(bitmap, sizeof(BITMAP), &described), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(described.bmWidth, 7);
    EXPECT_EQ(described.bmHeight, 5);
    // Seven pixels of 32 bits take 7 * 4 = 28 bytes a row.
    EXPECT_EQ(described.bmWidthBytes, 28);
    EXPECT_EQ(described.bmBitsPixel, 32);
    // The PNG file is kept byte for byte, for the drawing back end to decode.
    std::ostringstream file;
    file << std::ifstream(folder / "test_bitmap.png", std::ios::binary).rdbuf();
    const ImageTemplate* image = ImageOfHandle(bitmap);
    ASSERT_NE(image, nullptr);
    // Built with an explicit length, since PNG data contains zero bytes that would otherwise end
    // the string early.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->png), image->size), file.str());

    // Each kind is a table of its own; names and unknown handles find nothing.
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(IDI_TEST)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDI_TEST)), nullptr);
    EXPECT_EQ(LoadIconW(nullptr, u"IDI_TEST"), nullptr);
    EXPECT_EQ(
        LoadIconW(reinterpret_cast<HMODULE>(std::uintptr_t{0x7777}), MAKEINTRESOURCEW(IDI_TEST)),
        nullptr);
    ICONINFO info{};
    // The handle is a valid one but belongs to a bitmap, so being known is not enough: the kind
    // must fit as well. GetObjectW below refuses an icon in the same way.
    EXPECT_FALSE(GetIconInfo(reinterpret_cast<HICON>(bitmap), &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetObjectW(icons[0].handle, sizeof(BITMAP), &described), 0);
    EXPECT_EQ(ImageOfHandle(nullptr), nullptr);

    // A system cursor's id without a resource of that number gives the system cursor, which
    // is no image; a module of its own does not.
    EXPECT_EQ(LoadCursorW(nullptr, IDC_IBEAM), LoadSystemCursor(IDC_IBEAM));
    // Shows that the equality just checked was not between two null handles.
    EXPECT_NE(LoadCursorW(nullptr, IDC_IBEAM), nullptr);
    EXPECT_FALSE(GetIconInfo(LoadCursorW(nullptr, IDC_IBEAM), &info));
    EXPECT_EQ(LoadCursorW(reinterpret_cast<HMODULE>(std::uintptr_t{0x7777}), IDC_IBEAM), nullptr);
}

// What a run of the compiler left: its exit status, its error output, the dependency file
// and the tables (when it wrote them).
struct Compilation {
    // Stays -1 in the result when the compiler did not exit by itself, for instance when a signal
    // ended it; no exit status can be mistaken for that.
    int status = -1;
    std::string errors;
    std::string dependencies;
    std::string tables;
};

// Runs the compiler on a script, in a folder of its own with the other files given.
Compilation CompileScript(const std::string& source,
                          const std::vector<std::pair<std::string, std::string>>& files = {}) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rescomp.XXXXXX");
    // mkdtemp writes the final name over the X characters, so it needs a writable string, and the
    // folder's path can be taken from it only afterwards.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    // The stream is a temporary that closes at the end of the statement, so the script is
    // completely on disk before the compiler starts. Binary mode keeps its bytes as given.
    std::ofstream(folder / "in.rc", std::ios::binary) << source;
    for (const auto& [name, content] : files) {
        // A file's name may contain a folder, as in "sub dir/a.png", which must exist before the
        // file can be opened.
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    // The order is the compiler's command line: the script, the source and header to write, the
    // name of the tables and the dependency file, after the tool's own path.
    std::vector<std::string> arguments = {ONDREL_RESCOMP_TOOL, folder / "in.rc", folder / "out.cpp",
                                          folder / "out.h",    "kTables",        folder / "out.d"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // Points into the strings of `arguments`, which must therefore stay unchanged until the
        // process has been spawned.
        argv.push_back(argument.data());
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const std::string errorPath = folder / "errors.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's descriptor 2, its error output, to a file that is read after it has ended;
    // its standard output stays that of the test.
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The files are read only after this wait, when the compiler has finished writing them.
    waitpid(child, &status, 0);
    // A file that does not exist reads as an empty string, which is how the tests see that the
    // compiler wrote no tables.
    auto read = [&](const char* name) {
        std::ostringstream text;
        text << std::ifstream(folder / name, std::ios::binary).rdbuf();
        return text.str();
    };
    Compilation result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = read("errors.txt");
    result.dependencies = read("out.d");
    result.tables = read("out.cpp");
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test. It comes after the reads, which need the files.
    std::filesystem::remove_all(folder, ignored);
    return result;
}

// The start of a PNG file: the signature and the image header (nothing is decoded further).
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is given because the literal contains zero bytes. The 16 bytes are the 8 of the
    // signature, the chunk length 13 in 4 bytes and the 4 letters IHDR.
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (std::uint32_t value : {width, height}) {
        // PNG stores numbers with the highest byte first: 300 is 0x012C and becomes 0, 0, 1, 44.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    // Five bytes complete the 13 of the header after width and height, and four zeros take the
    // place of the checksum. The whole string is 16 + 8 + 9 = 33 bytes long.
    return bytes + std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // depth, colour..., CRC
}

TEST(ResourceCompilerTest, FaultyScriptsFailWithTheLine) {
    // Lines count from 1, so a string left open in the third line is reported as ":3:". The UTF-8
    // case has the byte 0xC3, which demands a continuation byte, followed by a parenthesis, which
    // is none. Cutting PngHeader to 20 bytes leaves a correct signature but ends after the width,
    // and a width of 0 makes a complete header with a bad size.
    const struct {
        std::string source;
        std::string error;
        // Has a default, so that rows whose script needs no other file can leave it out.
        std::vector<std::pair<std::string, std::string>> files = {};  // beside the script
    } cases[] = {
        {"1 DIALOG 0,0,10,10\nBEGIN\n  LTEXT \"a\", UNKNOWN_ID, 0,0,1,1\nEND\n",
         ":3: error: unknown symbol 'UNKNOWN_ID'"},
        {"STRINGTABLE\nBEGIN\n 5 \"a\"\n 5 \"b\"\nEND\n", ":4: error: string 5 is defined twice"},
        {"#define A 1\n#define A 2\n", ":2: error: 'A' is defined twice"},
        {"STRINGTABLE\nBEGIN\n 5 \"open\nEND\n", ":3: error: unterminated text"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  SLIDER \"a\", 1, 0,0,1,1\nEND\n",
         ":3: error: unknown control statement 'SLIDER'"},
        {"1 ACCELERATORS\nBEGIN\n \"ab\", 5\nEND\n", ":3: error: bad accelerator key"},
        {"1 MENU\nBEGIN\n MENUITEM \"a\", 1, BOLD\nEND\n", ":3: error: unknown menu option 'BOLD'"},
        {"1 RCDATA \"x.bin\"\n", ":1: error: expected DIALOG"},
        {"STRINGTABLE\nBEGIN\n 5 \"\xC3(\"\nEND\n", ":3: error: invalid UTF-8"},
        {"// images\n\n1 BITMAP \"x.png\"\n", ":3: error: cannot open 'x.png'"},
        {"1 ICON 5\n", ":1: error: expected the file name of ICON 1"},
        {"1 ICON \"x.png\"\n",
         ":1: error: 'x.png' is not a PNG file (no PNG signature)",
         {{"x.png", "GIF89a\x01\0\x01\0"}}},
        {"1 CURSOR \"x.png\"\n",
         ":1: error: 'x.png' is not a PNG file (no image header)",
         {{"x.png", PngHeader(4, 4).substr(0, 20)}}},
        {"1 CURSOR \"x.png\"\n",
         ":1: error: 'x.png' is not a PNG file (bad image size)",
         {{"x.png", PngHeader(0, 4)}}},
        {"1 ICON \"a.png\"\n1 ICON \"a.png\"\n",
         ":2: error: ICON 1 is defined twice",
         {{"a.png", PngHeader(1, 1)}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.source);
        const Compilation result = CompileScript(testCase.source, testCase.files);
        EXPECT_EQ(result.status, 1);
        // Searched for as a part of the output, because the path in front of it contains the
        // random name of the folder.
        EXPECT_NE(result.errors.find(testCase.error), std::string::npos) << result.errors;
        EXPECT_EQ(result.tables, "");  // nothing written
    }
}

TEST(ResourceCompilerTest, ImagesAreFoundBesideTheScriptAndNamedAsDependencies) {
    const std::string png = PngHeader(300, 2);
    const Compilation result =
        CompileScript("7 ICON \"sub dir/a.png\"\n", {{"sub dir/a.png", png}});
    ASSERT_EQ(result.status, 0) << result.errors;
    // The row holds the id, the name of the byte array, the size in bytes, the width and the
    // height: here 33, 300 and 2. The size is that of the file, so the bytes after the header are
    // counted too.
    EXPECT_NE(result.tables.find("{7u, kIconBytes7u, " + std::to_string(png.size()) + ", 300, 2}"),
              std::string::npos)
        << result.tables;
    // The bytes are written as decimal numbers: 0x89 is 137, and P, N and G are 80, 78 and 71.
    EXPECT_NE(result.tables.find("137, 80, 78, 71,"), std::string::npos);  // the signature
    // The space in the folder's name carries a backslash, because an unescaped space separates two
    // names in a dependency file.
    EXPECT_TRUE(result.dependencies.ends_with("/sub\\ dir/a.png\n")) << result.dependencies;
}

// A build tool reads a dependency file that names no file as a missing one and compiles the
// script again at every build: the script itself is always named.
TEST(ResourceCompilerTest, TheScriptIsADependencyEvenWithoutImages) {
    const Compilation result = CompileScript("STRINGTABLE\nBEGIN\n    1 \"one\"\nEND\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    // The rule has the form "target: dependencies"; the part before the first colon and space must
    // name the generated source.
    const std::size_t colon = result.dependencies.find(": ");
    ASSERT_NE(colon, std::string::npos) << result.dependencies;
    EXPECT_TRUE(result.dependencies.substr(0, colon).ends_with("/out.cpp")) << result.dependencies;
    // With no image in the script its own path comes last, directly before the line's end.
    EXPECT_TRUE(result.dependencies.ends_with("/in.rc\n")) << result.dependencies;
}

}  // namespace
}  // namespace platform
