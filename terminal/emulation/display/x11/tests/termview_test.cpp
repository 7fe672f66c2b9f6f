// termview in a real window under a test-started Xvfb: screenshots of recorded streams
// compared with reviewed images, a mouse selection made with real X input, and the
// tool's errors for bad arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/x11/x11_backend.h"
#include "terminal/emulation/display/x11/testing/stream_window.h"
#include "terminal/emulation/display/x11/testing/window_capture.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

const std::string kFixtures = ONDREL_TERMVIEW_FIXTURES;
const std::string kCorpus = ONDREL_EMULATION_CORPUS;
// The largest mean channel difference over an 8 x 8 block: anti-aliased glyphs may differ
// a little between font versions, a missing or misplaced glyph or colour does not.
constexpr int kBlockTolerance = 24;

std::string ReadBytes(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return count == 0 ? bytes : bytes.substr(0, count);
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Runs termview on the test server with the arguments (single-quoted, so test paths
// only); its exit status, with its error output in `output`.
int RunTermview(const std::vector<std::string>& arguments, std::string& output) {
    std::string command = "DISPLAY='" + platform::x11test::Server().displayName + "' '" +
                          std::string(ONDREL_TERMVIEW) + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[512];
    output.clear();
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Compares a PNG written by this run with the reviewed image of that name.
void ExpectMatchesReviewed(const std::string& written, const std::string& reviewedName) {
    const std::string reviewed = kFixtures + "/" + reviewedName;
    platform::HBITMAP expectedBitmap = platform::LoadBitmapPng(reviewed);
    ASSERT_NE(expectedBitmap, nullptr)
        << "no reviewed image " << reviewed << "; this run's is " << written;
    platform::HBITMAP actualBitmap = platform::LoadBitmapPng(written);
    ASSERT_NE(actualBitmap, nullptr) << written;
    platform::SIZE expectedSize{};
    platform::SIZE actualSize{};
    platform::GetBitmapSize(expectedBitmap, &expectedSize);
    platform::GetBitmapSize(actualBitmap, &actualSize);
    const std::vector<platform::DWORD> expected = platform::GetBitmapPixels(expectedBitmap);
    const std::vector<platform::DWORD> actual = platform::GetBitmapPixels(actualBitmap);
    platform::DeleteObject(expectedBitmap);
    platform::DeleteObject(actualBitmap);
    ASSERT_EQ(expectedSize.cx, actualSize.cx) << written;
    ASSERT_EQ(expectedSize.cy, actualSize.cy) << written;
    EXPECT_LE(platform::ImageBlockDifference(expected, actual, expectedSize.cx), kBlockTolerance)
        << "compare " << written << " with " << reviewed;
}

struct ScreenshotCase {
    const char* name;
    const char* emulation;
    const char* encoding;
    std::string stream;  // a file of the corpus or of the fixtures
    std::size_t bytes;   // the first bytes of it (0: all)
};

TEST(TermviewTest, ScreenshotsMatchReviewedImages) {
    ONDREL_REQUIRE_XSERVER();
    const ScreenshotCase cases[] = {
        {"plain_text", "Xterm", "utf-8", kCorpus + "/cat_utf8.bin", 0},
        {"colours", "Xterm", "utf-8", kCorpus + "/ls_color.bin", 0},
        {"line_drawing", "VT100", "utf-8", kCorpus + "/vttest_3.bin", 2493},
        {"double_size", "VT100", "ansi", kFixtures + "/double_size.txt", 0},
    };
    for (const ScreenshotCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string stream =
            WriteTemp(std::string(test.name) + ".bin", ReadBytes(test.stream, test.bytes));
        const std::string png = ::testing::TempDir() + test.name + ".png";
        std::string output;
        ASSERT_EQ(RunTermview({"--emulation", test.emulation, "--rows", "24", "--cols", "80",
                               "--encoding", test.encoding, "--screenshot", png, "--exit", stream},
                              output),
                  0)
            << output;
        ExpectMatchesReviewed(png, std::string(test.name) + ".png");
    }
}

TEST(TermviewTest, BadArgumentsAreNamed) {
    ONDREL_REQUIRE_XSERVER();
    const std::string stream = WriteTemp("short.txt", "hello\r\n");
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"--emulation", "VT100", "--rows", "24", "--cols", "80", "--exit", "/no/such/file"},
         1,
         "cannot read /no/such/file"},
        {{"--emulation", "VT999", "--rows", "24", "--cols", "80", stream}, 2, "unknown emulation"},
        {{"--emulation", "VT100", "--rows", "0", "--cols", "80", stream}, 2, "--rows must be"},
        {{"--emulation", "VT100", "--rows", "24", "--cols", "x", stream}, 2, "--cols must be"},
        {{"--emulation", "VT100", "--rows", "24", "--cols", "80", "--encoding", "koi8", stream},
         2,
         "unknown encoding"},
        {{"--emulation", "VT100", "--rows", "24", "--cols", "80"}, 2, "are needed"},
        {{"--emulation", "VT100", "--rows", "24", "--cols", "80", "--fast", stream},
         2,
         "unknown option: --fast"},
        {{"--emulation", "VT100", "--rows", "24", "--cols", "80", "--screenshot"},
         2,
         "--screenshot needs a value"},
        {{"--emulation", "VT100", "--rows", "24", "--cols", "80", "--screenshot",
          "/no/such/folder/shot.png", "--exit", stream},
         1,
         "cannot write /no/such/folder/shot.png"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        std::string output;
        EXPECT_EQ(RunTermview(test.arguments, output), test.status) << output;
        EXPECT_NE(output.find(test.message), std::string::npos) << output;
    }
}

// A drag with the left button selects the text under it: the display draws it highlighted
// and holds the text the drag covered.
TEST(TermviewTest, MouseDragSelectsText) {
    ONDREL_REQUIRE_XSERVER();
    StreamWindowSettings settings;
    settings.emulation = "VT100";
    std::string error;
    std::unique_ptr<StreamWindow> window = StreamWindow::Open(settings, error);
    ASSERT_NE(window, nullptr) << error;
    window->Feed("first line\r\nsecond line of text\r\nthird line\r\n");
    window->ShowFed();
    const unsigned long xid = platform::X11WindowOf(window->View().Window());
    ASSERT_TRUE(
        platform::x11test::PumpUntil([&] { return platform::x11test::IsMappedOnServer(xid); }));
    const platform::RECT origin = platform::x11test::ServerGeometry(xid);
    const int cellWidth = window->View().Surface().GetFontMetric(TERM_METRIC_WIDTH_NORMAL);
    const int cellHeight = window->View().Surface().GetFontMetric(TERM_METRIC_LINE_HEIGHT);
    // A selection runs between the cell edges nearest the pointer: from "line" (column 6)
    // to the end of "second" (the edge before column 6).
    const auto pointAtEdge = [&](int row, int column) {
        platform::x11test::MovePointer(origin.left + column * cellWidth + 1,
                                       origin.top + row * cellHeight + cellHeight / 2);
    };
    pointAtEdge(0, 6);
    platform::x11test::PressButton(1, true);
    pointAtEdge(1, 6);
    platform::x11test::PressButton(1, false);
    ASSERT_TRUE(platform::x11test::PumpUntil([&] {
        return window->Handler().Selection().HasSelection() &&
               !window->Handler().Selection().IsSelecting();
    }));
    std::u16string text;
    window->Handler().Selection().GetSelectedText(text, true, false);
    EXPECT_EQ(text, u"line\r\nsecond");

    const std::vector<platform::DWORD> pixels =
        window->CaptureShown(platform::x11test::Server().displayName);
    ASSERT_FALSE(pixels.empty());
    const std::string png = ::testing::TempDir() + "selection.png";
    ASSERT_TRUE(SavePixelsPng(pixels, window->ClientWidth(), window->ClientHeight(), png));
    ExpectMatchesReviewed(png, "selection.png");
}

}  // namespace
