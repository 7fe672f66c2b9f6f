// Data objects: the data source's cache, the receiver's wrapper, and data objects on the
// clipboard.
#include <gtest/gtest.h>

#include "clipboard_test_support.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/data_object_source.h"
#include "platform/framework/data_object_wrapper.h"
#include "platform/window/tests/window_test_support.h"

namespace platform {
namespace {

// The clipboard is shared by the tests, so it is reset before and after each one; otherwise
// contents or formats left by one test would show up in the next.
class DataObjectTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetClipboard(); }
    void TearDown() override { test::ResetClipboard(); }

    // Registered format ids lie between 0xC000 and 0xFFFF, so the cast to the 16-bit CLIPFORMAT
    // loses nothing.
    const CLIPFORMAT folderTree_ =
        static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Data Object Test Block"));
};

using test::DataOf;

TEST_F(DataObjectTest, ASourceHandsOutCopiesOfWhatItCached) {
    OleDataSource source;
    HGLOBAL first = test::BlockOf(std::string("first"));
    // The source takes over the block: caching the same format again frees it, and the test never
    // frees it itself.
    source.CacheGlobalData(folderTree_, first);
    source.CacheGlobalData(folderTree_, test::BlockOf(std::string("second")));
    EXPECT_EQ(GlobalSize(first), 0u);  // the replaced block was freed

    OleDataObject data;
    // No reference was added for this wrapper, so it is told with false not to release the data
    // object when it is done.
    data.Attach(source.GetDataObject(), false);
    EXPECT_TRUE(data.IsDataAvailable(folderTree_));
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
    EXPECT_EQ(DataOf(data, folderTree_), "second");
    EXPECT_EQ(DataOf(data, folderTree_), "second");  // a receiver's release leaves the source's
    EXPECT_EQ(DataOf(data, CF_TEXT), "<error>");

    std::vector<FORMATETC> formats;
    ASSERT_EQ(source.GetDataObject()->EnumFormats(&formats), S_OK);
    // Caching the format twice replaced the entry instead of adding a second one.
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].cfFormat, folderTree_);

    source.Empty();
    // The wrapper is still attached and sees the source's current cache, not a copy made when it
    // was attached.
    EXPECT_FALSE(data.IsDataAvailable(folderTree_));
}

// Each refused request differs from the accepted one in a single field, so each error code can be
// traced to that field.
TEST_F(DataObjectTest, RequestsForOtherAspectsIndexesOrMediaAreRefused) {
    OleDataSource source;
    source.CacheGlobalData(folderTree_, test::BlockOf(std::string("x")));
    IDataObject* data = source.GetDataObject();
    struct Case {
        const char* name;
        FORMATETC format;
        HRESULT expected;
    };
    const Case cases[] = {
        {"the content in global memory", ContentFormat(folderTree_), S_OK},
        {"another format", ContentFormat(CF_TEXT), DV_E_FORMATETC},
        {"another aspect", FORMATETC{folderTree_, 4, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
        {"a part of it", FORMATETC{folderTree_, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, DV_E_LINDEX},
        {"another medium", FORMATETC{folderTree_, DVASPECT_CONTENT, -1, 2}, DV_E_TYMED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data->QueryGetData(&c.format), c.expected);
        STGMEDIUM medium{};
        // GetData has to refuse with the same code as QueryGetData, so that a receiver may ask
        // first and rely on the answer.
        EXPECT_EQ(data->GetData(&c.format, &medium), c.expected);
        // Also runs after a refusal. The medium was zero-initialised, and releasing an empty
        // medium does nothing.
        ReleaseStgMedium(&medium);
    }
    EXPECT_EQ(data->QueryGetData(nullptr), E_INVALIDARG);
}

TEST_F(DataObjectTest, TheDataObjectOutlivesItsSourceWhileHeld) {
    OleDataObject held;
    {
        OleDataSource source;
        source.CacheGlobalData(folderTree_, test::BlockOf(std::string("kept")));
        // This extra reference is the one the wrapper takes over, since Attach is called without
        // false here. It keeps the data object alive when the source goes out of scope.
        source.GetDataObject()->AddRef();
        held.Attach(source.GetDataObject());
    }
    EXPECT_EQ(DataOf(held, folderTree_), "kept");
    held.Release();
    EXPECT_EQ(held.GetIDataObject(), nullptr);
    EXPECT_FALSE(held.IsDataAvailable(folderTree_));
}

TEST_F(DataObjectTest, ASourcePutOnTheClipboardIsReadBackWithTextConversions) {
    {
        OleDataSource source;
        // The explicit length of 4 includes the terminating zero, which clipboard text must carry.
        source.CacheGlobalData(CF_UNICODETEXT, test::BlockOf(std::u16string(u"url\0", 4)));
        source.CacheGlobalData(folderTree_, test::BlockOf(std::string("block")));
        ASSERT_TRUE(source.SetClipboard());
    }
    OleDataObject clipboard;
    ASSERT_TRUE(clipboard.AttachClipboard());
    EXPECT_TRUE(clipboard.IsDataAvailable(folderTree_));
    EXPECT_EQ(DataOf(clipboard, folderTree_), "block");
    // CF_TEXT was never cached; it is converted from the Unicode text, with the terminator making
    // 4 bytes.
    EXPECT_EQ(DataOf(clipboard, CF_TEXT), std::string("url\0", 4));
    EXPECT_EQ(GetClipboardText(), u"url");

    // The clipboard's object reads the clipboard as it is when asked.
    SetClipboardText(u"later");
    EXPECT_FALSE(clipboard.IsDataAvailable(folderTree_));
    EXPECT_EQ(DataOf(clipboard, CF_TEXT), std::string("later\0", 6));

    EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
    EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(DataObjectTest, ABusyClipboardRefusesTheSourceAndKeepsItsContents) {
    SetClipboardText(u"kept");
    test::LoopThread other;
    // The clipboard stays open on the other thread until that same thread closes it below, so
    // requests from this thread meet a busy clipboard.
    other.Run([] { OpenClipboard(nullptr); });
    OleDataSource source;
    source.CacheGlobalData(folderTree_, test::BlockOf(std::string("x")));
    EXPECT_FALSE(source.SetClipboard());
    EXPECT_EQ(OleSetClipboard(source.GetDataObject()), CLIPBRD_E_CANT_OPEN);
    OleDataObject clipboard;
    // Attaching works even while the clipboard is busy; the failure appears when data is asked
    // for.
    ASSERT_TRUE(clipboard.AttachClipboard());
    STGMEDIUM medium{};
    const FORMATETC text = ContentFormat(CF_TEXT);
    EXPECT_EQ(clipboard.GetIDataObject()->GetData(&text, &medium), CLIPBRD_E_CANT_OPEN);
    other.Run([] { CloseClipboard(); });
    EXPECT_EQ(GetClipboardText(), u"kept");
}

}  // namespace
}  // namespace platform
