// The frame's default menus as a person finds them: every popup of the menu bar and the
// terminal's context menu with the ids and texts of its items in order, "-" where a group
// begins and sub-popups in brackets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_test_document.h"
#include "main_frame_fixture.h"
#include "platform/commandbars/command_bars.h"
#include "platform/window/virtual_keys.h"
#include "terminal/frame/main/main_frame.h"

using namespace platform;

namespace {

// Each UTF-16 unit is cut to a char, which keeps ASCII captions intact; anything beyond ASCII
// would come out garbled.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// A popup's controls one per entry: "id text", "-" before a control that begins a group, a
// sub-popup as "text [ ... ]".
void OutlineControls(const CommandBar& bar, std::vector<std::string>& lines) {
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CommandBarControl& control = *bar.GetAt(i);
        // Checked before the popup branch, so a sub-popup that begins a group gets its "-" as
        // well, as "Th&emes [" does in the View menu.
        if (control.beginGroup) {
            lines.push_back("-");
        }
        if (const CommandBar* popup = control.GetCommandBar()) {
            // A sub-popup is listed by its text alone, without its id. Its items follow in the
            // same flat list until the closing "]", so one comparison covers the nesting too.
            lines.push_back(Narrow(control.caption) + " [");
            OutlineControls(*popup, lines);
            lines.push_back("]");
            continue;
        }
        lines.push_back(std::to_string(control.id) + " " + Narrow(control.caption));
    }
}

// The caption has to match with its ampersand, as in "Too&ls". An unknown caption gives an empty
// list, which fails the comparison below because no popup in the table is empty.
std::vector<std::string> PopupOutline(const CommandBar& bar, const std::u16string& caption) {
    std::vector<std::string> lines;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CommandBarControl& control = *bar.GetAt(i);
        if (control.caption == caption && control.GetCommandBar() != nullptr) {
            OutlineControls(*control.GetCommandBar(), lines);
        }
    }
    return lines;
}

// One popup of the menu bar: its raw caption, used to look it up, and the lines OutlineControls
// should give for it.
struct PopupCase {
    const char16_t* caption;
    std::vector<std::string> items;
};

// The texts are compared exactly, so the ampersand before the mnemonic, the tab before the
// shortcut and even the space in "&Full Screen \t" count. A change to a menu item's id, wording,
// group or place has to be made here as well.
const std::vector<PopupCase> kMenuBar = {
    {u"&File",
     {"32816 &Connect...\tAlt+C",
      "32897 &Quick Connect...\tAlt+Q",
      "32949 Connect in Ta&b...\tAlt+B",
      "32877 &Reconnect",
      "33039 Reconnect &All",
      "32817 &Disconnect",
      "33040 Disc&onnect All",
      "32962 Clo&ne Session",
      "32950 Connect &SFTP Tab\tAlt+P",
      "33019 Loc&k Session...",
      "-",
      "&Print [",
      "32811 &Auto Print",
      "-",
      "32803 &Screen",
      "32804 Se&lection",
      "32930 &Eject Page",
      "32902 &Cancel",
      "]",
      "57606 Print Set&up...",
      "-",
      "32818 &Log Session",
      "32904 Ra&w Log Session",
      "32806 &Trace Options",
      "-",
      "57616 Recent Session",
      "-",
      "57665 E&xit"}},
    {u"&Edit",
     {"57634 &Copy\tCtrl+Ins", "57637 &Paste\tShift+Ins", "32800 C&opy and Paste",
      "32871 Paste as &Quotation", "32825 Select &All", "57636 &Find...", "-",
      "32973 &Go to Chat Window\tAlt+G", "-", "32797 Clear Scroll&back", "32796 Clear &Screen",
      "32946 Clear Screen and Scrollbac&k", "32798 &Reset"}},
    {u"&View",
     {"32911 &Menu Bar",
      "32912 &Toolbar",
      "32945 Session Ta&bs",
      "32913 &Chat Window",
      "32914 &Status Bar",
      "32999 B&utton Bar",
      "-",
      "Th&emes [",
      "33021 &Shaded",
      "33022 Office 200&0",
      "33023 Office &XP",
      "33024 Office 200&3",
      "]",
      "33038 &Window Transparency",
      "-",
      "32830 &Horizontal Scroll Bar",
      "32828 &Vertical Scroll Bar",
      "-",
      "32903 &Always on Top",
      "32928 &Full Screen \tAlt+Return"}},
    {u"&Options",
     {"32814 &Session Options...", "32820 &Global Options...", "-", "32822 &Auto Save Options",
      "32794 Save Settings &Now"}},
    {u"&Transfer",
     {"32900 &Send ASCII...", "32901 &Receive ASCII...", "-", "32932 Se&nd Xmodem...",
      "32933 Re&ceive Xmodem...", "-", "33027 Sen&d Ymodem...", "33028 Recei&ve Ymodem...", "-",
      "32809 &Zmodem Upload List...", "32812 Start Zmodem &Upload"}},
    {u"&Script",
     {"32878 &Run...", "32879 &Cancel", "-", "32975 &Start Recording Script",
      "32976 S&top Recording Script...", "32977 C&ancel Recording Script", "-",
      "32880 Recent Script"}},
    {u"Too&ls",
     {"32849 &Keymap Editor...", "32974 &Termcap Emulations...", "32943 &Create Public Key...",
      "32995 Convert Private Key to &OpenSSH Format...",
      "32996 &Export Public Key from Certificate...", "32944 &Public-Key Assistant..."}},
    {u"&Window",
     {"32875 &Next Window", "32905 &Previous Window", "32848 &Close All", "-", "32978 &1 Tab", "-",
      "32832 &1 Window"}},
    {u"&Help",
     {"57667 &Help Topics", "-", "32934 Ondrel &Web Page...", "32947 Check for &Updates...",
      "32954 Yorlith Software &Forum...", "-", "57664 &About Ondrel..."}},
};

TEST_F(MainFrameTest, TheDefaultMenuBarHoldsEveryCommandOfItsTable) {
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    const CommandBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    // The captions are compared as a whole first, which catches a popup that is extra, missing or
    // out of order; the lookups by caption further down would miss an extra one.
    std::vector<std::u16string> captions;
    for (int i = 0; i < menuBar->GetCount(); ++i) {
        captions.push_back(menuBar->GetAt(i)->caption);
    }
    std::vector<std::u16string> expected;
    for (const PopupCase& popup : kMenuBar) {
        expected.push_back(popup.caption);
    }
    EXPECT_EQ(captions, expected);
    for (const PopupCase& popup : kMenuBar) {
        // The comparison does not stop the loop, so every popup that differs is reported, and the
        // trace says which one each failure belongs to.
        SCOPED_TRACE(Narrow(popup.caption));
        EXPECT_EQ(PopupOutline(*menuBar, popup.caption), popup.items);
    }
}

TEST_F(MainFrameTest, TheTerminalsContextMenuHoldsItsCommands) {
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    // The context menu is a bar of its own and not a popup of the menu bar, so it is outlined
    // directly, without a lookup by caption.
    const CommandBar* context = frame->GetMenus().GetContextMenuBar();
    ASSERT_NE(context, nullptr);
    std::vector<std::string> lines;
    OutlineControls(*context, lines);
    // Some commands share an id with the menu bar but not a text: 32804 is "Se&lection" under
    // Print and "Print Se&lection" here, and Copy and Paste come without their shortcuts.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "57634 &Copy", "57637 &Paste", "32800 C&opy and Paste",
                         "32871 Paste as &Quotation", "-", "32825 Select &All", "57636 &Find...",
                         "32876 &Open URL", "32804 Print Se&lection", "-",
                         "32973 &Go to Chat Window\tAlt+G", "32797 Clear Scroll&back",
                         "32796 Clear &Screen", "32946 Clear Screen and Scrollbac&k",
                         "32798 &Reset", "-", "32814 &Session Options..."}));
}

TEST_F(MainFrameTest, TheHighlightedItemsPromptShowsInTheStatusBar) {
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    // The idle text is pinned first, since the later checks take "Ready" as the sign that the menu
    // has been left.
    ASSERT_EQ(frame->GetStatusBar().GetStatusText(), u"Ready");
    // Edit opens with its first item highlighted; Down goes on to the next.
    TypeFrameKey('E', true);
    // The prompt belongs to Copy, the first item of Edit, which is highlighted without any arrow
    // key.
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(),
              u"Copy the selection and put it on the Clipboard");
    TypeFrameKey(VK_DOWN);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Insert Clipboard contents");
    // A sub-popup's own item has no prompt.
    TypeFrameKey(VK_ESCAPE);
    // The first Escape closes the popup and the second leaves the menu bar; the idle text is
    // expected back only after both.
    TypeFrameKey(VK_ESCAPE);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Ready");
    TypeFrameKey('V', true);
    // E is the mnemonic of "Th&emes" and of no other item in View. Its sub-popup opens with
    // "&Shaded" highlighted, so the prompt below is that item's and not one for "Th&emes".
    TypeFrameKey('E');
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Draw the bars shaded");
    // One Escape more than for Edit, as there is one more level to close: the sub-popup, then
    // View, then the menu bar itself.
    TypeFrameKey(VK_ESCAPE);
    TypeFrameKey(VK_ESCAPE);
    TypeFrameKey(VK_ESCAPE);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Ready");
}

}  // namespace
