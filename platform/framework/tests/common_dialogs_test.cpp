// Message boxes and the common dialogs answered through the responder, and the monitor
// model.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/errors.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/monitors.h"
#include "platform/framework/standard_dialogs.h"
#include "platform/framework/win_app.h"
#include "platform/framework/wnd.h"

namespace platform {
namespace {

// Installs a responder for one test and removes it again.
class ResponderScope {
public:
    // Installing is the constructor's whole job, and the destructor puts back an empty responder
    // rather than the one that was set before. Scopes therefore must not be nested: the end of an
    // inner one would leave the outer one without its answers.
    explicit ResponderScope(ModalResponder responder) { SetModalResponder(std::move(responder)); }
    ~ResponderScope() { SetModalResponder({}); }
};

// The box is answered inside the block and the recorded prompt is checked after it. The last part
// runs once the block has removed the responder, so both situations are covered by one test.
TEST(MessageBoxTest, TheResponderAnswersWithAButtonAndSeesTheBox) {
    WinApp app(u"Boxes");
    Wnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_OVERLAPPED, RECT{0, 0, 10, 10}, nullptr, 0));
    // AfxMessageBox is given neither a caption nor an owner. The prompt is expected to carry the
    // application's name, "Boxes", and this main window in their place.
    app.SetMainWnd(&main);
    // Declared outside the block because the responder captures it by reference and the prompts
    // are read after the responder is gone.
    std::vector<ModalPrompt> seen;
    {
        ResponderScope scope([&](const ModalPrompt& prompt) -> std::optional<int> {
            seen.push_back(prompt);
            return IDNO;
        });
        EXPECT_EQ(AfxMessageBox(u"Save the session?", MB_YESNO | MB_ICONQUESTION), IDNO);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, ModalPrompt::Kind::MessageBox);
    EXPECT_EQ(seen[0].text, u"Save the session?");
    EXPECT_EQ(seen[0].caption, u"Boxes");
    EXPECT_EQ(seen[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(seen[0].window, main.GetSafeHwnd());

    // Without a responder no box can be shown: 0, never a button the user did not press.
    SetLastError(0);
    // The last error is set to 0 first, so the code checked next must come from this call and not
    // from an earlier one.
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_OK), 0);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // The window is a local that ends before the application object does, so the application lets
    // go of the pointer before the window is destroyed.
    app.SetMainWnd(nullptr);
    main.DestroyWindow();
}

// Each row opens a save dialog with default extension "log" and initial path "/start/initial",
// lets the responder reply, and checks the result code together with the path.
TEST(CommonDialogTest, FileDialogsTakeTheRepliedPathWithTheDefaultExtension) {
    // The extension is looked for in the last path component: "/home/me.d/a" has a dot in its
    // folder and still becomes "a.log", while "a.txt" keeps what it has. The two rows that are not
    // accepted also put "/x" in the reply, which shows that a reply counts only together with
    // IDOK.
    const struct {
        const char* name;
        std::optional<int> answer;
        std::u16string reply;
        LONG_PTR result;
        std::u16string path;
    } cases[] = {
        {"a name without extension", IDOK, u"/home/me/session", IDOK, u"/home/me/session.log"},
        {"a name with one", IDOK, u"/home/me/a.txt", IDOK, u"/home/me/a.txt"},
        {"a dotted folder", IDOK, u"/home/me.d/a", IDOK, u"/home/me.d/a.log"},
        {"cancelled", IDCANCEL, u"/x", IDCANCEL, u"/start/initial"},
        {"no responder answer", std::nullopt, u"/x", IDCANCEL, u"/start/initial"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ResponderScope scope([&](const ModalPrompt& prompt) -> std::optional<int> {
            EXPECT_EQ(prompt.kind, ModalPrompt::Kind::CommonDialog);
            // For common dialogs the template id tells which dialog is asking. The false given to
            // the FileDialog constructor makes it the save dialog.
            EXPECT_EQ(prompt.templateId, static_cast<UINT>(kSaveFileDialog));
            EXPECT_EQ(prompt.text, u"/start/initial");
            EXPECT_EQ(prompt.caption, u"Log file");
            *prompt.reply = testCase.reply;
            return testCase.answer;
        });
        FileDialog dialog(false, u"log", u"/start/initial");
        dialog.title = u"Log file";
        EXPECT_EQ(dialog.DoModal(), testCase.result);
        // After a cancel, or when nobody answers, the path is still the initial one.
        EXPECT_EQ(dialog.GetPathName(), testCase.path);
    }
}

// One responder serves five kinds of dialog and tells them apart by template id. Fields are
// separated by line feeds in both directions, and a field missing from the reply leaves the
// record's value alone.
TEST(CommonDialogTest, RecordsTravelAsTextToTheResponderAndBack) {
    // Declared before the scope, so that it outlives the responder that holds a reference to it.
    std::vector<std::u16string> shown;
    ResponderScope scope([&](const ModalPrompt& prompt) -> std::optional<int> {
        shown.push_back(prompt.text);
        switch (prompt.templateId) {
            case kOpenFileDialog:
                *prompt.reply = u"/a/one\n/a/two";
                return IDOK;
            case kBrowseFolderDialog:
                *prompt.reply = u"/srv/logs";
                return IDOK;
            // The current colour is the first line of the text. The first call shows 255 and gets
            // a valid reply; that reply changes the colour to 16711680, so the second call no
            // longer matches "255\n" and gets 99999999, which is above the largest colour,
            // 16777215.
            case kColorDialog:
                // The colour and two custom colours; the others stay.
                *prompt.reply =
                    prompt.text.rfind(u"255\n", 0) == 0 ? u"16711680\n1\n2" : u"99999999";
                return IDOK;
            // The fields are face name, size in tenths of a point, weight and italic. The comma in
            // the face name does no harm because line feeds alone separate fields.
            case kFontDialog:
                *prompt.reply = u"Mono, Bold\n120\n700\n1";
                return IDOK;
            case kPrintSetupDialog:
                *prompt.reply = u"Office\n2";
                return IDOK;
            default:
                return IDCANCEL;
        }
    });
    FileDialog open(true, u"", u"", OFN_ALLOWMULTISELECT);
    ASSERT_EQ(open.DoModal(), IDOK);
    // With multiple selection allowed, each line of the reply becomes one path.
    EXPECT_EQ(open.GetPathNames(), (std::vector<std::u16string>{u"/a/one", u"/a/two"}));

    std::u16string folder = u"/srv";
    EXPECT_TRUE(BrowseForFolderDialog(nullptr, u"Pick", folder, BIF_RETURNONLYFSDIRS));
    EXPECT_EQ(folder, u"/srv/logs");

    COLORREF custom[16];
    // White is 0xFFFFFF, or 16777215 in the text the responder sees. Filling the sixteen entries
    // with it makes the two replaced ones stand out.
    std::fill(std::begin(custom), std::end(custom), 0xFFFFFFu);
    CHOOSECOLORW color{sizeof(CHOOSECOLORW), nullptr, 255, custom, CC_RGBINIT | CC_FULLOPEN};
    EXPECT_TRUE(ChooseColorW(&color));
    // 16711680 is 0xFF0000. A COLORREF keeps blue in its high byte, so this is pure blue, whereas
    // the starting value 255 was pure red.
    EXPECT_EQ(color.rgbResult, 0x00FF0000u);
    EXPECT_EQ(custom[0], 1u);
    EXPECT_EQ(custom[1], 2u);
    EXPECT_EQ(custom[2], 0xFFFFFFu);
    EXPECT_FALSE(ChooseColorW(&color));  // a reply that is no colour changes nothing
    EXPECT_EQ(color.rgbResult, 0x00FF0000u);

    LOGFONTW font{};
    font.lfHeight = -13;
    font.lfWeight = 400;
    std::u16string face = u"Courier";
    // The copy brings no terminating zero; the zero-initialised LOGFONTW supplies it.
    std::copy(face.begin(), face.end(), font.lfFaceName);
    CHOOSEFONTW choose{};
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT;
    EXPECT_TRUE(ChooseFontW(&choose));
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Mono, Bold");
    EXPECT_EQ(choose.iPointSize, 120);
    EXPECT_EQ(font.lfHeight, -16);  // 12 points at 96 dots per inch
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);

    PrintSetupRecord printer;
    printer.printerName = u"lp";
    EXPECT_TRUE(PrintSetupDialog(&printer));
    EXPECT_EQ(printer.printerName, u"Office");
    EXPECT_EQ(printer.orientation, 2);
    EXPECT_EQ(printer.paperSize, 1);  // not in the reply: kept

    // What each dialog was shown: the values it opens with, one per line.
    ASSERT_EQ(shown.size(), 6u);
    // Index 2 is the first colour call: the current colour 255, followed by the sixteen custom
    // colours.
    EXPECT_EQ(shown[2],
              u"255\n16777215\n16777215\n16777215\n16777215\n16777215\n16777215\n"
              u"16777215\n16777215\n16777215\n16777215\n16777215\n16777215\n"
              u"16777215\n16777215\n16777215\n16777215");
    // The height of -13 pixels at 96 dots per inch is 13 * 72 / 96 = 9.75 points, or 97.5 tenths,
    // shown rounded as 98.
    EXPECT_EQ(shown[4], u"Courier\n98\n400\n0");
    EXPECT_EQ(shown[5], u"lp\n1\n1\n7");
}

// Stands in for the dialogs a person sees: records what it was asked and answers as a
// user who presses OK.
class AnsweringDialogs : public StandardDialogs {
public:
    // The text is narrowed one code unit at a time, which suits the ASCII strings used here.
    // IDRETRY differs from the responder's IDOK, so the result shows who answered.
    int MessageBox(HWND, const std::u16string& text, const std::u16string&, UINT) override {
        asked.push_back("box " + std::string(text.begin(), text.end()));
        return IDRETRY;
    }
    // Writes the file name into the dialog object itself, where GetPathName finds it after DoModal
    // returns.
    LONG_PTR ChooseFile(FileDialog& dialog) override {
        asked.push_back("file");
        dialog.fileName = u"/chosen";
        return IDOK;
    }
    bool BrowseForFolder(HWND, const std::u16string&, std::u16string& path, UINT) override {
        asked.push_back("folder");
        path = u"/picked";
        return true;
    }
    BOOL ChooseColor(CHOOSECOLORW& record) override {
        asked.push_back("colour");
        record.rgbResult = 7;
        return TRUE;
    }
    // This and the next two overrides decline without noting anything, so a call to them would not
    // show up in the list.
    BOOL ChooseFont(CHOOSEFONTW&) override { return FALSE; }
    BOOL PrintSetup(PrintSetupRecord&) override { return FALSE; }
    HWND FindText(FINDREPLACEW&) override { return nullptr; }

    // Holds the requests in the order they arrived, so a test can check which dialogs were reached
    // and which were not.
    std::vector<std::string> asked;
};

TEST(CommonDialogTest, WhatTheResponderLeavesToTheUserGoesToTheInstalledDialogs) {
    // The test keeps its own shared pointer, so the list of requests can still be read after the
    // dialogs are handed over.
    auto dialogs = std::make_shared<AnsweringDialogs>();
    SetStandardDialogs(dialogs);
    // The responder answers the message box; the rest is left to the user.
    ResponderScope scope([](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::MessageBox && prompt.text == u"answered") {
            return IDOK;
        }
        // An empty optional means "not answered here" and passes the question on; it is different
        // from answering IDCANCEL.
        return std::nullopt;
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"answered", u"", MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, u"shown", u"", MB_RETRYCANCEL), IDRETRY);
    FileDialog file(true);
    EXPECT_EQ(file.DoModal(), IDOK);
    EXPECT_EQ(file.GetPathName(), u"/chosen");
    std::u16string folder;
    EXPECT_TRUE(BrowseForFolderDialog(nullptr, u"", folder, 0));
    EXPECT_EQ(folder, u"/picked");
    CHOOSECOLORW color{sizeof(CHOOSECOLORW), nullptr, 0, nullptr, 0};
    EXPECT_TRUE(ChooseColorW(&color));
    EXPECT_EQ(color.rgbResult, 7u);
    // The box with the text "answered" is absent: the responder dealt with it before the installed
    // dialogs were asked.
    EXPECT_EQ(dialogs->asked, (std::vector<std::string>{"box shown", "file", "folder", "colour"}));
    SetStandardDialogs(nullptr);

    // Without installed dialogs: no box and every dialog cancelled.
    SetLastError(0);
    EXPECT_EQ(MessageBoxW(nullptr, u"shown", u"", MB_OK), 0);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // The responder is still installed but leaves this to the user, and with no dialogs installed
    // the outcome is a cancel.
    EXPECT_EQ(file.DoModal(), IDCANCEL);
    EXPECT_FALSE(ChooseColorW(&color));
    char16_t text[8] = {};
    FINDREPLACEW find{sizeof(FINDREPLACEW), reinterpret_cast<HWND>(1), FR_DOWN, text, 8, 0};
    EXPECT_EQ(FindTextW(&find), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

// Collects the rectangles rather than counting them. The LPARAM carries a pointer to the caller's
// vector, which must live through the enumeration, and returning TRUE keeps the enumeration going.
BOOL CountMonitor(HMONITOR, HDC, RECT* rect, LPARAM data) {
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
    return TRUE;
}

TEST(MonitorTest, LayoutQueriesFindTheMonitorOfAPlace) {
    // The primary monitor, one to its left and above, one to its right.
    SetMonitorLayout({{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}},
                      {RECT{-1280, -200, 0, 824}, RECT{-1280, -200, 0, 824}},
                      {RECT{1920, 0, 3840, 1080}, RECT{1920, 30, 3840, 1080}}});
    // A monitor's handle is its position in the layout, starting at 1. The second rectangle is 400
    // wide with 300 of that at x >= 0, so the primary wins; the third has 300 of its 400 at x < 0.
    // The one at x = 5000 lies beyond the right edge at 3840, so the flags decide.
    const struct {
        RECT place;
        DWORD flags;
        int monitor;  // 0 for none
    } cases[] = {
        {RECT{100, 100, 200, 200}, MONITOR_DEFAULTTONULL, 1},
        {RECT{-100, 100, 300, 200}, MONITOR_DEFAULTTONULL, 1},  // most of it on the primary
        {RECT{-300, 100, 100, 200}, MONITOR_DEFAULTTONULL, 2},  // most of it on the left one
        {RECT{5000, 0, 5100, 100}, MONITOR_DEFAULTTONULL, 0},
        {RECT{5000, 0, 5100, 100}, MONITOR_DEFAULTTONEAREST, 3},
        {RECT{5000, 0, 5100, 100}, MONITOR_DEFAULTTOPRIMARY, 1},
    };
    for (const auto& testCase : cases) {
        HMONITOR monitor = MonitorFromRect(&testCase.place, testCase.flags);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(monitor),
                  static_cast<std::uintptr_t>(testCase.monitor))
            << testCase.place.left;
    }
    MONITORINFO info{sizeof info, {}, {}, 0};
    // The point is on the third monitor but above its work area, which starts at y = 30. The
    // lookup goes by the full monitor rectangle.
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{2000, 10}, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.rcWork.top, 30);
    EXPECT_EQ(info.dwFlags, 0u);
    std::vector<RECT> parts;
    // This strip straddles x = 0, the border between the first two monitors. The third begins at x
    // = 1920 and is not reported.
    const RECT clip{-10, 0, 10, 10};
    EXPECT_TRUE(
        EnumDisplayMonitors(nullptr, &clip, &CountMonitor, reinterpret_cast<LPARAM>(&parts)));
    ASSERT_EQ(parts.size(), 2u);
    // The second entry is the left monitor cut down to the strip, so x runs from -10 to 0 instead
    // of from -1280.
    EXPECT_EQ(parts[1].left, -10);
    EXPECT_EQ(parts[1].right, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 3);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);

    // The layout is shared state, so it is cleared at the end. Handle 3 then names nothing, and
    // the monitor count falls back to 1, not 0.
    SetMonitorLayout({});
    EXPECT_FALSE(GetMonitorInfoW(reinterpret_cast<HMONITOR>(std::uintptr_t{3}), &info));
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
}

}  // namespace
}  // namespace platform
