// The Global Options "File Types" page on an X server as a person sees it: the types of the
// file-type tests' class root and three of the user's in the list, the first selected with its
// details, compared with a reviewed image in 8 x 8 blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../connect_test_support.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/connect/file_type_manager.h"
#include "linkdesk/connect/icon_manager.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/global_file_types_page.h"
#include "linkdesk/options/property_tree_dialog.h"
#include "platform/framework/modal_responder.h"
#include "platform/registry/registry_test_hooks.h"
#include "platform/tests/scoped_environment.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;

namespace {

// Used as the comparison's tolerance and as the limit for its result, so 24 passes and 25 fails.
constexpr int kPageTolerance = 24;

class FileTypesPageOnX11Test : public ConfigFolderTest {
protected:
    void SetUp() override {
        // The base comes before the check for a server, because TearDown also runs after a skip
        // and calls the base's TearDown in any case.
        ConfigFolderTest::SetUp();
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
        // The class root of the file-type tests, so that the list does not follow the machine.
        ResetRegistryForTesting();
        // Asked for only after the reset above, with ONDREL_REGISTRY_ROOT already set by the
        // member below, so that the folder belongs to this test's own registry.
        const std::string folder = GetHiveFolderForTesting(HKEY_CLASSES_ROOT);
        // copy_file does not create missing folders, so this one has to exist first. It is no
        // error if it is there already.
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(
            std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures/classes_hive.txt",
            folder + "/hive.txt", std::filesystem::copy_options::overwrite_existing);
        // The second reset follows the copy, so that nothing the registry held from before stands
        // in for the copied file.
        ResetRegistryForTesting();
    }
    // Undoes SetUp in reverse: the registry, whose files lie in the configuration folder's care,
    // is reset before the base cleans up.
    void TearDown() override {
        SetModalResponder({});
        ResetRegistryForTesting();
        ConfigFolderTest::TearDown();
    }

    // Adds one type of the user's. Fields without a parameter, such as the icon file and its
    // index, keep the defaults of FileTypeDefinition.
    static void AddType(FileTypeManager& types, const char16_t* name,
                        std::vector<const char16_t*> extensions, int transferType,
                        const char16_t* program) {
        FileTypeDefinition definition;
        definition.typeName = name;
        for (const char16_t* extension : extensions) {
            definition.extensions.Add(YUnicodeString(extension));
        }
        definition.transferType = transferType;
        definition.program = program;
        types.AddType(&definition);
    }

    // Initialised after the base class is constructed but before SetUp runs, so Native must give a
    // path without the base's SetUp.
    ScopedEnvironment registryRoot_{"ONDREL_REGISTRY_ROOT", Native("registry")};
};

TEST_F(FileTypesPageOnX11Test, TheListAndTheSelectedTypesDetailsLookAsReviewed) {
    FileTypeManager types;
    // The type without a program. The other two have one, the last with its path in quotes.
    AddType(types, u"Archive", {u"zip", u"tgz"}, kTransferBinary, u"");
    AddType(types, u"Text Document", {u"txt", u"log"}, kTransferAscii, u"/usr/bin/editor %1");
    AddType(types, u"Web Page", {u"htm", u"html"}, kTransferAscii,
            u"\"/usr/bin/browser\" --new-window %1");
    HIMAGELIST small = nullptr;
    HIMAGELIST large = nullptr;
    IconManager icons(&types, &small, &large);
    // Comes after the types are added, so the manager behind the icons already holds all three.
    icons.PrepareImageLists();
    bool changed = false;
    // The records hold plain pointers to the locals above, which therefore have to outlive the
    // page built from them.
    PageRecords records;
    records.fileTypes = &types;
    records.icons = &icons;
    records.fileTypesChanged = &changed;

    YPropertyTreeDialog dialog(u"Global Options", kPropertyTreeDialogIds, nullptr, nullptr,
                               nullptr);
    YDescriptorPage page(kGlobalFileTypesPage, records);
    // The page is passed by address and has to be added before DoModal. It is declared after the
    // dialog, so it is destroyed first, when the dialog has already closed.
    dialog.AddPage(&page);
    SetModalResponder([](const ModalPrompt& prompt) -> std::optional<int> {
        // No template id is checked, since the options dialog is the one dialog this test opens.
        // Other kinds of prompt are cancelled.
        if (prompt.kind != ModalPrompt::Kind::Dialog) {
            return IDCANCEL;
        }
        const unsigned long xid = X11WindowOf(prompt.window);
        EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
        const std::string written = ::testing::TempDir() + "global_file_types.png";
        // The empty list leaves no area out: the whole picture is compared, so nothing that varies
        // from run to run may show on the page.
        EXPECT_LE(
            x11test::CompareWithReviewedImage(
                prompt.window, std::string(ONDREL_CONNECT_X11_FIXTURES) + "/global_file_types.png",
                written, kPageTolerance, {}),
            kPageTolerance)
            << "compare " << written << " with the reviewed global_file_types.png";
        return IDCANCEL;
    });
    dialog.DoModal();
    // Showing the page, with its first type selected, and cancelling it must not count as a change
    // to the types.
    EXPECT_FALSE(changed);
    // The image lists are destroyed only once DoModal has returned, because the page's list can
    // draw from them while it is open.
    ImageList_Destroy(small);
    ImageList_Destroy(large);
}

}  // namespace
