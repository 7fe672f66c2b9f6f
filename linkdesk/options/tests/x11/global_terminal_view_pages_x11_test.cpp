// The Global Options pages of the terminal branch (Terminal, Appearance, ANSI Color, the
// colour schemes' Advanced, the branch's Advanced) and the file-transfer View, FTP and Sound
// pages on an X server of the tests' own: each page selected in the dialog, painted,
// captured and compared in 8 x 8 blocks with its reviewed image (screenshots/global_ID.png).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/global_pages_fixture.h"

using namespace platform;
using namespace dialogtest;

namespace {

using GlobalTerminalViewPagesOnX11Test = X11DialogTest<GlobalPagesTest>;

TEST_F(GlobalTerminalViewPagesOnX11Test, EachPageIsPainted) {
    // One sound file, so that a play button shows its icon (a file that exists, for OK).
    ::setenv("ONDREL_SOUND_TEST_FOLDER", Native("config/").c_str(), 1);
    config->Set(opt::global::ConnectSoundFile,
                YUnicodeString(u"%ONDREL_SOUND_TEST_FOLDER%global.ini"));
    config->Checkpoint();
    for (const PageDescriptor* descriptor : kGlobalTerminalViewPages) {
        const std::string name = "global_" + std::to_string(descriptor->templateId);
        SCOPED_TRACE(name);
        GlobalPagesDialog dialog(*config.Get(), kGlobalTerminalViewPages);
        ExpectPainted(dialog, name, [&] { dialog.Show(descriptor->templateId); });
        config->Rollback();
    }
    ::unsetenv("ONDREL_SOUND_TEST_FOLDER");
}

}  // namespace
