// The VT100 printer status, which follows the application's default printer. The other
// replies are cases in cases/ (device_attributes.txt, status_reports.txt, ...).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "terminal/emulation/testing/emulator_factory.h"

namespace {

TEST(RepliesTest, Vt100PrinterStatusFollowsTheDefaultPrinter) {
    for (const bool printer : {true, false}) {
        FakeSession session;
        FakeApplication app;
        app.hasDefaultPrinter = printer;
        std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT100", session, nullptr, &app);
        session.Feed("\033[?15n");
        emulator->RunReceived(session);
        EXPECT_EQ(session.replies, printer ? "\033[?10n" : "\033[?13n");
    }
}

}  // namespace
