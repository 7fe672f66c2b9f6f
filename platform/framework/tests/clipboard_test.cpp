// The clipboard through its calls: text in each form and the conversions between them,
// formats, ownership and opening from two threads, registered formats, the back end seam.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "clipboard_test_support.h"
#include "platform/errors.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/clipboard_backend.h"
#include "platform/text.h"
#include "platform/window/tests/window_test_support.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

// Drives the clipboard calls the way a program does: open, empty, place blocks, close, then read
// back in the same or another text form. The clipboard is one state shared by the whole process,
// so the fixture empties it before and after each test. A block that SetClipboardData accepts
// belongs to the clipboard from then on, while a refused one stays with the test. Place and Read
// each run a whole open and close round, and tests that need a second holder run its steps on
// another thread.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetClipboard(); }
    // The clipboard is emptied while the windows still exist. The pump then handles what their
    // destruction left queued, and the log is cleared last so that nothing recorded on the way
    // reaches the next test. A test may already have destroyed its window, so the result of
    // DestroyWindow is not looked at.
    void TearDown() override {
        test::ResetClipboard();
        for (HWND window : windows_) {
            DestroyWindow(window);
        }
        PumpUntilIdle();
        test::MessageLog::Get().Clear();
    }
    HWND MakeWindow() {
        windows_.push_back(test::MakeRecordingWindow("clipboard owner"));
        return windows_.back();
    }
    // Opens, empties, places the block under the format and closes.
    static void Place(UINT format, HGLOBAL block) {
        // ASSERT macros return from the function they stand in, which works only in a void one;
        // Read returns a string and uses EXPECT instead. A failure here ends Place, not the test
        // that called it.
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_EQ(SetClipboardData(format, block), block);
        ASSERT_TRUE(CloseClipboard());
    }
    // The bytes of a format, read with the clipboard open; "<none>" when it is not there.
    static std::string Read(UINT format) {
        EXPECT_TRUE(OpenClipboard(nullptr));
        HGLOBAL data = GetClipboardData(format);
        // The bytes are copied before closing, because the handle stays the clipboard's and the
        // next emptying frees the block.
        std::string bytes = data != nullptr ? test::BytesOf(data) : "<none>";
        EXPECT_TRUE(CloseClipboard());
        return bytes;
    }

    std::vector<HWND> windows_;
};

// Copies the raw bytes, two for each UTF-16 unit and with no terminator: u"xy" gives 4 bytes.
std::string Wide(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The bytes of zero-terminated UTF-16 text.
std::string WideZ(const std::u16string& text) {
    return Wide(text + u'\0');
}

TEST_F(ClipboardTest, TextIsConvertedBetweenItsThreeForms) {
    // Expected bytes such as 0x80 for the euro sign hold only in this code page, so elsewhere the
    // test is skipped and does not fail.
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the cases are written for the ANSI code page 1252";
    }
    struct Case {
        const char* name;
        UINT placed;
        std::string bytes;
        UINT asked;
        std::string expected;
    };
    // Strings with a zero inside carry their length, since construction from a plain literal stops
    // at the first zero: "caf\xe9 \x80\0" is 7 bytes with its terminator. The OEM case expects '?'
    // for the euro sign, which has no OEM byte there. In the odd-byte case the block is 5 bytes
    // long, so two whole units are read and the fifth byte is dropped.
    const Case cases[] = {
        {"unicode to ansi", CF_UNICODETEXT, WideZ(u"caf\u00e9 \u20ac"), CF_TEXT,
         std::string("caf\xe9 \x80\0", 7)},
        {"unicode to oem", CF_UNICODETEXT, WideZ(u"caf\u00e9 \u20ac"), CF_OEMTEXT,
         std::string("caf\x82 ?\0", 7)},
        {"ansi to unicode", CF_TEXT, std::string("\xe9\x80\0", 3), CF_UNICODETEXT,
         WideZ(u"\u00e9\u20ac")},
        {"oem to ansi", CF_OEMTEXT, std::string("\x82\0", 2), CF_TEXT, std::string("\xe9\0", 2)},
        {"placed text is handed out as placed", CF_TEXT, std::string("ab\0cd", 5), CF_TEXT,
         std::string("ab\0cd", 5)},
        {"conversion stops at the terminator", CF_TEXT, std::string("ab\0cd", 5), CF_UNICODETEXT,
         WideZ(u"ab")},
        {"an unterminated block is read to its end only", CF_TEXT, "abc", CF_UNICODETEXT,
         WideZ(u"abc")},
        {"an odd byte of wide text is left out", CF_UNICODETEXT, Wide(u"xy") + "z", CF_TEXT,
         std::string("xy\0", 3)},
        {"no text, no conversion", 0xC123, "data", CF_TEXT, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Place empties the clipboard first, so no text converted in an earlier case can answer
        // this one.
        Place(c.placed, test::BlockOf(c.bytes));
        EXPECT_EQ(Read(c.asked), c.expected);
        // The availability call must agree with the read, also for a form that exists only by
        // conversion.
        EXPECT_EQ(IsClipboardFormatAvailable(c.asked) != FALSE, c.expected != "<none>");
    }
}

TEST_F(ClipboardTest, FormatsAreEnumeratedInPlacingOrderThenTheConvertedOnes) {
    const UINT registered = RegisterClipboardFormatW(u"Enumeration Test Format");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(registered, test::BlockOf(std::string("r")));
    SetClipboardData(CF_UNICODETEXT, test::BlockOf(std::u16string(u"u\0", 2)));
    GetClipboardData(CF_OEMTEXT);  // converted now: still listed after the placed ones
    std::vector<UINT> formats;
    // Zero starts the walk, and each later call takes the format returned before it.
    for (UINT format = EnumClipboardFormats(0); format != 0;
         format = EnumClipboardFormats(format)) {
        formats.push_back(format);
    }
    // Zero is returned both at the end of the list and on failure; the error tells the two apart.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Two formats were placed and two can be converted from the Unicode text, which makes the
    // count 4. CF_TEXT is listed although nobody asked for it, and ahead of CF_OEMTEXT although
    // only that one was fetched.
    EXPECT_EQ(formats, (std::vector<UINT>{registered, CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
    EXPECT_EQ(CountClipboardFormats(), 4);
    EXPECT_EQ(EnumClipboardFormats(0x7777), 0u);  // a format not there has no successor
    ASSERT_TRUE(CloseClipboard());

    test::ResetClipboard();
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardTest, ReplacingTheTextDropsWhatWasConvertedFromIt) {
    Place(CF_TEXT, test::BlockOf(std::string("old\0", 4)));
    // This read has the Unicode form made from "old", so the last check would catch a conversion
    // that outlived its source.
    EXPECT_EQ(Read(CF_UNICODETEXT), WideZ(u"old"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL old = GetClipboardData(CF_TEXT);
    // The clipboard is not emptied in between: placing a format again must itself replace the
    // block and what came from it.
    SetClipboardData(CF_TEXT, test::BlockOf(std::string("new\0", 4)));
    EXPECT_EQ(GlobalSize(old), 0u);  // the replaced block was freed
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(Read(CF_UNICODETEXT), WideZ(u"new"));
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpenByTheCaller) {
    HGLOBAL block = test::BlockOf(std::string("x"));
    SetLastError(0);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(EnumClipboardFormats(0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(test::BytesOf(block), "x");  // a refused block stays the caller's

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    struct Case {
        const char* name;
        UINT format;
        HGLOBAL block;
        DWORD error;
    };
    // A handle that was valid once, to tell a stale block from a missing one.
    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 1);
    GlobalFree(freed);
    // The clipboard takes over this block here, so the third case offers one that it already
    // holds.
    ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
    const Case cases[] = {
        {"format 0", 0, test::BlockOf(std::string("y")), ERROR_INVALID_PARAMETER},
        {"no block", CF_TEXT, nullptr, ERROR_INVALID_PARAMETER},
        {"a block the clipboard holds", CF_OEMTEXT, block, ERROR_INVALID_PARAMETER},
        {"a freed block", CF_OEMTEXT, freed, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(SetClipboardData(c.format, c.block), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The refused "y" block is still the test's to free. The block placed above is not freed here,
    // as the clipboard owns it.
    GlobalFree(cases[0].block);
    // The value is only a marker: finding it again shows that the call left the last error alone.
    SetLastError(0xE1000018);
    EXPECT_EQ(GetClipboardData(0x7777), nullptr);
    EXPECT_EQ(GetLastError(), 0xE1000018u);  // an absent format sets no error
    ASSERT_TRUE(CloseClipboard());

    SetLastError(0);
    // The handle names no window, so the call must fail and leave the clipboard closed.
    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x1234)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(ClipboardTest, TheWindowThatEmptiesItOwnsItAndEmptyingFreesTheBlocks) {
    HWND window = MakeWindow();
    ASSERT_TRUE(OpenClipboard(window));
    EXPECT_EQ(GetOpenClipboardWindow(), window);
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = test::BlockOf(std::string("x"));
    SetClipboardData(CF_TEXT, block);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_EQ(GetClipboardOwner(), window);

    // Opening without emptying changes no owner.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), window);

    // The reset opens with no window, so emptying both frees the block and leaves the clipboard
    // without an owner.
    test::ResetClipboard();
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);

    Place(CF_TEXT, test::BlockOf(std::string("y")));
    // Emptying is what makes the window the owner; it places nothing this time.
    ASSERT_TRUE(OpenClipboard(window));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
    DestroyWindow(window);
    EXPECT_EQ(GetClipboardOwner(), nullptr);  // the owner has gone
}

TEST_F(ClipboardTest, OneThreadAtATimeHasItOpen) {
    HWND mine = MakeWindow();
    // The window is made on the other thread because a window belongs to the thread that creates
    // it, which the check of the thread id relies on.
    HWND theirs = nullptr;
    test::LoopThread other([&] { theirs = test::MakeRecordingWindow("other thread's window"); });
    // The clipboard is left open when this step ends, so the main thread finds it busy. The checks
    // follow at once, so they rely on Run returning only after the step is done.
    other.Run([&] {
        ASSERT_TRUE(OpenClipboard(theirs));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, test::BlockOf(std::string("theirs\0", 7)));
    });

    SetLastError(0xE1000017);
    EXPECT_FALSE(OpenClipboard(mine));
    EXPECT_EQ(GetLastError(), 0xE1000017u);  // busy: the error is left for the caller
    EXPECT_EQ(GetOpenClipboardWindow(), theirs);
    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(GetOpenClipboardWindow(), &process), other.Id());
    EXPECT_FALSE(CloseClipboard());  // nor can this thread close it
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));  // asking needs no opening

    // Opens are not counted: the thread has opened the clipboard twice by now, yet this one close
    // lets the main thread open it in the Read below.
    other.Run([] {
        EXPECT_TRUE(OpenClipboard(nullptr));  // the holder may open it again
        EXPECT_TRUE(CloseClipboard());
    });
    EXPECT_EQ(Read(CF_TEXT), std::string("theirs\0", 7));
    // Read opened the clipboard without emptying it, so the owner is still the other thread's
    // window.
    EXPECT_EQ(GetClipboardOwner(), theirs);
    // A window can be destroyed only by its own thread, so TearDown could not do this.
    other.Run([&] { DestroyWindow(theirs); });
}

// Writers on several threads take turns: each finds its own text when it reads back
// before closing, and a reader never sees a text half placed.
TEST_F(ClipboardTest, ThreadsTakingTurnsNeverSeeEachOthersHalfWrittenContents) {
    constexpr int kWriters = 4;
    constexpr int kRounds = 50;
    // The writers only count here, and the main thread checks the total once they have been
    // joined.
    std::atomic<int> mismatches{0};
    auto writer = [&](int id) {
        // Writer 2 places "writer 2". The id becomes a single digit, so this form holds for up to
        // ten writers. The text is plain ASCII, so its narrow form does not depend on the code
        // page.
        const std::u16string own = u"writer " + std::u16string(1, static_cast<char16_t>(u'0' + id));
        for (int round = 0; round < kRounds; ++round) {
            // A refused open only means that another writer has its turn, so the loop tries again.
            while (!OpenClipboard(nullptr)) {
                std::this_thread::yield();
            }
            EmptyClipboard();
            SetClipboardData(CF_UNICODETEXT, test::BlockOf(own + u'\0'));
            // The thread still holds the clipboard, and a holder may open it again, so no other
            // writer can get in between placing and reading back.
            if (Read(CF_TEXT) != FromUtf16(own) + '\0') {
                ++mismatches;
            }
            CloseClipboard();
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < kWriters; ++id) {
        threads.emplace_back(writer, id);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    // Which writer came last is not known, so only the seven characters common to all the texts
    // are compared.
    const std::optional<std::u16string> last = GetClipboardText();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->substr(0, 7), u"writer ");
}

TEST_F(ClipboardTest, RegisteredFormatsHaveOneNumberPerNameWhateverItsCase) {
    const UINT first = RegisterClipboardFormatW(u"FolderTree Test");
    // Registered formats are numbered from 0xC000 up, clear of the predefined ones such as
    // CF_TEXT.
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(u"foldertree TEST"), first);
    const UINT second = RegisterClipboardFormatW(u"TabInfo Test");
    EXPECT_NE(second, first);
    EXPECT_GE(second, 0xC000u);

    char16_t name[32];
    // The returned length leaves out the terminator: "FolderTree Test" has 15 characters.
    EXPECT_EQ(GetClipboardFormatNameW(first, name, 32), 15);
    EXPECT_EQ(std::u16string(name), u"FolderTree Test");  // spelled as first registered
    // A small buffer cuts the name and still ends it with a zero: room for 7 gives 6 characters.
    EXPECT_EQ(GetClipboardFormatNameW(first, name, 7), 6);
    EXPECT_EQ(std::u16string(name), u"Folder");

    SetLastError(0);
    EXPECT_EQ(RegisterClipboardFormatW(nullptr), 0u);
    EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
    // The longest name accepted has 255 characters; one more is refused.
    EXPECT_EQ(RegisterClipboardFormatW(std::u16string(256, u'n').c_str()), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_NE(RegisterClipboardFormatW(std::u16string(255, u'n').c_str()), 0u);
    SetLastError(0);
    // A predefined format has no registered name to give, and neither has a number that was not
    // handed out.
    EXPECT_EQ(GetClipboardFormatNameW(CF_TEXT, name, 32), 0);
    EXPECT_EQ(GetClipboardFormatNameW(0xFFFF, name, 32), 0);
    EXPECT_EQ(GetClipboardFormatNameW(first, name, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ClipboardTest, PlainTextHelpersRoundTripAndReportABusyClipboard) {
    EXPECT_EQ(GetClipboardText(), std::nullopt);
    ASSERT_TRUE(SetClipboardText(u"h\u00e9llo"));
    EXPECT_EQ(GetClipboardText(), u"h\u00e9llo");
    // The helper places zero-terminated text: five characters, one byte each, and the zero make 6
    // bytes.
    EXPECT_EQ(Read(CF_TEXT), std::string("h\xe9llo\0", 6));

    test::LoopThread other;
    // The clipboard stays open on the other thread until the matching close, which has to run
    // there too.
    other.Run([] { OpenClipboard(nullptr); });
    EXPECT_FALSE(SetClipboardText(u"refused"));
    // A busy clipboard and one without text both give nullopt, so a caller cannot tell them apart
    // from the result.
    EXPECT_EQ(GetClipboardText(), std::nullopt);
    other.Run([] { CloseClipboard(); });
    // The refused write has left the earlier text in place.
    EXPECT_EQ(GetClipboardText(), u"h\u00e9llo");
}

// A system back end that records what the process publishes and hands over what another
// program placed.
class RecordingClipboardBackend : public ClipboardBackend {
public:
    void Publish(const std::vector<ClipboardItem>& items) override { published.push_back(items); }
    std::optional<std::vector<ClipboardItem>> FetchForeign() override {
        // Swapping with an empty optional hands the contents over once; later fetches give nullopt
        // until a test sets foreign again.
        std::optional<std::vector<ClipboardItem>> taken;
        taken.swap(foreign);
        return taken;
    }

    // One entry for each Publish call, holding the items passed in that call.
    std::vector<std::vector<ClipboardItem>> published;
    std::optional<std::vector<ClipboardItem>> foreign;
};

TEST_F(ClipboardTest, ABackEndGetsEachChangeAndBringsInOtherProgramsContents) {
    RecordingClipboardBackend backend;
    SetClipboardBackend(&backend);
    HWND window = MakeWindow();

    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, test::BlockOf(std::u16string(u"mine\0", 5)));
    GetClipboardData(CF_TEXT);               // converted text is not published
    EXPECT_TRUE(backend.published.empty());  // nothing before the clipboard closes
    ASSERT_TRUE(CloseClipboard());
    ASSERT_EQ(backend.published.size(), 1u);
    ASSERT_EQ(backend.published[0].size(), 1u);
    EXPECT_EQ(backend.published[0][0].format, CF_UNICODETEXT);
    // Four letters and the terminator are 5 units of 2 bytes, so 10 bytes.
    EXPECT_EQ(backend.published[0][0].bytes.size(), 10u);

    EXPECT_EQ(Read(CF_TEXT), std::string("mine\0", 5));
    EXPECT_EQ(backend.published.size(), 1u);  // reading publishes nothing

    // Foreign contents are set with the clipboard closed; the availability call below has to fetch
    // them without any opening. Only CF_TEXT is given, so the Unicode form comes from conversion.
    backend.foreign = std::vector<ClipboardItem>{{CF_TEXT, {'t', 'h', 'e', 'i', 'r', 's', 0}}};
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(GetClipboardOwner(), nullptr);  // another program owns it now
    EXPECT_EQ(Read(CF_UNICODETEXT), WideZ(u"theirs"));

    // The back end is a local object, and TearDown empties the clipboard after it has gone, so it
    // must be detached here.
    SetClipboardBackend(nullptr);
}

}  // namespace
}  // namespace platform
