// The terminal view shows the document's active session: what the session's screen holds
// is painted through the display, the session's own state survives switching between
// sessions, and a forgotten session is let go.
#include <gtest/gtest.h>

#include <algorithm>

#include "terminal/view/tests/view_fixture.h"

namespace {

bool AnyRunHas(const std::vector<std::string>& runs, const std::string& text) {
    return std::any_of(runs.begin(), runs.end(), [&text](const std::string& run) {
        return run.find(text) != std::string::npos;
    });
}

class TermViewTest : public ViewFixture {};

TEST_F(TermViewTest, ShowsTheSessionItIsGivenAndWhatArrivesForIt) {
    OpenView(plainDocument_);
    MakeSession();
    FakeTermStream& stream = ConnectFake();
    view_->SetSession(session_.Get());
    Pump();
    stream.Receive("hello from the host");
    Idle();
    Pump();
    EXPECT_TRUE(AnyRunHas(TakeDrawnText(), "hello from the host"));
    EXPECT_EQ(view_->GetSession(), session_.Get());
}

TEST_F(TermViewTest, ASecondSessionReplacesTheFirstAndTheFirstNoLongerPaints) {
    OpenView(plainDocument_);
    MakeSession();
    FakeTermStream& first = ConnectFake();
    YUnknownPointer<TermSession> firstSession = session_;
    view_->SetSession(firstSession.Get());
    MakeSession();
    FakeTermStream& second = ConnectFake();
    view_->SetSession(session_.Get());
    Pump();
    TakeDrawnText();

    first.Receive("background output");
    firstSession->DoIdleWork();
    second.Receive("foreground output");
    Idle();
    Pump();
    const std::vector<std::string> runs = TakeDrawnText();
    EXPECT_TRUE(AnyRunHas(runs, "foreground output"));
    EXPECT_FALSE(AnyRunHas(runs, "background output"));

    // Shown again, the first session paints what arrived while it was hidden.
    view_->SetSession(firstSession.Get());
    Pump();
    EXPECT_TRUE(AnyRunHas(TakeDrawnText(), "background output"));
}

TEST_F(TermViewTest, AForgottenSessionIsNoLongerShownNorHeld) {
    OpenView(plainDocument_);
    MakeSession();
    ConnectFake();
    view_->SetSession(session_.Get());
    view_->ForgetSession(*session_.Get());
    EXPECT_EQ(view_->GetSession(), nullptr);
    // The view held the only other reference: the fixture's is now the last.
    TermSession* session = session_.Get();
    session->AddRef();
    EXPECT_EQ(session->Release(), 1u);
}

}  // namespace
