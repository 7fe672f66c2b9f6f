// The clipboard buffer: the four formats and the empty clipboard.
#include <gtest/gtest.h>

#include <string>

#include "foundation/counted_object.h"
#include "platform/errors.h"
#include "platform/framework/clipboard.h"
#include "terminal/session/send/clipboard_buffer.h"

namespace {

// Places the bytes under the format and opens the clipboard again for the buffer.
void ClipboardTestPlace(platform::UINT format, const void* data, std::size_t size) {
    // The clipboard must be open again at the end, because the buffer's constructor reads from an
    // open clipboard and closes it. A failed ASSERT leaves just this helper; the calling test goes
    // on.
    ASSERT_TRUE(platform::OpenClipboard(nullptr));
    platform::EmptyClipboard();
    ASSERT_NE(platform::SetClipboardData(format, platform::GlobalFromBytes(data, size)), nullptr);
    platform::CloseClipboard();
    ASSERT_TRUE(platform::OpenClipboard(nullptr));
}

// Call it with the clipboard open, as ClipboardTestPlace leaves it; afterwards it is closed.
YUnknownPointer<ClipboardBuffer> ClipboardTestTake(platform::UINT format) {
    return YUnknownPointer<ClipboardBuffer>(new ClipboardBuffer(format), true);
}

TEST(ClipboardBufferTest, TypographicFormatReplacesQuotesAndDashesOnly) {
    // In Windows-1252, 0x93 and 0x94 are the curly double quotes and 0x96 and 0x97 the dashes,
    // which become plain ones; the single quotes 0x91 and 0x92 stay as they are.
    const char text[] = "\x93q\x94 \x96 \x97 \x91s\x92";
    ClipboardTestPlace(platform::CF_TEXT, text, sizeof text);
    auto buffer = ClipboardTestTake(ClipboardBuffer::kTypographicText);
    ASSERT_TRUE(buffer->HasText());
    EXPECT_FALSE(buffer->IsWide());
    EXPECT_STREQ(static_cast<const char*>(buffer->GetData()), "\"q\" - - \x91s\x92");
    // The clipboard is closed again: another opener may have it.
    EXPECT_EQ(platform::GetOpenClipboardWindow(), nullptr);
    EXPECT_TRUE(platform::OpenClipboard(nullptr));
    platform::CloseClipboard();
}

TEST(ClipboardBufferTest, UnicodeTextIsWide) {
    const char16_t text[] = u"pr\u00EAt \u20AC";
    ClipboardTestPlace(platform::CF_UNICODETEXT, text, sizeof text);
    auto buffer = ClipboardTestTake(platform::CF_UNICODETEXT);
    EXPECT_TRUE(buffer->IsWide());
    // Starts with a character to show that AppendTo keeps what the string already holds.
    std::u16string appended = u">";
    buffer->AppendTo(appended);
    EXPECT_EQ(appended, u">pr\u00EAt \u20AC");
}

TEST(ClipboardBufferTest, EightBitTextIsConvertedByItsCodePage) {
    // The same letter is 0xE9 here and 0x82 in the OEM text below; both must become U+00E9, so the
    // format has to select the code page.
    const char text[] = "caf\xE9";
    ClipboardTestPlace(platform::CF_TEXT, text, sizeof text);
    std::u16string appended;
    ClipboardTestTake(platform::CF_TEXT)->AppendTo(appended);
    EXPECT_EQ(appended, u"caf\u00E9");
    const char oem[] = "\x82t\x82";  // OEM 437: e acute
    ClipboardTestPlace(platform::CF_OEMTEXT, oem, sizeof oem);
    // AppendTo would otherwise add to the first result.
    appended.clear();
    ClipboardTestTake(platform::CF_OEMTEXT)->AppendTo(appended);
    EXPECT_EQ(appended, u"\u00E9t\u00E9");
}

TEST(ClipboardBufferTest, TextWithoutTerminatorEndsWithItsBlock) {
    // The block is three bytes with no zero, so the length has to be bounded by the block's size,
    // not by a search for a terminator.
    const char text[] = {'a', 'b', 'c'};
    ClipboardTestPlace(platform::CF_TEXT, text, sizeof text);
    std::u16string appended;
    ClipboardTestTake(platform::CF_TEXT)->AppendTo(appended);
    EXPECT_EQ(appended, u"abc");
}

TEST(ClipboardBufferTest, MissingFormatLeavesItEmptyWithTheGenericError) {
    ASSERT_TRUE(platform::OpenClipboard(nullptr));
    // Leaves the clipboard open but without data, the state in which the format is missing.
    platform::EmptyClipboard();
    auto buffer = ClipboardTestTake(platform::CF_TEXT);
    EXPECT_FALSE(buffer->HasText());
    EXPECT_EQ(buffer->GetData(), nullptr);
    // Read before the clipboard calls below, which could set an error of their own.
    EXPECT_EQ(platform::GetLastError(), ClipboardBuffer::kGenericClipboardFailure);
    EXPECT_EQ(platform::GetOpenClipboardWindow(), nullptr);
    EXPECT_TRUE(platform::OpenClipboard(nullptr));
    platform::CloseClipboard();
}

}  // namespace
