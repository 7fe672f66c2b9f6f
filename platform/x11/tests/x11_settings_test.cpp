// The desktop's settings: XSETTINGS records read in either byte order (and refused when cut
// short or overlong), and a settings manager's caret blink rate becoming the caret blink
// time, told to the program's windows, as the manager starts and changes it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
// clang-format on

#include <map>
#include <string>
#include <vector>

#include "platform/framework/system_metrics.h"
#include "platform/synch.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_settings.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

using x11test::Recorded;

struct IntegerSetting {
    std::string name;
    long value;
};

// An _XSETTINGS_SETTINGS record: the integers, then a string and a colour setting.
std::vector<unsigned char> SettingsRecord(const std::vector<IntegerSetting>& integers,
                                          bool mostFirst = false) {
    std::vector<unsigned char> bytes;
    // Appends the low bytes of a number in the record's byte order. 1000 is 0x3E8, so four bytes
    // come out as E8 03 00 00, or as 00 00 03 E8 with the most significant first.
    auto number = [&](unsigned long value, int width) {
        for (int byte = 0; byte < width; ++byte) {
            const int shift = 8 * (mostFirst ? width - 1 - byte : byte);
            bytes.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
        }
    };
    // Writes a two-byte length, the characters, then zeros up to a multiple of four. The length
    // counts no padding: "Net/CursorBlink" is stored as 15 but takes 16 bytes. Rounding the whole
    // record's size works because each setting starts on such a multiple.
    auto name = [&](const std::string& text) {
        number(text.size(), 2);
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.resize((bytes.size() + 3) & ~std::size_t{3});
    };
    bytes = {static_cast<unsigned char>(mostFirst ? 1 : 0), 0, 0, 0};
    number(7, 4);                    // serial
    // The two extra settings are the string and the colour appended below; the count must match
    // what follows.
    number(integers.size() + 2, 4);  // settings
    for (const IntegerSetting& setting : integers) {
        // Type 0 is an integer; the second byte is unused. After the name come the setting's own
        // serial and its value, four bytes each.
        bytes.push_back(0);
        bytes.push_back(0);
        name(setting.name);
        number(0, 4);
        number(static_cast<unsigned long>(setting.value), 4);
    }
    bytes.push_back(1);  // a string
    bytes.push_back(0);
    name("Net/ThemeName");
    number(0, 4);
    number(5, 4);
    for (char c : std::string("Adwai")) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    bytes.resize((bytes.size() + 3) & ~std::size_t{3});
    // The colour's four 16-bit channels fill the last eight bytes. They are all zero, so they read
    // the same in either byte order.
    bytes.push_back(2);  // a colour
    bytes.push_back(0);
    name("Gtk/Color");
    number(0, 4);
    number(0, 4);
    number(0, 4);
    return bytes;
}

TEST(X11SettingsTest, RecordsAreReadInEitherOrderAndRefusedWhenBroken) {
    const std::vector<IntegerSetting> blink{{"Net/CursorBlink", 1}, {"Net/CursorBlinkTime", 1000}};
    for (bool mostFirst : {false, true}) {
        SCOPED_TRACE(mostFirst ? "most significant byte first" : "least significant first");
        const std::vector<unsigned char> record = SettingsRecord(blink, mostFirst);
        std::map<std::string, long> integers;
        ASSERT_TRUE(x11::ParseXSettings(record.data(), record.size(), &integers));
        // The whole map is compared, so the string and the colour must be stepped over and not
        // turn up as integers.
        EXPECT_EQ(integers, (std::map<std::string, long>{{"Net/CursorBlink", 1},
                                                         {"Net/CursorBlinkTime", 1000}}));
        // Cut anywhere, the record is no record.
        for (std::size_t size = 0; size < record.size(); size += 3) {
            // The full record is 136 bytes long, so the steps of three end at 135, where only the
            // last byte is missing.
            EXPECT_FALSE(x11::ParseXSettings(record.data(), size, &integers)) << size;
        }
    }
    std::vector<unsigned char> overlong = SettingsRecord(blink);
    // Offset 8, after the order byte with its padding and the serial, is the low byte of the
    // count. It turns 4 settings into 255, far more than 136 bytes can hold.
    overlong[8] = 0xFF;  // more settings than bytes
    std::map<std::string, long> integers;
    EXPECT_FALSE(x11::ParseXSettings(overlong.data(), overlong.size(), &integers));
    std::vector<unsigned char> badOrder = SettingsRecord(blink);
    // Only 0 and 1 name a byte order.
    badOrder[0] = 7;
    EXPECT_FALSE(x11::ParseXSettings(badOrder.data(), badOrder.size(), &integers));
}

TEST(X11SettingsTest, TheManagersBlinkRateBecomesTheCaretBlinkTime) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    HWND window =
        x11test::MakeRecordingWindow(u"settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(window)); }));
    // The blink time outlives this test's window, so it is kept here and put back at the end.
    const UINT before = GetCaretBlinkTime();

    // The peer starts a settings manager, as a desktop's settings daemon does.
    const ::Window manager =
        XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
    const Atom settings = XInternAtom(peer, "_XSETTINGS_SETTINGS", False);
    auto publish = [&](const std::vector<IntegerSetting>& integers) {
        const std::vector<unsigned char> record = SettingsRecord(integers);
        // Format 8 makes the server treat the data as plain bytes and never swap them; the
        // record's first byte alone tells the reader its order.
        XChangeProperty(peer, manager, settings, settings, 8, PropModeReplace, record.data(),
                        static_cast<int>(record.size()));
        XFlush(peer);
    };
    // The record is in place before the selection gets its owner, so a program that finds the
    // manager can read the settings at once.
    publish({{"Net/CursorBlink", 1}, {"Net/CursorBlinkTime", 800}});
    const Atom selection = XInternAtom(peer, "_XSETTINGS_S0", False);
    XSetSelectionOwner(peer, selection, manager, CurrentTime);
    // By the ICCCM's convention a new manager announces itself on the root window with the time,
    // the selection and its own window, since other clients aren't told when a selection gains an
    // owner.
    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = DefaultRootWindow(peer);
    announce.xclient.message_type = XInternAtom(peer, "MANAGER", False);
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = CurrentTime;
    announce.xclient.data.l[1] = static_cast<long>(selection);
    announce.xclient.data.l[2] = static_cast<long>(manager);
    XSendEvent(peer, DefaultRootWindow(peer), False, StructureNotifyMask, &announce);
    XFlush(peer);
    // Taken before pumping, so that only a WM_SETTINGCHANGE recorded after the manager's start
    // counts.
    const std::size_t first = Recorded().size();
    // The setting is the length of a whole cycle, on and off, while the caret blink time is that
    // of one phase: 800 becomes 400.
    EXPECT_TRUE(x11test::PumpUntil([] { return GetCaretBlinkTime() == 400; }));
    // The default of 530 differs from the expected 400, so a missing entry can't pass.
    EXPECT_EQ(GetProfileIntW(u"windows", u"CursorBlinkRate", 530), 400u);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        for (std::size_t at = first; at < Recorded().size(); ++at) {
            if (Recorded()[at].window == window && Recorded()[at].message == WM_SETTINGCHANGE) {
                return true;
            }
        }
        return false;
    }));

    // The user turns blinking off.
    publish({{"Net/CursorBlink", 0}, {"Net/CursorBlinkTime", 800}});
    // The property is replaced without a new announcement, so the change itself has to be noticed.
    // The cycle time is still 800, yet the switch wins and INFINITE stands for a caret that
    // doesn't blink.
    EXPECT_TRUE(x11test::PumpUntil([] { return GetCaretBlinkTime() == INFINITE; }));

    XSetSelectionOwner(peer, selection, None, CurrentTime);
    XDestroyWindow(peer, manager);
    XFlush(peer);
    SetCaretBlinkTime(before);
    DestroyWindow(window);
}

}  // namespace
}  // namespace platform
