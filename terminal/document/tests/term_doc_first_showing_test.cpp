// What the window's first showing does to the active session's cursor: it goes home while
// the session has shown nothing, and stays where output put it once the session has (a
// window manager may activate the window only after the first output came).
#include <gtest/gtest.h>

#include "terminal/document/tests/document_fixture.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/session/term_session.h"

namespace {

class TermDocFirstShowingTest : public DocumentTest {};

TEST_F(TermDocFirstShowingTest, TheCursorGoesHomeOnlyWhileTheSessionHasShownNoOutput) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"alpha");
    OpenFirst(*config.Get());
    TermSession& session = *doc_->GetActiveSession();
    TermScreen& screen = session.GetScreen();

    screen.SetCursorRow(3);
    screen.SetCursorColumn(4, true);
    RoleOf<IFrameDocument>().HomeActiveCursor();
    EXPECT_EQ(screen.GetCursorRow(), 0);
    EXPECT_EQ(screen.GetCursorColumn(), 0);

    doc_->Modes().InjectReceivedData("Welcome\r\n$ ", 11);
    while (doc_->ProcessPendingInput()) {
    }
    ASSERT_TRUE(session.HasShownOutput());
    RoleOf<IFrameDocument>().HomeActiveCursor();
    EXPECT_EQ(screen.GetCursorRow(), 1);
    EXPECT_EQ(screen.GetCursorColumn(), 2);
}

}  // namespace
