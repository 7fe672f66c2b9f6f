// Menu and toolbar definition files: a table of files with the definitions, rows, messages
// and line numbers each gives; files that cannot be read; the encodings; and the command
// name table with a window's custom commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/text_file.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/tests/temp_folder.h"
#include "profile/policies.h"
#include "terminal/frame/bars/custom_menu_toolbar.h"
#include "terminal/frame/bars/menu_resource_data.h"
#include "terminal/frame/bars/menu_toolbar_rep.h"

namespace {

std::string NarrowText(std::u16string_view text) {
    std::string narrow;
    for (char16_t c : text) {
        if (c == u'\t') {
            // 0x7F is left out of the printable range, so the delete character is escaped like the
            // other control characters.
            narrow += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            narrow += static_cast<char>(c);
        } else {
            // An escape takes six characters and a terminating zero, which fits in eight. The loop
            // works on code units, so a character outside the basic plane comes out as two
            // surrogate escapes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            narrow += escaped;
        }
    }
    return narrow;
}

// Lets the string class used by the menu types go through the same escaping as a plain view, so
// there is one spelling of special characters in the dumps.
std::string NarrowText(const YUnicodeString& text) {
    return NarrowText(ToU16View(text));
}

// A message's text without its line end.
std::string MessageText(const YReportMessageParams& report) {
    // The text is escaped first, so the line end is searched for in its escaped spelling and not
    // as raw carriage return and line feed.
    std::string text = NarrowText(YUnicodeString(report.GetText()));
    while (text.size() >= 6 && text.ends_with("\\u000D\\u000A")) {
        // The escaped carriage return and line feed take six characters each, so one line end is
        // 12 characters. The loop goes on until no pair is left at the end.
        text.resize(text.size() - 12);
    }
    return text;
}

// Appends one line for an item and, for a popup, recurses into its children one level deeper.
// Optional parts are written just when they are set, so an expected text without " prompt=" also
// checks that no prompt was given.
void DumpItem(const YMenuToolbarItem& item, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    // The separator is recognised by its id before the type is looked at, and its label and
    // command are left out of the dump.
    if (item.GetId() == YMenuToolbarItem::kSeparatorId) {
        out += "separator\n";
        return;
    }
    // Popups and top-level definitions share the type YMenuToolbar, so the cast tells a nested
    // container from a plain item. A container without children still gets its own line.
    if (const auto* popup = dynamic_cast<const YMenuToolbar*>(&item)) {
        out +=
            "popup '" + NarrowText(item.GetLabel()) + "' id=" + std::to_string(item.GetId()) + "\n";
        for (const auto& child : popup->GetChildren()) {
            DumpItem(*child, depth + 1, out);
        }
        return;
    }
    out += "item '" + NarrowText(item.GetLabel()) + "' " + NarrowText(item.GetCommandName()) +
           " id=" + std::to_string(item.GetId());
    // The base command is shown just when it differs from the id, which keeps the usual line short
    // and makes an unexpected replacement of the id visible.
    if (item.GetBaseCommand() != item.GetId()) {
        out += " base=" + std::to_string(item.GetBaseCommand());
    }
    // For an action the argument is printed even when it is empty, while another command shows its
    // argument just when there is one. The words "action" and "arg" therefore also check what
    // IsAction answers.
    if (item.IsAction()) {
        out += " action='" + NarrowText(item.GetArgument()) + "'";
    } else if (!item.GetArgument().IsEmpty()) {
        out += " arg='" + NarrowText(item.GetArgument()) + "'";
    }
    // One of the two texts is enough to print both, so a prompt with an empty tooltip still shows
    // as tip=''.
    if (!item.GetPrompt().IsEmpty() || !item.GetTooltip().IsEmpty()) {
        out += " prompt='" + NarrowText(item.GetPrompt()) + "' tip='" +
               NarrowText(item.GetTooltip()) + "'";
    }
    // A zero key means that the item has no accelerator. Otherwise the flags, key and command
    // follow in that order: 11/120/57634 is virtual key 1 plus no-invert 2 plus control 8, then
    // the code of 'x', then the id of MENU_COPY.
    if (item.GetAccelerator().key != 0) {
        const platform::ACCEL& accel = item.GetAccelerator();
        out += " accel=" + std::to_string(accel.fVirt) + "/" + std::to_string(accel.key) + "/" +
               std::to_string(accel.cmd);
    }
    // Image 0 is a valid index, so a negative value and not zero stands for an item without an
    // image.
    if (item.GetImageIndex() >= 0) {
        out += " image=" + std::to_string(item.GetImageIndex());
    }
    // A bitmap is shown by its size, since a handle value would differ between runs. The 2 x 1
    // test icon appears as bitmap=2x1.
    if (item.GetBitmap()) {
        platform::SIZE size{};
        platform::GetBitmapSize(item.GetBitmap()->Get(), &size);
        out += " bitmap=" + std::to_string(size.cx) + "x" + std::to_string(size.cy);
    }
    out += "\n";
}

// The store as text: the result, each definition with its items, the rows, the font, then
// the messages in order; `folder` is shown as "DIR/".
std::string Dump(const YMenuToolbarRep& rep, const std::string& folder) {
    // In the dumps 0 is a clean load, 1 a fatal error and 2 a load that finished with warnings.
    // The numbers are written out so that a change of the constants shows up here.
    std::string out = "result " + std::to_string(rep.GetResult()) + "\n";
    // The top-level name comes from the key of the collection, and the children start at depth 1,
    // which indents them by two spaces below their "def" line.
    for (const auto& [name, definition] : rep.GetDefinitions()) {
        out += "def '" + NarrowText(name) + "'\n";
        for (const auto& child : definition->GetChildren()) {
            DumpItem(*child, 1, out);
        }
    }
    // Rows come out in name order and not in file order: a table listing copy, paste and none is
    // dumped as copy, none, paste. The modifiers are shown as typed, before any interpretation.
    for (const auto& [name, row] : rep.GetAccelerators()) {
        out += "accel '" + NarrowText(name) + "' key=" + std::to_string(row.key) + " mods='" +
               NarrowText(row.modifiers) + "'\n";
    }
    for (const auto& [key, text] : rep.GetStrings()) {
        out += "string '" + NarrowText(key) + "'='" + NarrowText(text) + "'\n";
    }
    if (!rep.GetFont().IsEmpty()) {
        out += "font '" + NarrowText(rep.GetFont()) + "'\n";
    }
    for (const YReportMessageParams& warning : rep.GetWarnings()) {
        out += "warning " + MessageText(warning) + "\n";
    }
    // The fatal error is tested before it is dereferenced, because a load can fail without leaving
    // a message, as it does with a null command table.
    if (rep.GetFatalError()) {
        out += "fatal " + MessageText(*rep.GetFatalError()) + "\n";
    }
    // Hides the changing temporary path. The folder must not be empty and must not occur inside
    // "DIR/", or the search would keep finding a match and never end. It is compared with text
    // that is already escaped, so a path with characters outside printable ASCII would not be
    // found.
    for (std::size_t at = out.find(folder); at != std::string::npos; at = out.find(folder)) {
        out.replace(at, folder.size(), "DIR/");
    }
    return out;
}

// A 2 x 1 bitmap file of 24 bits per pixel.
const char kTinyBitmap[] =
    "BM\x3e\0\0\0\0\0\0\0\x36\0\0\0"
    "\x28\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x08\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
    "\xff\0\0\0\xff\0\0\0";

// Gives each test a temporary folder with a script, a loadable icon and a broken icon, together
// with a command table that holds the built-in rows. Most tests go through Load, which compares a
// whole file with a whole dump; the others call Load of the store themselves with PathOf.
class MenuDefinitionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops before any file is written when there is no temporary folder, since folder_ would
        // then be "/" and the files would go to the root.
        ASSERT_FALSE(temp_.Path().empty());
        folder_ = temp_.Path() + "/";
        Write("script.vbs", "' a script\n");
        // The length is given because the bitmap holds zero bytes, which would cut off a string
        // built from the pointer alone. The minus one leaves out the literal's terminating zero.
        Write("icon.bmp", std::string(kTinyBitmap, sizeof kTinyBitmap - 1));
        Write("broken.bmp", "BM not really");
        table_.AddBuiltinRows();
    }
    // The root set by the table test is shared beyond the fixture, so it is taken back after each
    // test and does not point into a folder of a finished one.
    void TearDown() override { SetRelativePathRoot(nullptr); }

    // Binary mode keeps line ends and byte order marks exactly as given. The stream is a
    // temporary, so it is flushed and closed at the end of the statement and the file can be read
    // right afterwards.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ + name, std::ios::binary) << bytes;
    }
    YUnicodeString PathOf(const std::string& name) const {
        const std::string path = folder_ + name;
        return YUnicodeString(path.c_str());
    }
    // Writes the file (each "%DIR%" standing for the folder) and loads it.
    std::string Load(std::string text) {
        // The replacement already ends in '/', so "%DIR%icon.bmp" becomes a full path without
        // another separator.
        for (std::size_t at = text.find("%DIR%"); at != std::string::npos;
             at = text.find("%DIR%")) {
            text.replace(at, 5, folder_);
        }
        Write("defs.mnu", text);
        // A new store for each load keeps definitions, messages and the result of an earlier file
        // out of the dump, while the command table is shared.
        YMenuToolbarTextRep rep;
        rep.Load(PathOf("defs.mnu"), &table_);
        return Dump(rep, folder_);
    }

    TempFolder temp_{"menu_definitions"};
    std::string folder_;  // the temporary folder, with a trailing '/'
    YMenuResourceData table_;
};

// The cases separate three outcomes. A bad item is dropped with a warning and reading goes on; a
// broken structure is fatal and stops the load; the rest is clean. A definition is stored when its
// END is reached, so a fatal error inside menu 'b' leaves 'a' in the dump but not 'b'. Table rows
// are stored one by one, so the first of two duplicate strings remains.
TEST_F(MenuDefinitionFixture, DefinitionFilesGiveTheirDefinitionsAndMessages) {
    const struct {
        // Names the rule that the case checks, and is printed with a failure because all cases
        // share one loop.
        const char* name;
        const char* file;
        // The complete dump, so an extra message fails as well as a missing one. With the
        // accelerator row "copy", "x", "vIrTkEy|ctrl" the label gains a tab and Ctrl+x: modifier
        // words match in any case, and an unknown one such as bogus is passed over. A string is
        // split at a typed backslash-n into prompt and tip; without one, both get the whole text.
        const char* expected;
    } cases[] = {
        {"onlyCommentsAndBlanksAreEmpty", "// nothing\n\n   \n  // still nothing\n",
         "result 1\nfatal \"DIR/defs.mnu\" file is empty or does not contain any valid menu or "
         "toolbar definitions.\n"},
        {"aFontAloneIsEnough", "FONT \"Tahoma\"\n", "result 0\nfont 'Tahoma'\n"},
        {"aMenuWithItemsSeparatorsAndPopups",
         "MENU \"[main]\"\n"
         "  POPUPMENU \"&File\"\n"
         "    MENUITEM \"&Connect...\", \"MENU_CONNECT\"\n"
         "    SEPARATOR\n"
         "    MENUITEM \"E&xit\", \"MENU_EXIT\"\n"
         "  END\n"
         "  MENUITEM \"Say, hello\", \"SEND\", \"hello\\r\"\n"
         "END\n",
         "result 0\n"
         "def '[main]'\n"
         "  popup '&File' id=16\n"
         "    item '&Connect...' MENU_CONNECT id=32816\n"
         "    separator\n"
         "    item 'E&xit' MENU_EXIT id=57665\n"
         "  item 'Say, hello' SEND id=33037 action='hello\\r'\n"},
        {"lowerCaseKeywordsAndATabAfterMenuAreTableEntries",
         "menu \"[main]\"\nMENU\t\"[tab]\"\nFONT \"x\"\n",
         "result 2\nfont 'x'\n"
         "warning Line 1: Syntax error occurred in file DIR/defs.mnu.\n"
         "warning Line 2: Syntax error occurred in file DIR/defs.mnu.\n"},
        {"anUnquotedDefinitionNameIsFatal", "// first\n\nMENU [main]\nEND\n",
         "result 1\nfatal Line 3: Syntax error occurred in file DIR/defs.mnu.\n"},
        {"anUnquotedItemArgumentDropsTheItem",
         "MENU \"m\"\nMENUITEM \"&Copy\", MENU_COPY\nMENUITEM \"&Paste\", \"MENU_PASTE\"\nEND\n",
         "result 2\ndef 'm'\n  item '&Paste' MENU_PASTE id=57637\n"
         "warning Line 2: Syntax error occurred in file DIR/defs.mnu.\n"},
        {"aPopupInsideAToolbarIsAWarningAndItsEndClosesTheToolbar",
         "TOOLBAR \"[toolbar]\"\n"
         "POPUPMENU \"p\"\n"
         "MENUITEM \"a\", \"MENU_COPY\"\n"
         "TOOLBARITEM \"MENU_COPY\", \"MENU_COPY\"\n"
         "END\n"
         "TOOLBARITEM \"MENU_PASTE\", \"MENU_PASTE\"\n"
         "END\n",
         "result 2\ndef '[toolbar]'\n  item '' MENU_COPY id=57634 image=5\n"
         "warning Line 2: Syntax error - malformed item.\n"
         "warning Line 3: Syntax error - malformed item.\n"
         "warning Line 6: Syntax error - malformed item.\n"
         "warning Line 7: Syntax error - malformed item.\n"},
        {"anyLineBeginningWithEndEndsABlock",
         "MENU \"m\"\nMENUITEM \"a\", \"MENU_COPY\"\nENDX of the menu\n",
         "result 0\ndef 'm'\n  item 'a' MENU_COPY id=57634\n"},
        {"actionsWithoutTheirArgumentAreDropped",
         "MENU \"m\"\n"
         "MENUITEM \"s\", \"SEND\"\n"
         "MENUITEM \"r\", \"RUN\"\n"
         "MENUITEM \"o\", \"OPEN_SESSION\"\n"
         "MENUITEM \"t\", \"OPEN_SESSION_TAB\"\n"
         "MENUITEM \"kept\", \"OPEN_SESSION_TAB\", \"Folder\\Host\"\n"
         "END\n",
         "result 2\ndef 'm'\n  item 'kept' OPEN_SESSION_TAB id=33035 action='Folder\\Host'\n"
         "warning Line 2: Expected send string argument not found.\n"
         "warning Line 3: Expected script file argument not found.\n"
         "warning Line 4: Expected open session argument not found.\n"
         "warning Line 5: Expected open session in tab argument not found.\n"},
        {"anEmptyFourthArgumentIsLookedUpOnlyOnAToolbar",
         "MENU \"m\"\nMENUITEM \"a\", \"MENU_COPY\", \"\", \"\", \"\"\nEND\n"
         "TOOLBAR \"t\"\nTOOLBARITEM \"MENU_COPY\", \"MENU_COPY\", \"\", \"\"\n"
         "TOOLBARITEM \"MENU_COPY\", \"MENU_COPY\", \"\", \"tip\", \"\"\nEND\n"
         "STRINGTABLE\n\"tip\", \"Copies\\nCopy\"\nEND\n",
         "result 2\ndef 'm'\n  item 'a' MENU_COPY id=57634\ndef 't'\n"
         "string 'tip'='Copies\\nCopy'\n"
         "warning Line 5: String table entry  not found.\n"
         "warning Line 6: String table entry tip not found.\n"},
        {"accelerators,StringsAndTheirLabels",
         "ACCELERATOR\n"
         "\"copy\", \"x\", \"vIrTkEy|ctrl\"\n"
         "\"paste\", \"V\", \" Shift | alt |bogus\"\n"
         "\"none\", \"\"\n"
         "END\n"
         "STRINGTABLE\n"
         "\"copy\", \"Copies the selection\\nCopy\"\n"
         "\"whole\", \"One text\"\n"
         "END\n"
         "MENU \"m\"\n"
         "MENUITEM \"&Copy\", \"MENU_COPY\", \"\", \"copy\", \"copy\"\n"
         "MENUITEM \"&Paste\", \"MENU_PASTE\", \"\", \"whole\", \"paste\"\n"
         "MENUITEM \"x\", \"MENU_FIND\", \"\", \"\", \"missing\"\n"
         "END\n"
         "TOOLBAR \"t\"\n"
         "TOOLBARITEM \"MENU_COPY\", \"MENU_COPY\", \"\", \"copy\", \"copy\"\n"
         "END\n",
         "result 2\ndef 'm'\n"
         "  item '&Copy\\tCtrl+x' MENU_COPY id=57634 prompt='Copies the selection' tip='Copy' "
         "accel=11/120/57634\n"
         "  item '&Paste\\tShift+Alt+V' MENU_PASTE id=57637 prompt='One text' tip='One text' "
         "accel=22/86/57637\n"
         "def 't'\n"
         "  item '' MENU_COPY id=57634 prompt='Copies the selection' tip='Copy' "
         "accel=11/120/57634 image=5\n"
         "accel 'copy' key=120 mods='vIrTkEy|ctrl'\n"
         "accel 'none' key=0 mods=''\n"
         "accel 'paste' key=86 mods=' Shift | alt |bogus'\n"
         "string 'copy'='Copies the selection\\nCopy'\n"
         "string 'whole'='One text'\n"
         "warning Line 13: Accelerator missing not found.\n"},
        {"aNestedPopupNamedLikeADefinitionIsFatal",
         "MENU \"a\"\nEND\nMENU \"b\"\nPOPUPMENU \"x\"\nEND\nPOPUPMENU \"x\"\nEND\n"
         "POPUPMENU \"a\"\nEND\nEND\n",
         "result 1\ndef 'a'\nfatal Line 8: Menu a is already defined.\n"},
        {"twoNestedPopupsMayShareAName",
         "MENU \"b\"\nPOPUPMENU \"x\"\nEND\nPOPUPMENU \"x\"\nEND\nEND\n",
         "result 0\ndef 'b'\n  popup 'x' id=16\n  popup 'x' id=16\n"},
        {"aDuplicateDefinitionIsFatal", "MENU \"a\"\nEND\nTOOLBAR \"a\"\nEND\n",
         "result 1\ndef 'a'\nfatal Line 3: Menu a is already defined.\n"},
        {"duplicateRowsAreFatal", "ACCELERATOR\n\"a\", \"x\"\n\n\"a\", \"y\"\nEND\n",
         "result 1\naccel 'a' key=120 mods=''\nfatal Line 4: Duplicate accelerator table entry.\n"},
        {"duplicateStringsAreFatal", "STRINGTABLE\n\"a\", \"x\"\n\"a\", \"y\"\nEND\n",
         "result 1\nstring 'a'='x'\nfatal Line 3: Duplicate string table entry.\n"},
        {"aBlockOpenAtTheEndOfTheFileIsFatal", "MENU \"m\"\nMENUITEM \"a\", \"MENU_COPY\"\n\n",
         "result 1\nfatal A definition block did not have a matching END.  Caught at line: 3.\n"},
        {"aDefinitionInsideABlockIsFatal", "MENU \"m\"\nMENU \"n\"\nEND\nEND\n",
         "result 1\nfatal A definition block did not have a matching END.  Caught at line: 2.\n"},
        {"aKeywordInsideATableIsFatal", "STRINGTABLE\nSEPARATOR\nEND\n",
         "result 1\nfatal A definition block did not have a matching END.  Caught at line: 2.\n"},
        {"tableRowsWithOneArgumentAreMalformed", "STRINGTABLE\n\"a\"\n\"b\", \"B\"\nEND\n",
         "result 2\nstring 'b'='B'\nwarning Line 2: Syntax error - malformed item.\n"},
        {"unknownAndEmptyCommandsAreDropped",
         "MENU \"m\"\nMENUITEM \"a\", \"menu_copy\"\nMENUITEM \"b\", \"\"\nMENUITEM \"c\"\nEND\n",
         "result 2\ndef 'm'\n"
         "warning Line 2: menu_copy is an unknown command string.\n"
         "warning Line 3:  is an unknown command string.\n"
         "warning Line 4: Syntax error - malformed item.\n"},
        {"statementsOutsideABlockAreWarnings",
         "END\nSEPARATOR\nMENUITEM \"a\", \"MENU_COPY\"\n\"entry\", \"x\"\nMENU \"m\"\nEND\n",
         "result 2\ndef 'm'\n"
         "warning Line 1: Syntax error - malformed item.\n"
         "warning Line 2: Syntax error - malformed item.\n"
         "warning Line 3: Syntax error - malformed item.\n"
         "warning Line 4: Syntax error - malformed item.\n"},
        {"fontsWithoutNameOrTwice", "FONT\nFONT \"\"\nFONT \"a\"\nFONT \"b\"\n",
         "result 2\nfont 'b'\n"
         "warning Line 1: Syntax error - malformed item.\n"
         "warning Line 2: Syntax error - malformed item.\n"
         "warning Line 4: Font redefined on this line.\n"},
        {"anInvalidFontIsFatal", "FONT Tahoma\n",
         "result 1\nfatal Line 1: Syntax error occurred in file DIR/defs.mnu.\n"},
        {"aPopupWithoutANameIsFatal", "MENU \"m\"\nPOPUPMENU\nEND\nEND\n",
         "result 1\nfatal Line 2: Syntax error occurred in file DIR/defs.mnu.\n"},
        {"toolbarIconsAreImagesOrBitmapFiles",
         "TOOLBAR \"t\"\n"
         "TOOLBARITEM \"MENU_FIND\", \"MENU_FIND\"\n"
         "TOOLBARITEM \"icon.bmp\", \"MENU_COPY\"\n"
         "TOOLBARITEM \"%DIR%icon.bmp\", \"MENU_PASTE\"\n"
         "TOOLBARITEM \"MENU_EXIT\", \"MENU_EXIT\"\n"
         "TOOLBARITEM \"broken.bmp\", \"MENU_EXIT\"\n"
         "TOOLBARITEM \"\", \"MENU_EXIT\"\n"
         "END\n",
         "result 2\ndef 't'\n"
         "  item '' MENU_FIND id=57636 image=7\n"
         "  item '' MENU_COPY id=57634 bitmap=2x1\n"
         "  item '' MENU_PASTE id=57637 bitmap=2x1\n"
         "warning Line 5: Icon not found.  Bad specifier or could not load bitmap file.\n"
         "warning Line 6: Icon not found.  Bad specifier or could not load bitmap file.\n"
         "warning Line 7: Toolbar item label and icon file cannot both be empty.\n"},
        {"runNeedsAnExistingScript",
         "MENU \"m\"\n"
         "MENUITEM \"a\", \"RUN\", \"%DIR%script.vbs\"\n"
         "MENUITEM \"b\", \"RUN\", \"./script.vbs\"\n"
         "MENUITEM \"c\", \"RUN\", \"%DIR%missing.vbs\"\n"
         "END\n",
         "result 2\ndef 'm'\n"
         "  item 'a' RUN id=33036 action='DIR/script.vbs'\n"
         "  item 'b' RUN id=33036 action='./script.vbs'\n"
         "warning Line 4: DIR/missing.vbs script file was not found.\n"},
    };
    // Every case writes over the same defs.mnu and loads it into a new store, so the cases do not
    // depend on their order.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // "./script.vbs" is relative to the program's current folder.
        SetRelativePathRoot(PathOf("").Left(PathOf("").GetLength() - 1));
        EXPECT_EQ(Load(entry.file), entry.expected);
    }
}

// The definition itself counts as the first level. With a limit of 16 the loop writes 15 popups
// below MENU, which is the deepest file accepted.
TEST_F(MenuDefinitionFixture, PopupsNestOnlySixteenDeep) {
    std::string file = "MENU \"m\"\n";
    for (int depth = 1; depth < YMenuToolbarRep::kMaxNesting; ++depth) {
        file += "POPUPMENU \"p\"\n";
    }
    // The text is copied before the END lines are added, because the second half of the test goes
    // on from the still open form.
    std::string closed = file;
    // This loop starts at 0 where the one above starts at 1: 15 popups and the menu need 16 END
    // lines.
    for (int depth = 0; depth < YMenuToolbarRep::kMaxNesting; ++depth) {
        closed += "END\n";
    }
    EXPECT_TRUE(Load(closed).starts_with("result 0\n"));
    file += "POPUPMENU \"deeper\"\n";
    EXPECT_EQ(Load(file), "result 1\nfatal Line 17: Syntax error occurred in file DIR/defs.mnu.\n");
}

TEST_F(MenuDefinitionFixture, OverlongLinesAreSyntaxErrors) {
    const std::string label(YMenuToolbarRep::kMaxLineLength, 'x');
    EXPECT_EQ(Load("MENU \"m\"\nMENUITEM \"" + label + "\", \"MENU_COPY\"\nEND\n"),
              "result 2\ndef 'm'\nwarning Line 2: Syntax error occurred in file DIR/defs.mnu.\n");
}

TEST_F(MenuDefinitionFixture, AMissingFileOrTableFailsWithoutReading) {
    YMenuToolbarTextRep rep;
    // The return value and the stored result are both checked, here directly and in the next line
    // through the dump.
    EXPECT_EQ(rep.Load(PathOf("absent.mnu"), &table_), YMenuToolbarRep::kFatal);
    EXPECT_EQ(Dump(rep, folder_), "result 1\nfatal \"DIR/absent.mnu\" file was not found.\n");

    // The file is valid, so nothing but the null table can make the second load fail.
    Write("defs.mnu", "FONT \"a\"\n");
    YMenuToolbarTextRep withoutTable;
    EXPECT_EQ(withoutTable.Load(PathOf("defs.mnu"), nullptr), YMenuToolbarRep::kFatal);
    // Without a table the load is fatal but leaves no message and no font, so a caller cannot
    // count on a text being there for every fatal result.
    EXPECT_EQ(Dump(withoutTable, folder_), "result 1\n");
}

TEST_F(MenuDefinitionFixture, FilesThatWouldNeverEndAreRefusedBeforeTheyAreRead) {
    // A line without an end after a first statement: the file is refused, not grown into.
    Write("endless.mnu", "FONT \"a\"\n" + std::string(YTextFile::kMaxLineBytes + 1, 'x'));
    const struct {
        YUnicodeString path;
        const char* dump;
    } cases[] = {
        {YUnicodeString(u"/dev/zero"),
         "result 1\nfatal /dev/zero is not a regular file: a device, a pipe or a folder cannot "
         "be read as a text file.\n"},
        {PathOf("endless.mnu"),
         "result 1\nfont 'a'\nfatal Line 2 of DIR/endless.mnu is longer than 1048576 bytes, the "
         "most a line may hold.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowText(c.path));
        YMenuToolbarTextRep rep;
        EXPECT_EQ(rep.Load(c.path, &table_), YMenuToolbarRep::kFatal);
        // The device path does not contain the temporary folder, so Dump leaves it as it is.
        EXPECT_EQ(Dump(rep, folder_), c.dump);
    }
}

TEST_F(MenuDefinitionFixture, FilesAreAnsiUnlessTheyCarryAByteOrderMark) {
    // Without a mark the single byte 0xE9 is read as U+00E9. The three loads also cover three ends
    // of a line: carriage return with line feed, a lone carriage return, and the end of the file.
    EXPECT_EQ(Load("FONT \"Caf\xe9\"\r\n"), "result 0\nfont 'Caf\\u00E9'\n");
    // The literal is split after the mark because F is a hexadecimal digit and would otherwise be
    // read as part of the escape before it.
    EXPECT_EQ(Load("\xef\xbb\xbf"
                   "FONT \"\xe2\x82\xac\"\r"),
              "result 0\nfont '\\u20AC'\n");
    // The text holds zero bytes, so its length is given: two bytes of mark and eight UTF-16 units
    // of two bytes make 18.
    EXPECT_EQ(Load(std::string("\xff\xfe"
                               "F\0O\0N\0T\0 \0\"\0a\0\"\0",
                               18)),
              "result 0\nfont 'a'\n");
}

TEST(MenuResourceDataTest, NamesAndIdsAndImages) {
    YMenuResourceData table;
    // The empty name answers 16 even before any row is added. It is the id that nameless popups
    // show in the dumps above.
    EXPECT_EQ(table.IdOf(u""), 16u);
    // Zero means an unknown name, so a built-in name is unknown until AddBuiltinRows has run.
    EXPECT_EQ(table.IdOf(u"MENU_CONNECT"), 0u);
    table.AddBuiltinRows();
    table.AddBuiltinRows();  // once only
    EXPECT_EQ(table.IdOf(u"MENU_TOGGLE_SESSION_TABS"), 32945u);
    // Names are compared with their case, which is why a definition file with "menu_copy" gets an
    // unknown command warning.
    EXPECT_EQ(table.IdOf(u"menu_toggle_session_tabs"), 0u);
    EXPECT_EQ(table.IdOf(u"MENU_TAB_10"), 59009u);
    EXPECT_EQ(table.IdOf(u"MENU_TAB_NEW_SFTP"), 32950u);
    EXPECT_EQ(table.IdOf(u"SEND"), 33037u);
    EXPECT_EQ(table.NameOf(61536), u"SYS_MENU_CLOSE");
    EXPECT_EQ(table.NameOf(1), u"");
    EXPECT_EQ(table.ImageOf(u"MENU_HELP_FINDER"), 13);
    // A known command without an image and an unknown name both give -1, so ImageOf cannot be used
    // to find out whether a command exists.
    EXPECT_EQ(table.ImageOf(u"MENU_EXIT"), -1);
    EXPECT_EQ(table.ImageOf(u"NOT_A_COMMAND"), -1);
    // The second row reuses the id of MENU_CONNECT on purpose, to show which name wins when an id
    // occurs twice.
    const YMenuResourceData::CmdData extra[] = {{40000, u"EXTRA", 3}, {32816, u"SECOND", -1}};
    table.AddRows(extra, 2);
    EXPECT_EQ(table.IdOf(u"EXTRA"), 40000u);
    EXPECT_EQ(table.NameOf(32816), u"MENU_CONNECT");  // the first row wins
}

TEST(CustomMenuToolbarTest, IdsRunOutAtTwelveThousandAndAResetStartsAgain) {
    YCustomMenuToolbar registry;
    // Ids are handed out upwards without gaps, 2000 in all. ASSERT ends the test at the first
    // wrong one instead of repeating the failure for the rest of the range.
    for (int expected = 10000; expected <= 11999; ++expected) {
        ASSERT_EQ(registry.AllocateCommandId(), expected);
    }
    // Zero reports that no id is left. The second call shows that asking again neither wraps
    // around nor goes past the range.
    EXPECT_EQ(registry.AllocateCommandId(), 0);
    EXPECT_EQ(registry.AllocateCommandId(), 0);
    // The range test includes 11999 and excludes 12000, matching the last id that was handed out.
    EXPECT_TRUE(YCustomMenuToolbar::IsCustomCommandId(11999));
    EXPECT_FALSE(YCustomMenuToolbar::IsCustomCommandId(12000));
    EXPECT_FALSE(YCustomMenuToolbar::IsCustomCommandId(9999));
    registry.Reset();
    EXPECT_EQ(registry.AllocateCommandId(), 10000);
}

TEST(CustomMenuToolbarTest, TheFirstAcceleratorOfACommandStaysAndItemsAreCopies) {
    YCustomMenuToolbar registry;
    registry.AddAccelerator({platform::FVIRTKEY, 'A', 10000});
    // Command 10000 already has 'A', so AddAccelerator drops this entry.
    registry.AddAccelerator({platform::FVIRTKEY, 'B', 10000});
    registry.AddAccelerator({platform::FVIRTKEY, 'C', 10001});
    // AppendAccelerator does not look for an earlier entry of the command, so 'D' is kept beside
    // 'A' and the keys read ACD.
    registry.AppendAccelerator({platform::FVIRTKEY, 'D', 10000});
    std::string keys;
    for (const platform::ACCEL& entry : registry.GetAccelerators()) {
        keys += static_cast<char>(entry.key);
    }
    EXPECT_EQ(keys, "ACD");

    YMenuToolbarItem item;
    item.SetArgument(u"first");
    registry.SetItem(10000, item);
    item.SetArgument(u"second");
    // Setting an id again replaces its item, so the lookup below finds "second".
    registry.SetItem(10000, item);
    YMenuToolbarItem found;
    ASSERT_TRUE(registry.LookupItem(10000, found));
    EXPECT_EQ(found.GetArgument(), u"second");
    // Id 10001 has an accelerator but no item. The two are kept apart, and the lookup fails.
    EXPECT_FALSE(registry.LookupItem(10001, found));
}

TEST_F(MenuDefinitionFixture, EachWindowLoadsIntoItsOwnRegistry) {
    Write("a.mnu",
          "MENU \"m\"\nMENUITEM \"a\", \"SEND\", \"from a\"\nMENUITEM \"x\", \"NOPE\"\nEND\n");
    // The second MENU "m" repeats a name, which is fatal on its own line, before its missing END
    // could matter.
    Write("b.mnu", "MENU \"m\"\nEND\nMENU \"m\"\n");
    YCustomMenuToolbar first;
    YCustomMenuToolbar second;
    // An id and an accelerator are taken before the load, so that the checks after it can show
    // that loading clears both and starts the numbering again at 10000.
    EXPECT_EQ(first.AllocateCommandId(), 10000);
    first.AddAccelerator({platform::FVIRTKEY, 'A', 10000});
    EXPECT_EQ(first.LoadDefinitions(PathOf("a.mnu"), &table_), YMenuToolbarRep::kWarnings);
    EXPECT_TRUE(first.GetAccelerators().empty());
    EXPECT_EQ(first.AllocateCommandId(), 10000);
    // Here the raw text is compared, so the line end that MessageText removes elsewhere is part of
    // the expected value.
    EXPECT_EQ(NarrowText(first.GetWarningsText()),
              "Line 3: NOPE is an unknown command string.\\u000D\\u000A");
    // Code 0 means that there was no fatal error; warnings alone do not set one.
    EXPECT_EQ(first.GetFatalError().GetCode(), 0u);

    EXPECT_EQ(second.LoadDefinitions(PathOf("b.mnu"), &table_), YMenuToolbarRep::kFatal);
    EXPECT_EQ(second.GetFatalError().GetCode(), 0xE10A0005u);
    EXPECT_TRUE(second.GetWarningsText().IsEmpty());

    // The second window's load leaves the first window's definitions alone.
    const YMenuToolbar* menu = first.GetDefinitions().FindDefinition(u"m");
    // The pointer is null when the name is missing and the child is read by index below, so both
    // are asserted first. One child is right: the item with the unknown command NOPE was dropped.
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetChildren().size(), 1u);
    EXPECT_EQ(menu->GetChildren()[0]->GetArgument(), u"from a");
}

}  // namespace
