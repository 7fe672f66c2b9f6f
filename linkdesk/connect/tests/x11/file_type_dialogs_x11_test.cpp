// The file-type dialogs on an X server as a person sees them: a type being edited with its
// icon, its extensions and its lists, and the icons of a library to pick from, each
// compared with a reviewed image in 8 x 8 blocks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../connect_test_support.h"
#include "linkdesk/connect/change_icon_dialog.h"
#include "linkdesk/connect/edit_file_types_dialog.h"
#include "linkdesk/connect/file_type_resources.h"
#include "linkdesk/connect/icon_manager.h"
#include "platform/drawing/tests/icon_file_builders.h"
#include "platform/framework/modal_responder.h"
#include "platform/registry/registry_test_hooks.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;

namespace {

// Serves both as the comparison's own tolerance and as the limit for its result: 24 passes, 25
// fails.
constexpr int kTolerance = 24;
const std::string kReviewedImages = ONDREL_CONNECT_X11_FIXTURES;

// Stands on the plain test class, so it looks after the modal responder and the registry itself.
// Each test sets its responder through CompareWhenShown before it opens a dialog.
class FileTypeDialogsOnX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
        // The members are built before SetUp runs, so ONDREL_REGISTRY_ROOT already names the
        // temporary folder when the registry is reset.
        ResetRegistryForTesting();
    }
    // GoogleTest calls this even after a skipped SetUp, so neither step may depend on SetUp having
    // finished. The members are destroyed later, so the variable still names the temporary folder
    // during the reset.
    void TearDown() override {
        SetModalResponder({});
        ResetRegistryForTesting();
    }
    std::u16string Write(const std::string& name, const std::string& bytes) {
        const std::string path = temp_.Path() + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is handed out. Binary mode keeps them unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return ToUtf16(path, CP_UTF8);
    }
    // Answers the dialog of `templateId` by comparing it with its reviewed image, leaving out
    // the control `blankedId` (0: none), which shows the test's own temporary path.
    void CompareWhenShown(UINT templateId, const std::string& name, int blankedId = 0) {
        // The responder runs later, inside DoModal, when the arguments of this call are gone;
        // hence the captures by value. Each call replaces the responder of the one before.
        SetModalResponder(
            [templateId, name, blankedId](const ModalPrompt& prompt) -> std::optional<int> {
                // An unexpected message box or other dialog is cancelled, so that it cannot hold
                // up the run waiting for a person.
                if (prompt.kind != ModalPrompt::Kind::Dialog || prompt.templateId != templateId) {
                    return IDCANCEL;
                }
                const unsigned long xid = X11WindowOf(prompt.window);
                EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
                std::vector<RECT> blanked;
                if (blankedId != 0) {
                    RECT rect{};
                    GetWindowRect(GetDlgItem(prompt.window, blankedId), &rect);
                    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
                    // GetWindowRect gives screen coordinates, but the area to leave out is given
                    // relative to the client area. With the client area at (100, 50), a control
                    // from (110, 80) to (310, 100) becomes {10, 30, 210, 50}.
                    ScreenToClient(prompt.window, &corners[0]);
                    ScreenToClient(prompt.window, &corners[1]);
                    rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
                    blanked.push_back(rect);
                }
                const std::string written = ::testing::TempDir() + name + ".png";
                EXPECT_LE(x11test::CompareWithReviewedImage(prompt.window,
                                                            kReviewedImages + "/" + name + ".png",
                                                            written, kTolerance, blanked),
                          kTolerance)
                    << "compare " << written << " with the reviewed " << name << ".png";
                // Cancelling lets DoModal return without accepting anything in the dialog.
                return IDCANCEL;
            });
    }

    // Has to stay above registryRoot_, whose initialiser uses its path. Destruction runs the other
    // way round, so the variable is restored before the folder object goes.
    TempFolder temp_;
    ScopedEnvironment registryRoot_{"ONDREL_REGISTRY_ROOT", temp_.Path() + "/registry"};
};

TEST_F(FileTypeDialogsOnX11Test, EditingATypeAndPickingItsIconLookAsReviewed) {
    // The library holds icons with the ids 5, 9, 12 and 14. The ids have gaps, so an id cannot be
    // mistaken for a position.
    const std::u16string library = Write(
        "icons.dll", icon_fixtures::Executable(
                         {{5, {{32, 4}}}, {9, {{32, 8}}}, {12, {{32, 24}}}, {14, {{32, 32}}}}));
    FileTypeDefinition definition;
    definition.typeName = u"Web Page";
    definition.extensions.Add(u"shtml");
    definition.extensions.Add(u"htm");
    definition.extensions.Add(u"html");
    definition.transferType = kTransferAscii;
    definition.remoteFileOpenAction = kRemoteOpenOpen;
    definition.program = u"/usr/bin/browser --new-window %1";
    definition.iconFile = library.c_str();
    // By the Windows convention a negative index names a resource id: -9 means the icon with the
    // id 9, which is the second in the library.
    definition.iconIndex = -9;

    HIMAGELIST small = nullptr;
    HIMAGELIST large = nullptr;
    IconManager icons(nullptr, &small, &large);
    CompareWhenShown(IDD_EDIT_FILE_TYPES, "edit_file_types");
    {
        // The inner block destroys this dialog before the responder is replaced for the next one.
        EditFileTypesDialog dialog(&definition, nullptr, &icons);
        dialog.DoModal();
    }

    YUnicodeString file(library.c_str());
    // Again an id, here 12, the third icon. The dialog gets pointers to the file and the index, so
    // both are declared before it and outlive it.
    int index = -12;
    CompareWhenShown(IDD_CHANGE_ICON, "change_icon", IDC_CHANGE_ICON_FILE);
    ChangeIconDialog dialog(&file, &index);
    dialog.DoModal();
}

}  // namespace
