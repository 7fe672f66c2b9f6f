// The Global Options dialog's tests: the fixture configuration with the client programs a
// test installs (the terminal program alone by default, so that the terminal branch shows),
// the dialog run on it with a step that drives it, and the tree's text outline.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/options/global_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/controls/tree_view.h"

class GlobalOptionsTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        GlobalOptionsDialog::DeleteStateMap();
        InstallPrograms({"Ondrel"});
        config = GetGlobalConfig();
        config->Checkpoint();
    }
    void TearDown() override {
        config = YUnknownPointer<GlobalConfig>();
        InstallPrograms({});
        GlobalOptionsDialog::DeleteStateMap();
        FixtureConfigTest::TearDown();
    }

    // The client programs found beside the library: "Ondrel", "Quelltern", "Ferrowin".
    void InstallPrograms(const std::vector<std::string>& programs) {
        std::filesystem::remove_all(Native("programs"));
        std::filesystem::create_directories(Native("programs"));
        for (const std::string& program : programs) {
            NoteFields fields;
            fields.versionMS = (program == "Ferrowin" ? 3u : 5u) << 16;
            WriteBytes("programs/" + program, ElfFile(&fields));
        }
        DetectClientApplications(Path("programs"));
    }

    // Runs the dialog on the process's configuration; `step` drives the open dialog and
    // answers with its end. The texts of the message boxes shown go into `messages`.
    platform::LONG_PTR Run(const std::function<std::optional<int>(GlobalOptionsDialog&)>& step,
                           std::vector<std::u16string>* messages = nullptr) {
        GlobalOptionsDialog* live = nullptr;
        dialogtest::DialogDriver driver(
            [&](platform::HWND, int) -> std::optional<int> { return step(*live); });
        const platform::LONG_PTR result = ShowGlobalOptionsDialog(
            YUnicodeString(), true, false, false, 500, true, nullptr, nullptr, nullptr, &live);
        if (messages != nullptr) {
            *messages = driver.messages;
        }
        return result;
    }

    YUnknownPointer<GlobalConfig> config;
};

// The tree as text: "General{Default Session} Tabs", a page's children in braces.
inline std::string TreeOutline(platform::HWND tree, platform::HTREEITEM first) {
    std::string outline;
    for (platform::HTREEITEM item = first; item != nullptr;
         item = reinterpret_cast<platform::HTREEITEM>(
             platform::SendMessageW(tree, platform::TVM_GETNEXTITEM, platform::TVGN_NEXT,
                                    reinterpret_cast<platform::LPARAM>(item)))) {
        char16_t text[64] = {};
        platform::TVITEMW data{};
        data.mask = platform::TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = 64;
        platform::SendMessageW(tree, platform::TVM_GETITEMW, 0,
                               reinterpret_cast<platform::LPARAM>(&data));
        if (!outline.empty()) {
            outline += ' ';
        }
        outline += platform::FromUtf16(text, platform::CP_UTF8);
        const auto child = reinterpret_cast<platform::HTREEITEM>(
            platform::SendMessageW(tree, platform::TVM_GETNEXTITEM, platform::TVGN_CHILD,
                                   reinterpret_cast<platform::LPARAM>(item)));
        if (child != nullptr) {
            outline += "{" + TreeOutline(tree, child) + "}";
        }
    }
    return outline;
}

inline std::string TreeOutline(platform::HWND tree) {
    return TreeOutline(tree, reinterpret_cast<platform::HTREEITEM>(platform::SendMessageW(
                                 tree, platform::TVM_GETNEXTITEM, platform::TVGN_ROOT, 0)));
}
