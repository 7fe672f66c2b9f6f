// The file dialog as a person uses it, in a fixture folder: what it lists, folders opened,
// filters, typed names and paths, multiple selection, the checks the flags ask for, and
// the caller's captions.
#include <gtest/gtest.h>

#include "dialogs_test_support.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/list_box.h"
#include "platform/dialogs/file_chooser.h"
#include "platform/dialogs/folder_listing.h"
#include "platform/find_files.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"

namespace platform {
namespace {

using dialogtest::Click;
using dialogtest::DialogDriver;
using dialogtest::FixtureFolder;
using dialogtest::ItemText;

// Drives real FileDialog objects through DoModal while a DialogDriver callback plays the user. The
// callback reads or changes the open dialog's controls, then returns the id of the button to
// press, or nullopt when it has already acted itself. While the dialog stays open the callback
// runs again with a higher attempt number, starting at 1, which is how a test scripts several
// presses of OK. What it sees goes into locals captured by reference, checked after DoModal
// returns. The last test opens no dialog and calls the filter, pattern and path functions
// directly.
std::vector<std::u16string> Listed(HWND dialog) {
    return dialogtest::ListBoxItems(GetDlgItem(dialog, kFileListId));
}

// Replaces the whole content of the name box, so a second call does not append to the first. The
// dialog acts on the text only when OK is pressed afterwards.
void Type(HWND dialog, const std::u16string& text) {
    SetWindowTextW(GetDlgItem(dialog, kFileNameBoxId), text.c_str());
}

class FileChooserTest : public ::testing::Test {
protected:
    // b.log is created before A.txt, so the expected order cannot come from creation order. The
    // two dot names appear in no expected list, and a listing that showed them would fail the
    // tests. c.txt shows up only once sub has been opened.
    void SetUp() override {
        fixture_.AddFolder("sub");
        fixture_.AddFolder(".cache");
        fixture_.AddFile("b.log");
        fixture_.AddFile("A.txt");
        fixture_.AddFile(".hidden");
        fixture_.AddFile("sub/c.txt");
    }
    FixtureFolder fixture_;
};

// One run of the callback takes all three snapshots: at the start, after the filter change and
// inside sub. A second run would add more lists and break the size check, which also guards the
// indexing below it.
TEST_F(FileChooserTest, ListsFoldersThenMatchingFilesAndFollowsTheFilter) {
    std::vector<std::vector<std::u16string>> seen;
    DialogDriver driver([&](HWND dialog, int) -> std::optional<int> {
        seen.push_back(Listed(dialog));
        // The second filter, then into the sub-folder by a typed name.
        SendMessageW(GetDlgItem(dialog, kFileTypeBoxId), CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL does not notify the parent, so the message a user's choice would cause is
        // sent by hand. Without it the list would still show the first filter.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeBoxId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFileTypeBoxId)));
        seen.push_back(Listed(dialog));
        Type(dialog, u"sub");
        // OK is clicked here rather than returned, because opening a folder leaves the dialog up
        // and the same run still has to read the new list.
        Click(dialog, IDOK);
        seen.push_back(Listed(dialog));
        Type(dialog, u"c");  // the default extension finds c.txt
        return IDOK;
    });
    // The default extension is given as a pattern here, while other tests pass a plain txt; a
    // typed "c" must come back as c.txt either way. The trailing slash makes the path a start
    // folder with no file name.
    FileDialog dialog(true, u"*.txt", fixture_.Path() + u"/", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      u"All Files (*.*)|*.*|Text Files (*.txt)|*.txt||");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), fixture_.Path("sub/c.txt"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<std::u16string>{u"sub/", u"A.txt", u"b.log"}));
    // The filter drops b.log but keeps sub/: folders are listed whatever the pattern, or the user
    // could not reach files below them.
    EXPECT_EQ(seen[1], (std::vector<std::u16string>{u"sub/", u"A.txt"}));
    EXPECT_EQ(seen[2], (std::vector<std::u16string>{u"c.txt"}));
}

TEST_F(FileChooserTest, TypedNamesPathsAndPatterns) {
    const struct {
        const char* name;
        bool open;
        DWORD flags;
        std::vector<std::u16string> typed;  // one per press of OK
        // Handed to the driver for the message boxes the dialog opens, first answer first. A row
        // may expect a box and give no answer, as the missing file does.
        std::deque<int> boxAnswers;
        // The exact number of message boxes, so an unexpected question fails a row as surely as a
        // missing one.
        std::size_t boxes;
        LONG_PTR result;
        // Compared only when the result is IDOK, so cancelled rows leave it empty.
        std::u16string chosen;  // relative to the fixture
    } cases[] = {
        {"an existing file", true, OFN_FILEMUSTEXIST, {u"A.txt"}, {}, 0, IDOK, u"A.txt"},
        {"a missing file is refused",
         true,
         OFN_FILEMUSTEXIST,
         {u"missing.txt", u"b.log"},
         {},
         1,
         IDOK,
         u"b.log"},
        {"a path through a folder",
         true,
         OFN_FILEMUSTEXIST,
         {u"sub/../sub/c.txt"},
         {},
         0,
         IDOK,
         u"sub/c.txt"},
        {"a pattern filters", true, 0, {u"*.log"}, {}, 0, IDCANCEL, u""},
        {"a new name saved with the default extension",
         false,
         OFN_OVERWRITEPROMPT,
         {u"new"},
         {},
         0,
         IDOK,
         u"new.txt"},
        {"overwriting asked and refused, then agreed",
         false,
         OFN_OVERWRITEPROMPT,
         {u"A.txt", u"A.txt"},
         {IDNO, IDYES},
         2,
         IDOK,
         u"A.txt"},
        {"a missing folder refused",
         false,
         OFN_PATHMUSTEXIST,
         {u"nowhere/x.txt"},
         {},
         1,
         IDCANCEL,
         u""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::u16string> listedAfterPattern;
        // A new driver for each row, so that the attempts and the recorded boxes start afresh.
        DialogDriver driver(
            [&](HWND dialog, int attempt) -> std::optional<int> {
                // Reached when the last typed name did not end the dialog. For the pattern row,
                // attempt 1 types *.log and attempt 2 is greater than 1, so the filtered list is
                // read and the dialog cancelled. In the overwrite row, attempts 1 and 2 use
                // entries 0 and 1, and the second is accepted.
                if (static_cast<std::size_t>(attempt) > testCase.typed.size()) {
                    listedAfterPattern = Listed(dialog);
                    return IDCANCEL;
                }
                Type(dialog, testCase.typed[static_cast<std::size_t>(attempt - 1)]);
                return IDOK;
            },
            testCase.boxAnswers);
        FileDialog dialog(testCase.open, u"txt", fixture_.Path() + u"/", testCase.flags);
        EXPECT_EQ(dialog.DoModal(), testCase.result);
        EXPECT_EQ(driver.boxes.size(), testCase.boxes);
        if (testCase.result == IDOK) {
            // For the row that types sub/../sub/c.txt this also shows that the path comes back
            // with its ".." resolved.
            EXPECT_EQ(dialog.GetPathName(), fixture_.Path() + u"/" + testCase.chosen);
        }
        if (testCase.typed.front() == u"*.log") {
            EXPECT_EQ(listedAfterPattern, (std::vector<std::u16string>{u"sub/", u"b.log"}));
        }
    }
}

TEST_F(FileChooserTest, SeveralFilesChosenFromTheList) {
    DialogDriver driver([&](HWND dialog, int) -> std::optional<int> {
        const HWND list = GetDlgItem(dialog, kFileListId);
        // Index 0 is the folder sub/, so the files start at 1. LB_SETSEL works only on a
        // multiple-selection list, which OFN_ALLOWMULTISELECT asks for below.
        SendMessageW(list, LB_SETSEL, TRUE, 1);  // A.txt
        SendMessageW(list, LB_SETSEL, TRUE, 2);  // b.log
        // LB_SETSEL sends no notification either; this one makes the dialog write the quoted names
        // into the name box, from which OK takes its choice.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileListId, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        EXPECT_EQ(ItemText(dialog, kFileNameBoxId), u"\"A.txt\" \"b.log\"");
        return IDOK;
    });
    FileDialog dialog(true, u"", fixture_.Path() + u"/", OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathNames(),
              (std::vector<std::u16string>{fixture_.Path("A.txt"), fixture_.Path("b.log")}));
}

// A caller that renames the OK button, hides Cancel and keeps the dialog open once.
class AddingDialog : public FileDialog {
public:
    explicit AddingDialog(std::u16string folder) : FileDialog(true, u"", std::move(folder)) {}
    void OnInitDone() override {
        SetControlText(IDOK, u"&Add");
        HideControl(IDCANCEL);
    }
    // Returning true keeps the dialog open. The path is stored first, so the size is 1 on the
    // first call (stay open) and 2 on the second (accept and close).
    bool OnFileNameOK() override {
        added.push_back(GetPathName());
        return added.size() < 2;
    }
    std::vector<std::u16string> added;
};

TEST_F(FileChooserTest, TheCallersCaptionsAndItsChoiceToStayOpen) {
    std::vector<std::u16string> okTexts;
    // Starts as true so that the check below fails if the callback never ran.
    bool cancelShown = true;
    DialogDriver driver([&](HWND dialog, int) -> std::optional<int> {
        okTexts.push_back(ItemText(dialog, IDOK));
        cancelShown = IsWindowVisible(GetDlgItem(dialog, IDCANCEL)) != FALSE;
        Type(dialog, u"A.txt");
        return IDOK;
    });
    AddingDialog dialog(fixture_.Path() + u"/");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(okTexts, (std::vector<std::u16string>{u"&Add", u"&Add"}));
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(dialog.added,
              (std::vector<std::u16string>{fixture_.Path("A.txt"), fixture_.Path("A.txt")}));
}

// A caller's template below the file dialog: a list the chosen files are added to, and a
// button of its own that ends the dialog.
constexpr UINT kUploadTemplateId = 1547;
constexpr UINT kUploadListId = 1104;
// Not IDOK, although the caption is &OK: the click must reach the caller's own handler and not the
// file dialog's OK.
constexpr UINT kUploadDoneId = 1433;
constexpr DialogItemTemplate kUploadItems[] = {
    {WC_LISTBOX, u"", kUploadListId, WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 0, 7, 2, 200, 40},
    {WC_BUTTON, u"&OK", kUploadDoneId, WS_VISIBLE | WS_TABSTOP, 0, 218, 2, 55, 14},
};
// The last value is the number of entries in kUploadItems and has to change with them.
constexpr DialogTemplate kUploadTemplate{kUploadTemplateId,
                                         WS_CHILD | DS_SETFONT,
                                         0,
                                         0,
                                         0,
                                         280,
                                         46,
                                         u"",
                                         u"MS Shell Dlg",
                                         8,
                                         kUploadItems,
                                         2};
constexpr ResourceTables kUploadResources{&kUploadTemplate, 1, nullptr, 0, nullptr, 0, nullptr, 0,
                                          nullptr,          0, nullptr, 0, nullptr, 0};

class UploadListDialog : public FileDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit UploadListDialog(std::u16string folder)
        : FileDialog(true, u"", std::move(folder),
                     OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY) {
        childTemplateId = kUploadTemplateId;
    }
    void OnInitDone() override {
        SetControlText(IDOK, u"&Add");
        HideControl(IDCANCEL);
    }
    // Always true, so OK only adds to the list and never ends the dialog; the template's own
    // button is the way out. Emptying the name box readies it for the next file.
    bool OnFileNameOK() override {
        SendMessageW(GetDlgItem(kUploadListId), LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(GetPathName().c_str()));
        SetControlText(kFileNameBoxId, u"");
        return true;
    }
    // Copies the list before asking the dialog to close, since its items go with the window. The
    // closing command is Cancel's, so DoModal returns IDCANCEL even though files were added.
    void OnDone() {
        uploads = dialogtest::ListBoxItems(GetDlgItem(kUploadListId));
        SendMessageW(GetFileDialogWindow(), WM_COMMAND, IDCANCEL, 0);
    }
    std::vector<std::u16string> uploads;
};

// Handles the template's button here and leaves the other messages to FileDialog's map. The map is
// static because the caller receives a pointer to it.
const MessageMap* UploadListDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&UploadListDialog::OnDone>(kUploadDoneId),
    };
    static const MessageMap map = MessageMap::Of<FileDialog>(entries);
    return &map;
}

TEST_F(FileChooserTest, ACallersTemplateSitsBelowAndItsControlsAreTheCallers) {
    // Must come before DoModal, which needs the template that childTemplateId names.
    RegisterResources(reinterpret_cast<HMODULE>(std::uintptr_t{0x1547}), &kUploadResources);
    RECT host{};
    RECT child{};
    DialogDriver driver([&](HWND dialog, int attempt) -> std::optional<int> {
        const HWND list = GetDlgItem(dialog, kFileListId);
        if (attempt == 1) {
            GetWindowRect(list, &host);
            HWND childWindow = nullptr;
            // The template's window is recognised by the list it holds.
            for (HWND window : ChildWindows(dialog)) {
                if (GetDlgItem(window, kUploadListId) != nullptr) {
                    childWindow = window;
                }
            }
            EXPECT_NE(childWindow, nullptr);
            GetWindowRect(childWindow, &child);
        }
        if (attempt <= 2) {
            Type(dialog, attempt == 1 ? u"A.txt" : u"b.log");
            return IDOK;  // "&Add": the dialog stays open
        }
        EXPECT_EQ(ItemText(dialog, kFileNameBoxId), u"");
        for (HWND window : ChildWindows(dialog)) {
            if (const HWND done = GetDlgItem(window, kUploadDoneId)) {
                // BM_CLICK makes the button notify its parent as a mouse click would, which leads
                // to OnDone. The callback then returns nullopt, as no further press is wanted.
                SendMessageW(done, BM_CLICK, 0, 0);
            }
        }
        return std::nullopt;
    });
    UploadListDialog dialog(fixture_.Path() + u"/");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_GE(child.top, host.bottom);  // below the dialog's own controls
    EXPECT_EQ(dialog.uploads,
              (std::vector<std::u16string>{fixture_.Path("A.txt"), fixture_.Path("b.log")}));
}

TEST(FolderListingTest, FiltersPatternsAndPaths) {
    const std::vector<dialogs::FileFilter> filters =
        dialogs::ParseFilter(u"Scripts (*.vbs; *.js)|*.vbs; *.js|All Files (*.*)|*.*||ignored|*.x");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, u"Scripts (*.vbs; *.js)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::u16string>{u"*.vbs", u"*.js"}));
    const struct {
        const char16_t* name;
        const char16_t* pattern;
        bool matches;
    } patterns[] = {
        {u"a.VBS", u"*.vbs", true},  {u"a.vbs.bak", u"*.vbs", false}, {u"noext", u"*.*", true},
        {u"abc", u"a?c", true},      {u"ac", u"a?c", false},          {u"aXbXc", u"a*b*c", true},
        {u"session", u"*ion", true}, {u"x.log", u"*.txt", false},
    };
    // "*.*" also matches a name without a dot, "?" stands for exactly one character (so "ac" fails
    // "a?c"), and a.VBS matches *.vbs with true as the last argument.
    for (const auto& c : patterns) {
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern, true), c.matches)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
    const struct {
        const char16_t* typed;
        const char16_t* resolved;
    } paths[] = {
        {u"a.txt", u"/srv/logs/a.txt"}, {u"../x", u"/srv/x"},      {u"/etc//hosts", u"/etc/hosts"},
        {u"../../../..", u"/"},         {u"./b/", u"/srv/logs/b"},
    };
    // Relative names start from /srv/logs and absolute ones ignore it. Climbing past the root
    // stays at "/", and doubled or trailing slashes disappear.
    for (const auto& c : paths) {
        EXPECT_EQ(dialogs::ResolvePath(u"/srv/logs", c.typed), c.resolved);
    }
    EXPECT_EQ(dialogs::FolderChain(u"/srv/logs"),
              (std::vector<std::u16string>{u"/", u"/srv", u"/srv/logs"}));
}

}  // namespace
}  // namespace platform
