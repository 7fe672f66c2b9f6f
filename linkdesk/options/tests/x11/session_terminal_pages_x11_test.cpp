// The session's Terminal, Window, Emulation, Modes, Emacs, Mapped Keys, Advanced and
// Appearance pages on an X server of the tests' own, each alone in an options dialog over the
// fixture configuration, painted, captured and compared in 8 x 8 blocks with a reviewed
// image (screenshots/session_ID.png).
#include <gtest/gtest.h>

#include <string>

#include "linkdesk/keymap/keymap.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/session_appearance_page.h"
#include "linkdesk/options/pages/session_emulation_pages.h"
#include "linkdesk/options/pages/session_mapped_keys_page.h"
#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/options/property_tree_dialog.h"
#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/fixture_config.h"

using namespace platform;
using namespace dialogtest;

namespace {

using SessionTerminalPagesOnX11Test = X11DialogTest<FixtureConfigTest>;

TEST_F(SessionTerminalPagesOnX11Test, EachPageIsPainted) {
    // A few assignments, so that the mapped keys' list has rows to show.
    Keymap& keys = sampleSession->GetTerminalConfig().Option(opt::KeymapV2);
    keys.SetKeyCode(IKeymap::kCtrl | 0x70, IKeymap::kFunctionSend);
    keys.SetKeyValue(IKeymap::kCtrl | 0x70, u"ls -l\\r");
    keys.SetKeyCode(IKeymap::kAlt | IKeymap::kExtended | 0x24, IKeymap::kFunctionRun);
    keys.SetKeyValue(IKeymap::kAlt | IKeymap::kExtended | 0x24, u"logon.vbs");
    PageRecords records;
    records.editCurrentModes = true;
    auto config = GetGlobalConfig();
    for (const PageDescriptor* descriptor :
         {&kSessionTerminalPage, &kSessionWindowPage, &kSessionEmulationPage, &kSessionModesPage,
          &kSessionEmacsPage, &kSessionMappedKeysPage, &kSessionEmulationAdvancedPage,
          &kSessionAppearancePage}) {
        const std::string name = "session_" + std::to_string(descriptor->templateId);
        SCOPED_TRACE(name);
        YPropertyTreeDialog dialog(u"Session Options - Sample", kPropertyTreeDialogIds, nullptr,
                                   nullptr, nullptr);
        records.global = config.Get();
        records.session = sampleSession.Get();
        YDescriptorPage page(*descriptor, records);
        dialog.AddPage(&page);
        ExpectPainted(dialog, name);
    }
}

}  // namespace
