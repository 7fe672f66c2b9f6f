// A window's bars from a menu and toolbar definition file: the menu bar, the context menu,
// the system menu and the main toolbar built from their sections, with custom ids in build
// order, groups, the window list, accelerators and the fallbacks; the toolbar's pictures
// from image files; the messages of a file with a fatal error or warnings; and the
// customisation sheet's reset of the menu bar.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bitmap_file_writer.h"
#include "customize_test_frame.h"
#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "platform/commandbars/menus.h"
#include "platform/commandbars/system_menu.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/tests/temp_folder.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Each byte becomes one UTF-16 unit with no decoding, so this is right for ASCII text only. A temp
// folder path with other characters would come out changed.
std::u16string U16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A bar in one line: each control as "id caption", "|" before one that begins a group,
// "~" for a hidden one, popups with their controls in brackets.
std::string Outline(const CommandBar& bar) {
    // A bar nested in a popup is described by the same function, so an outline covers every depth.
    // Comparing the whole string checks ids, order, groups and visibility in one expectation.
    std::string line;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CommandBarControl& control = *bar.GetAt(i);
        line += i == 0 ? "" : " ";
        // The group mark comes before the hidden mark, so a hidden control that begins a group
        // would read "|~id". Expected strings have to keep that order.
        line += control.beginGroup ? "|" : "";
        line += control.visible ? "" : "~";
        line += std::to_string(control.id);
        // A control without a caption adds nothing but its id. That is how the toolbar tests tell
        // a button showing a picture ("32816") from one showing text ("10003 'Hello'").
        if (!control.caption.empty()) {
            line += " '" + std::string(control.caption.begin(), control.caption.end()) + "'";
        }
        // A popup's own id is printed before its brackets, which is why popups appear in the
        // expected strings as 0 followed by a caption.
        if (control.GetCommandBar() != nullptr) {
            line += " [" + Outline(*control.GetCommandBar()) + "]";
        }
    }
    return line;
}

// The system menu as "id text" items, "-" for a separator and sub-menus in brackets.
std::string MenuOutline(HMENU menu) {
    std::string line;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        line += i == 0 ? "" : " ";
        // The buffer holds 63 characters and the terminating null. A longer label would be cut,
        // and the comparison would then see the cut text.
        char16_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        // The sub-menu test has to come before the id is read: GetMenuItemID answers -1 for an
        // item that opens a sub-menu, and that would be printed as a large number.
        if (const HMENU sub = GetSubMenu(menu, i)) {
            const std::u16string label(text);
            line += "'" + std::string(label.begin(), label.end()) + "' [" + MenuOutline(sub) + "]";
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        // A separator has id 0 here, so an ordinary item with id 0 would also be printed as "-"
        // and lose its text.
        if (id == 0) {
            line += "-";
            continue;
        }
        const std::u16string label(text);
        line += std::to_string(id) + " '" + std::string(label.begin(), label.end()) + "'";
    }
    return line;
}

// Four items use SEND, one each in the main, context, system and toolbar sections. The bars are
// built in that order, so they get the custom ids 10000, 10001, 10002 and 10003. Adding or moving
// a SEND item shifts the later ids in the tests that use this text. The doubled backslashes put a
// backslash and a letter in the file, not a control character.
constexpr char kDefinitions[] =
    "ACCELERATOR\n"
    "\"hello\", \"H\", \"VIRTKEY|CTRL\"\n"
    "END\n"
    "STRINGTABLE\n"
    "\"hello\", \"Says hello\\nHello\"\n"
    "END\n"
    "MENU \"[main]\"\n"
    "  SEPARATOR\n"
    "  POPUPMENU \"&File\"\n"
    "    MENUITEM \"&Connect...\", \"MENU_CONNECT\"\n"
    "    SEPARATOR\n"
    "    SEPARATOR\n"
    "    POPUPMENU \"&More\"\n"
    "      MENUITEM \"E&xit\", \"MENU_EXIT\"\n"
    "    END\n"
    "    MENUITEM \"Windows\", \"MENU_WINDOW_LIST1\"\n"
    "    SEPARATOR\n"
    "  END\n"
    "  MENUITEM \"Say &hello\", \"SEND\", \"hello\\r\", \"hello\", \"hello\"\n"
    "  MENUITEM \"Win\", \"MENU_WINDOW_LIST1\"\n"
    "END\n"
    "MENU \"[context]\"\n"
    "  MENUITEM \"&Copy\", \"MENU_COPY\"\n"
    "  MENUITEM \"Say bye\", \"SEND\", \"bye\\r\"\n"
    "END\n"
    "MENU \"[system]\"\n"
    "  MENUITEM \"&Close\", \"SYS_MENU_CLOSE\"\n"
    "  SEPARATOR\n"
    "  MENUITEM \"Say yes\", \"SEND\", \"yes\\r\"\n"
    "END\n"
    "TOOLBAR \"[toolbar]\"\n"
    "  TOOLBARITEM \"MENU_CONNECT\", \"MENU_CONNECT\"\n"
    "  SEPARATOR\n"
    "  TOOLBARITEM \"MENU_COPY\", \"SEND\", \"ls\\r\", \"hello\"\n"
    "END\n";

// Each test writes its definition files to a temporary folder, opens frames on them, and finds the
// text of every message box in boxes_. The document records the calls a frame makes, and TakeCalls
// hands them over.
class FrameMenuDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
        // Every modal prompt is answered with OK at once, so a message box cannot stop the test.
        // Its text is kept in the order shown, so a test can compare the whole list and notice an
        // unexpected extra box.
        SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
            boxes_.push_back(prompt.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // A test may have closed its window already, and the handle stays in the list. Only
        // handles that still name a window are destroyed.
        for (HWND window : windows_) {
            if (IsWindow(window) != FALSE) {
                DestroyWindow(window);
            }
        }
        // Messages left over from the destruction are handled while the responder is still
        // installed. The responder captures this fixture, so it must be removed before the fixture
        // goes away.
        PumpUntilIdle();
        SetModalResponder({});
        ResetGlobalConfig();
    }

    // Writing to a name used before replaces the old contents, which lets a test change a file
    // behind a path that is already in use. The returned path is the full one, ready to pass to
    // Open.
    std::u16string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = folder_.Path() + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Binary mode keeps the line ends
        // exactly as the test wrote them.
        std::ofstream(path, std::ios::binary) << text;
        return U16(path);
    }

    // Returns null when the frame could not be made, so callers assert on the result before using
    // it. With withLayout the temporary folder becomes the configuration folder, where a saved
    // layout can be found.
    MainFrame* Open(const std::u16string& menuFile, bool withLayout = false) {
        MainFrame::StartOptions options;
        options.menuToolbarFile = menuFile;
        if (withLayout) {
            options.configFolder = U16(folder_.Path());
        }
        // The session goes into the shared document, so a second Open in the same test adds
        // another "alpha" to it.
        document_.AddSession(u"alpha", false);
        MainFrame* frame = MakeFrame(document_, options);
        if (frame != nullptr) {
            // The window handle is stored, not the frame pointer, because a handle can still be
            // checked with IsWindow after its window has been destroyed.
            windows_.push_back(frame->GetSafeHwnd());
            PumpUntilIdle();
        }
        return frame;
    }

    TempFolder folder_;
    FrameTestDocument document_;
    std::vector<HWND> windows_;
    std::vector<std::u16string> boxes_;
};

// The prompt string holds two texts with an escaped line break between them. The status bar shows
// the first, "Says hello"; the second, "Hello", must not appear there.
TEST_F(FrameMenuDefinitionsTest, AnItemsPromptFromTheFileShowsInTheStatusBar) {
    MainFrame* frame =
        Open(WriteFile("prompts.mnu",
                       "STRINGTABLE\n"
                       "\"hello\", \"Says hello\\nHello\"\n"
                       "END\n"
                       "MENU \"[main]\"\n"
                       "  POPUPMENU \"&Actions\"\n"
                       "    MENUITEM \"Say &hello\", \"SEND\", \"hello\\r\", \"hello\"\n"
                       "    MENUITEM \"&Connect...\", \"MENU_CONNECT\"\n"
                       "  END\n"
                       "END\n"));
    ASSERT_NE(frame, nullptr);
    // The key is the mnemonic of "&Actions". It opens the popup with its first item selected, so
    // that item's prompt is the one expected next.
    TypeFrameKey('A', true);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Says hello");
    // A built-in command of the file has its own prompt.
    TypeFrameKey(VK_DOWN);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Connect to remote host");
    // Two presses are needed to leave the menu altogether: the first closes the popup, the second
    // ends the selection on the bar. Only then does the status bar return to its idle text.
    TypeFrameKey(VK_ESCAPE);
    TypeFrameKey(VK_ESCAPE);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Ready");
}

TEST_F(FrameMenuDefinitionsTest, TheFilesSectionsMakeTheBarsWithCustomIdsInBuildOrder) {
    MainFrame* frame = Open(WriteFile("bars.mnu", kDefinitions));
    ASSERT_NE(frame, nullptr);
    // An empty list means the file was read without a single warning, so the outlines below
    // describe the complete file and not what remained after items were dropped.
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(frame->GetMenus().UsesDefaultMenus());
    CommandBars& bars = *frame->GetCommandBars();

    // A separator before a popup on the bar starts no group; inside a popup two separators
    // start one and a trailing one nothing; the window list grows by nine hidden items in a
    // popup only.
    EXPECT_EQ(Outline(*bars.GetMenuBar()),
              "0 '&File' [32816 '&Connect...' |0 '&More' [57665 'E&xit'] 32832 'Windows' "
              "~32833 ~32834 ~32835 ~32836 ~32837 ~32838 ~32839 ~32840 ~32841] "
              "10000 'Say &hello\tCtrl+H' 32832 'Win'");
    // The context menu is built after the menu bar, whose SEND item took 10000, so its own SEND
    // item has 10001.
    EXPECT_EQ(Outline(*frame->GetMenus().GetContextMenuBar()), "57634 '&Copy' 10001 'Say bye'");
    // A custom item and a predefined close command stand side by side in the real system menu, and
    // the custom numbering simply continues there with 10002.
    EXPECT_EQ(MenuOutline(GetSystemMenu(frame->GetSafeHwnd(), FALSE)),
              "61536 '&Close' - 10002 'Say yes'");
    // The toolbar is built last and gets 10003. Its separator adds no control; it shows up as the
    // group mark on the button after it.
    const CommandBar& toolbar = *bars.FindCommandBar(MainFrame::kMainToolbarId);
    // A built-in command's button shows its picture; one without a picture its tooltip.
    EXPECT_EQ(Outline(toolbar), "32816 |10003 'Hello'");
    EXPECT_EQ(toolbar.buttonSize.cx, 24);
    EXPECT_EQ(toolbar.buttonSize.cy, 22);

    // An action item carries its action, its argument, its prompt and its accelerator,
    // which names its custom id; the registry keeps a copy to run.
    const CommandBarControl* hello = bars.GetMenuBar()->FindControl(10000);
    // The checks that follow read through this pointer, so a missing item has to end the test
    // here.
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->tag, 33037U);
    EXPECT_EQ(hello->parameter, u"hello\\r") << "escapes are the send's to decode";
    EXPECT_EQ(hello->description, u"Says hello");
    // The caption's "Ctrl+H" is only text. The loop looks for an accelerator entry that has both
    // the key and the custom id, since that entry is what ties the key press to the command.
    bool accelerated = false;
    for (const ACCEL& entry : bars.GetAccelerators()) {
        accelerated = accelerated || (entry.key == 'H' && entry.cmd == 10000);
    }
    EXPECT_TRUE(accelerated);
    YMenuToolbarItem item;
    ASSERT_TRUE(frame->GetMenus().GetCustomCommands().LookupItem(10003, item));
    EXPECT_EQ(ToU16String(item.GetArgument()), u"ls\\r");
    // The four SEND items used 10000 to 10003, so 10004 is the first id that must be unknown to
    // the registry.
    EXPECT_FALSE(frame->GetMenus().GetCustomCommands().LookupItem(10004, item));

    // The items run from the menu bar and from the system menu alike.
    document_.TakeCalls();
    SendMessageW(frame->GetSafeHwnd(), WM_COMMAND, 10000, 0);
    // The same kind of item arrives as WM_SYSCOMMAND when chosen from the system menu. Both routes
    // have to end in the same document call, with the argument still undecoded.
    SendMessageW(frame->GetSafeHwnd(), WM_SYSCOMMAND, 10002, 0);
    EXPECT_EQ(document_.TakeCalls(),
              (std::vector<std::string>{"button 1 hello\\r", "button 1 yes\\r"}));
}

TEST_F(FrameMenuDefinitionsTest, TheItemsActionsRunThroughTheDocument) {
    // The script is really written to disk, so the RUN item names an existing file by its full
    // path.
    const std::u16string script = WriteFile("login.js", "// a script");
    const std::string scriptPath(script.begin(), script.end());
    MainFrame* frame = Open(WriteFile("actions.mnu",
                                      "MENU \"[main]\"\n"
                                      "  MENUITEM \"s\", \"SEND\", \"ls -l\\r\"\n"
                                      "  MENUITEM \"r\", \"RUN\", \"" +
                                          scriptPath +
                                          "\"\n"
                                          "  MENUITEM \"o\", \"OPEN_SESSION_TAB\", \"Lab\\Gone\"\n"
                                          "END\n"));
    ASSERT_NE(frame, nullptr);
    document_.TakeCalls();
    // The file has three items, with ids 10000, 10001 and 10002. The loop sends 10003 as well, an
    // id no item owns, and the expected lists show that it causes neither a call nor a box.
    for (UINT id = 10000; id <= 10003; ++id) {
        SendMessageW(frame->GetSafeHwnd(), WM_COMMAND, id, 0);
    }
    // The third item adds no call: its session path is refused before anything reaches the
    // document, and the user gets the message checked next.
    EXPECT_EQ(document_.TakeCalls(),
              (std::vector<std::string>{"button 1 ls -l\\r", "button 2 " + scriptPath}));
    EXPECT_EQ(boxes_,
              std::vector<std::u16string>{u"Lab\\Gone session is not a valid session path"});
}

// The file defines a context menu and nothing else. The menu bar, the toolbar and the system menu
// must each fall back on their own, without undoing the section that was given.
TEST_F(FrameMenuDefinitionsTest, MissingSectionsKeepTheDefaultBars) {
    MainFrame* frame = Open(
        WriteFile("context.mnu", "MENU \"[context]\"\nMENUITEM \"&Paste\", \"MENU_PASTE\"\nEND\n"));
    ASSERT_NE(frame, nullptr);
    CommandBars& bars = *frame->GetCommandBars();
    EXPECT_EQ(bars.GetMenuBar()->GetAt(0)->caption, u"&File");
    EXPECT_EQ(Outline(*frame->GetMenus().GetContextMenuBar()), "57637 '&Paste'");
    EXPECT_NE(bars.FindCommandBar(MainFrame::kMainToolbarId)->FindControl(32816), nullptr);
    // A default system menu begins with Restore, so its first id is enough to show that no custom
    // items replaced it.
    EXPECT_EQ(GetMenuItemID(GetSystemMenu(frame->GetSafeHwnd(), FALSE), 0), UINT{SC_RESTORE});
}

// Toolbar items whose icon is an image file show its picture (the file's folder in front of
// a relative name); a missing or damaged file is a warning with its line, and its item is
// left out. A rebuild replaces the pictures of the buttons it replaces.
TEST_F(FrameMenuDefinitionsTest, ToolbarButtonsShowThePicturesOfTheirImageFiles) {
    constexpr std::uint32_t kRed = 0xFF0000;
    constexpr std::uint32_t kBlue = 0x0000FF;
    // Makes a pixel function for a 16 x 16 picture: a magenta border two pixels wide (indexes 0,
    // 1, 14 and 15) around a single colour. The inner lambda copies the colour, because the outer
    // parameter is gone by the time the picture is written.
    const auto framed = [](std::uint32_t inside) {
        return [inside](int x, int y) {
            return x < 2 || y < 2 || x > 13 || y > 13 ? std::uint32_t{0xFF00FF} : inside;
        };
    };
    frame_test::WriteBitmapFile(folder_.Path() + "/deploy.bmp", 16, 16, framed(kRed));
    // A second folder makes sure the absolute path is used as given; looking for logs.bmp beside
    // the definition file would find nothing.
    TempFolder elsewhere;
    frame_test::WriteBitmapFile(elsewhere.Path() + "/logs.bmp", 16, 16, framed(kBlue));
    // The contents start with the two letters of a bitmap signature and continue with plain text,
    // so a check of the signature alone would accept the file.
    WriteFile("bad.bmp", "BM not really a bitmap");
    MainFrame* frame = Open(WriteFile("pictures.mnu",
                                      "TOOLBAR \"[toolbar]\"\n"
                                      "  TOOLBARITEM \"deploy.bmp\", \"SEND\", \"deploy\\r\"\n"
                                      "  TOOLBARITEM \"" +
                                          elsewhere.Path() +
                                          "/logs.bmp\", \"MENU_CONNECT\"\n"
                                          "  TOOLBARITEM \"gone.bmp\", \"MENU_COPY\"\n"
                                          "  TOOLBARITEM \"bad.bmp\", \"MENU_PASTE\"\n"
                                          "  TOOLBARITEM \"MENU_FIND\", \"MENU_FIND\"\n"
                                          "END\n"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(boxes_,
              std::vector<std::u16string>{
                  u"The following warnings occurred:\n\n"
                  u"Line 4: Icon not found.  Bad specifier or could not load bitmap file.\r\n"
                  u"Line 5: Icon not found.  Bad specifier or could not load bitmap file.\r\n"
                  u"\nSome menu or toolbar items may not appear."});
    CommandBars& bars = *frame->GetCommandBars();
    CommandBar& toolbar = *bars.FindCommandBar(MainFrame::kMainToolbarId);
    // The buttons with a picture have no caption: the files' pictures, and the built-in one
    // that MENU_FIND names.
    EXPECT_EQ(Outline(toolbar), "10000 32816 57636");
    const ImageManager& images = bars.GetImageManager();
    // A 16 x 16 picture has 256 pixels, and index 8 * 16 + 8 = 136 lies inside the border. For any
    // other size the result is empty, so the comparison fails instead of reading out of range. The
    // border is the same on every side, so the order of the rows does not matter.
    const auto centreAndCorner = [&](UINT id) {
        const std::vector<DWORD> pixels =
            GetBitmapPixels(reinterpret_cast<HBITMAP>(images.GetIcon(id)));
        return pixels.size() == 256 ? std::vector<DWORD>{pixels[8 * 16 + 8], pixels[0]}
                                    : std::vector<DWORD>{};
    };
    EXPECT_EQ(toolbar.GetAt(0)->iconId, 10000U);
    // The centre is fully opaque in its colour, while the magenta corner has become 0: the border
    // colour of the file ends up transparent.
    EXPECT_EQ(centreAndCorner(10000), (std::vector<DWORD>{0xFF000000 | kRed, 0}));
    EXPECT_EQ(toolbar.GetAt(1)->iconId, 32816U);
    EXPECT_EQ(centreAndCorner(32816), (std::vector<DWORD>{0xFF000000 | kBlue, 0}));
    // MENU_FIND names a built-in picture, so the image manager must hold no separate icon for this
    // id.
    EXPECT_FALSE(images.HasOwnIcon(57636));

    // A later file's toolbar: the connect button now names a built-in picture, and the
    // custom command's picture is the new file's.
    frame_test::WriteBitmapFile(folder_.Path() + "/deploy.bmp", 16, 16, framed(kBlue));
    YMenuResourceData table;
    table.AddBuiltinRows();
    // A result of 0 is required before the table is used. The definitions go into the frame's own
    // registry, where the SEND item gets 10000 again, the id of the button it replaces.
    ASSERT_EQ(frame->GetMenus().GetCustomCommands().LoadDefinitions(
                  YUnicodeString(WriteFile("again.mnu",
                                           "TOOLBAR \"[toolbar]\"\n"
                                           "  TOOLBARITEM \"deploy.bmp\", \"SEND\", \"x\"\n"
                                           "  TOOLBARITEM \"MENU_CONNECT\", \"MENU_CONNECT\"\n"
                                           "END\n")
                                     .c_str()),
                  &table),
              0);
    YCustomToolbar rebuild(frame->GetMenus().GetCustomCommands());
    // The existing toolbar is rebuilt in place, so the reference taken before stays usable and the
    // old buttons' icons have to be cleared from the shared image manager.
    ASSERT_TRUE(rebuild.Build(bars, toolbar, table, SIZE{17, 16}, u"[toolbar]"));
    EXPECT_EQ(centreAndCorner(10000), (std::vector<DWORD>{0xFF000000 | kBlue, 0}));
    // The connect button had its own picture from logs.bmp. Now that it names the built-in one,
    // the old icon must be gone, or it would still cover the built-in picture.
    EXPECT_FALSE(images.HasOwnIcon(32816));
}

TEST_F(FrameMenuDefinitionsTest, TheUserHearsOfFatalErrorsAndWarnings) {
    // In the expected texts "@" stands for the definition file's path and "#" for the saved
    // layout's. The temporary folder is not known until the test runs, so the marks are replaced
    // in the loop.
    const struct {
        const char* what;
        const char* file;
        bool layout;
        const char16_t* box;
        bool defaults;
    } cases[] = {
        {"a fatal error without a saved layout", "// nothing here\n", false,
         u"The following fatal error occurred while parsing the custom menu toolbar file:\n\n"
         u"\"@\" file is empty or does not contain any valid menu or toolbar definitions.\r\n"
         u"\nThe default menus and toolbars will be used.",
         true},
        {"a fatal error with a saved layout", "// nothing here\n", true,
         u"The following fatal error occurred while parsing the custom menu toolbar file:\n\n"
         u"\"@\" file is empty or does not contain any valid menu or toolbar definitions.\r\n"
         u"\nMenus and toolbars will be loaded from \"#\".",
         true},
        {"warnings",
         "MENU \"[main]\"\nMENUITEM \"a\", \"NO_SUCH\"\nMENUITEM \"b\", \"MENU_COPY\"\nEND\n",
         false,
         u"The following warnings occurred:\n\nLine 2: NO_SUCH is an unknown command string.\r\n"
         u"\nSome menu or toolbar items may not appear.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list collects boxes for the whole test, so it is emptied to let each case compare
        // against exactly one message.
        boxes_.clear();
        const std::u16string file = WriteFile("test.mnu", c.file);
        const std::u16string layout = U16(folder_.Path()) + u"/OndrelMenuToolbar.xml";
        // Only the second case needs the layout file. It remains on disk for the third, which does
        // not hand the folder to the frame.
        if (c.layout) {
            WriteFile("OndrelMenuToolbar.xml", "<Settings/>");
        }
        MainFrame* frame = Open(file, c.layout);
        ASSERT_NE(frame, nullptr);
        std::u16string expected = c.box;
        // A mark that does not occur in a case's text is skipped, so the same loop serves messages
        // with one path, two or none.
        for (const auto& [mark, text] : {std::pair{u'@', file}, std::pair{u'#', layout}}) {
            if (const auto at = expected.find(mark); at != std::u16string::npos) {
                expected.replace(at, 1, text);
            }
        }
        EXPECT_EQ(boxes_, std::vector<std::u16string>{expected});
        EXPECT_EQ(frame->GetMenus().UsesDefaultMenus(), c.defaults);
        // In the warnings case item "a" is left out for its unknown command, which makes "b" the
        // first control. In the fatal cases the default bar starts with File.
        EXPECT_EQ(frame->GetCommandBars()->GetMenuBar()->GetAt(0)->caption,
                  c.defaults ? u"&File" : u"b");
        // The window is closed within the loop so that each case runs with one frame. Its stale
        // handle is skipped when the fixture cleans up.
        DestroyWindow(frame->GetSafeHwnd());
        PumpUntilIdle();
    }
}

TEST_F(FrameMenuDefinitionsTest, ASystemMenuItemNamingABuiltInCommandRunsIt) {
    MainFrame* frame = Open(WriteFile("system.mnu",
                                      "MENU \"[system]\"\n"
                                      "  MENUITEM \"&Status Bar\", \"MENU_TOGGLE_STATUS_BAR\"\n"
                                      "  MENUITEM \"&Close\", \"SYS_MENU_CLOSE\"\n"
                                      "END\n"));
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->GetSafeHwnd();
    EXPECT_EQ(MenuOutline(GetSystemMenu(window, FALSE)), "32914 '&Status Bar' 61536 '&Close'");
    // The test reads the state first and later expects the opposite, so it does not depend on
    // whether the status bar is shown at the start.
    const bool shown = frame->GetCommandBars()->GetStatusBar().visible;
    SendMessageW(window, WM_SYSCOMMAND, 32914, 0);
    EXPECT_NE(frame->GetCommandBars()->GetStatusBar().visible, shown);
    // A system command no handler takes is the system's: Close closes the window.
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Pending messages are handled before the handle is tested, so a window that finishes closing
    // through the queue counts as closed.
    PumpUntilIdle();
    EXPECT_EQ(IsWindow(window), FALSE);
}

// A failed reload differs from a failed first load. At the start the defaults take over, but here
// working bars already exist and must survive, with a message that says so.
TEST_F(FrameMenuDefinitionsTest, AReloadOfAFileWithAFatalErrorKeepsTheBarsInUse) {
    MainFrame* frame =
        Open(WriteFile("good.mnu", "MENU \"[main]\"\nMENUITEM \"b\", \"MENU_COPY\"\nEND\n"));
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->GetMenus().UsesDefaultMenus());
    const std::u16string bad = WriteFile("bad.mnu", "// nothing here\n");
    // From here on only the message of the reload may be in the list.
    boxes_.clear();
    frame->GetMenus().ReloadMenus(bad);
    EXPECT_EQ(boxes_, std::vector<std::u16string>{
                          u"The following fatal error occurred while parsing the custom menu "
                          u"toolbar file:\n\n\"" +
                          bad +
                          u"\" file is empty or does not contain any valid menu or toolbar "
                          u"definitions.\r\n\nThe menus and toolbars in use are kept."});
    EXPECT_FALSE(frame->GetMenus().UsesDefaultMenus());
    const CommandBar& menuBar = *frame->GetCommandBars()->GetMenuBar();
    // The good file has a single item, so a count of 1 also shows that neither default menus nor
    // leftovers were added by the failed reload.
    ASSERT_EQ(menuBar.GetCount(), 1);
    EXPECT_EQ(menuBar.GetAt(0)->caption, u"b");

    // A good file replaces them.
    frame->GetMenus().ReloadMenus(
        WriteFile("other.mnu", "MENU \"[main]\"\nMENUITEM \"c\", \"MENU_PASTE\"\nEND\n"));
    // The bar still has to accept a valid file after the failed one: the caption changes from "b"
    // to "c".
    EXPECT_EQ(frame->GetCommandBars()->GetMenuBar()->GetAt(0)->caption, u"c");
}

TEST_F(FrameMenuDefinitionsTest, UsedUpCustomIdsLeaveTheItemsOutAndSayWhich) {
    std::string file = "MENU \"[main]\"\n";
    // One item more than there are custom ids. The numbers in the arguments run from x0 to x2000,
    // so the message can show which item was left out.
    for (int i = 0; i < 2001; ++i) {
        file += "MENUITEM \"s\", \"SEND\", \"x" + std::to_string(i) + "\"\n";
    }
    file += "END\n";
    MainFrame* frame = Open(WriteFile("many.mnu", file));
    ASSERT_NE(frame, nullptr);
    // Only the last item is reported. The 2000 before it used the ids from 10000 to 11999.
    EXPECT_EQ(boxes_,
              std::vector<std::u16string>{u"Unable to add menu item: \r\n  SEND x2000\"\r\n"});
    const CommandBar& menuBar = *frame->GetCommandBars()->GetMenuBar();
    ASSERT_EQ(menuBar.GetCount(), 2000);
    // The item at index i has id 10000 + i, so index 1999 holds 11999, the last custom id.
    EXPECT_EQ(menuBar.GetAt(1999)->id, 11999U);
}

TEST_F(FrameMenuDefinitionsTest, ResetInTheSheetGivesTheMenuBarItsDefaultMenus) {
    // The option is set before the frame opens, so the default menus are built without the Script
    // menu. The reset must rebuild them under the same rule and not bring it back.
    GetGlobalConfig()->SetDisableAllScripting(true);
    MainFrame* frame = Open(u"");
    ASSERT_NE(frame, nullptr);
    CommandBars& bars = *frame->GetCommandBars();
    // The outline is taken before anything is changed and is the reference for the reset.
    // Comparing with it avoids spelling out the default menus here.
    const std::string defaults = Outline(*bars.GetMenuBar());
    EXPECT_EQ(defaults.find("'&Script'"), std::string::npos);
    // Two independent changes are made: a menu is removed and the bar is hidden. The reset has to
    // undo the first and leave the second alone.
    bars.GetMenuBar()->Remove(0);
    bars.GetMenuBar()->visible = false;
    // This replaces the fixture's responder. The sheet is modal, so its reset has to be worked
    // from inside the callback while the sheet's window exists; prompts with another caption are
    // cancelled.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.caption != u"Customize") {
            return IDCANCEL;
        }
        ResetSheetBar(prompt.window, u"Menu Bar");
        return IDOK;
    });
    SendMessageW(frame->GetSafeHwnd(), WM_COMMAND, IDM_FRAME_TOOLS_CUSTOMIZE, 0);
    EXPECT_EQ(Outline(*bars.GetMenuBar()), defaults);
    EXPECT_FALSE(bars.GetMenuBar()->visible) << "a reset keeps the bar hidden";
}

// The commands that give the bars their defaults back, each its own bar.
TEST_F(FrameMenuDefinitionsTest, EachResetCommandGivesItsBarTheDefaultBack) {
    MainFrame* frame = Open(WriteFile("bars.mnu", kDefinitions));
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->GetSafeHwnd();
    CommandBars& bars = *frame->GetCommandBars();
    // The same system menu outline as in the test of the bars. It has to stay unchanged while the
    // menu bar alone is reset.
    const std::string customSystemMenu = "61536 '&Close' - 10002 'Say yes'";

    SendMessageW(window, WM_COMMAND, 32939, 0);
    EXPECT_TRUE(frame->GetMenus().UsesDefaultMenus());
    EXPECT_EQ(bars.GetMenuBar()->GetAt(0)->caption, u"&File");
    YMenuToolbarItem item;
    // With the menu bar's items gone, the registry must also forget their commands, or 10000 could
    // still be run.
    EXPECT_FALSE(frame->GetMenus().GetCustomCommands().LookupItem(10000, item));
    // The other bars keep what the file made until their own command.
    EXPECT_EQ(Outline(*frame->GetMenus().GetContextMenuBar()), "57634 '&Copy' 10001 'Say bye'");
    EXPECT_EQ(MenuOutline(GetSystemMenu(window, FALSE)), customSystemMenu);

    SendMessageW(window, WM_COMMAND, 32106, 0);
    // The file's context menu had the custom item 10001 in second place, so finding 57637 there
    // shows that the default menu is back.
    EXPECT_EQ(frame->GetMenus().GetContextMenuBar()->GetAt(1)->id, 57637U);
    SendMessageW(window, WM_COMMAND, 32942, 0);
    // The file's toolbar had 10003 as its second button; the default toolbar has 32897 in that
    // place.
    EXPECT_EQ(bars.FindCommandBar(MainFrame::kMainToolbarId)->GetAt(1)->id, 32897U);
    SendMessageW(window, WM_COMMAND, 32940, 0);
    const std::string systemMenu = MenuOutline(GetSystemMenu(window, FALSE));
    // Only a stretch of the menu is compared, and the whole outline is printed if it is not found.
    // The Close label is left open at its end, so text after it does not matter.
    EXPECT_NE(systemMenu.find("32903 '&Always on Top' 32794 'Save Settings No&w' 32911 "
                              "'&Toggle Menu Bar' - 61536 '&Close"),
              std::string::npos)
        << systemMenu;
}

TEST_F(FrameMenuDefinitionsTest, AnotherDefinitionFileInTheGlobalOptionsRemakesTheBars) {
    const std::u16string file = WriteFile("bars.mnu", kDefinitions);
    const std::u16string context =
        WriteFile("context.mnu", "MENU \"[context]\"\nMENUITEM \"&Paste\", \"MENU_PASTE\"\nEND\n");
    MainFrame* frame = Open(u"");
    ASSERT_NE(frame, nullptr);
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();

    // Storing the option does not touch the window. The bars are remade when
    // ApplyGlobalOptionsToFrame reads it on the next line, and each later step of this test
    // repeats that pair.
    config->Set(opt::global::MenuToolbarFile, ToYUnicodeString(file));
    frame->GetGlobalOptions().ApplyGlobalOptionsToFrame();
    EXPECT_FALSE(frame->GetMenus().UsesDefaultMenus());
    // The custom id is 10001 again, as when the same file is given at the start: loading through
    // the option numbers the items in the same build order.
    EXPECT_EQ(Outline(*frame->GetMenus().GetContextMenuBar()), "57634 '&Copy' 10001 'Say bye'");

    // A file without a menu bar of its own leaves the default one, not the last file's.
    config->Set(opt::global::MenuToolbarFile, ToYUnicodeString(context));
    frame->GetGlobalOptions().ApplyGlobalOptionsToFrame();
    EXPECT_EQ(frame->GetCommandBars()->GetMenuBar()->GetAt(0)->caption, u"&File");
    EXPECT_EQ(Outline(*frame->GetMenus().GetContextMenuBar()), "57637 '&Paste'");

    config->Set(opt::global::MenuToolbarFile, YUnicodeString());
    frame->GetGlobalOptions().ApplyGlobalOptionsToFrame();
    EXPECT_TRUE(frame->GetMenus().UsesDefaultMenus());
    EXPECT_EQ(frame->GetMenus().GetContextMenuBar()->GetAt(0)->id, 57634U);
    // The file's context menu had only one item, so a second entry with the default id shows that
    // the default menu has been rebuilt.
    EXPECT_EQ(frame->GetMenus().GetContextMenuBar()->GetAt(1)->id, 57637U);

    // A window started with "/MENU_TOOLBAR" keeps its file.
    MainFrame* named = Open(context);
    ASSERT_NE(named, nullptr);
    // The global option now names a file with a different context menu. If the window followed it,
    // the outline below would show Copy and "Say bye" instead of Paste.
    config->Set(opt::global::MenuToolbarFile, ToYUnicodeString(file));
    named->GetGlobalOptions().ApplyGlobalOptionsToFrame();
    EXPECT_EQ(Outline(*named->GetMenus().GetContextMenuBar()), "57637 '&Paste'");
    // None of the changes, in either window, may have shown a message.
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
