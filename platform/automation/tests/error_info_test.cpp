// Tests of error information: the record's texts, and each thread's own slot.
#include "platform/automation/error_info.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using namespace platform;

// Passes records through the calling thread's error slot and keeps count of their references by
// hand. MakeInfo returns a record with one reference for its caller to release, and DescriptionOf
// reads a text while leaving that reference alone. The test goes from separation between threads
// to taking, replacing and clearing.
IErrorInfo* MakeInfo(const char16_t* source, const char16_t* description) {
    ICreateErrorInfo* create = nullptr;
    EXPECT_EQ(CreateErrorInfo(&create), S_OK);
    create->SetSource(source);
    create->SetDescription(description);
    IErrorInfo* info = nullptr;
    EXPECT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    // Drops the reference from creation; the one QueryInterface added goes to the caller.
    create->Release();
    return info;
}

std::u16string DescriptionOf(IErrorInfo* info) {
    BSTR text = nullptr;
    info->GetDescription(&text);
    std::u16string result(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

TEST(ErrorInfo, EachThreadHasItsOwnRecord) {
    IErrorInfo* info = MakeInfo(u"source", u"mine");
    EXPECT_EQ(SetErrorInfo(0, info), S_OK);
    info->Release();  // the thread holds its own reference

    // This thread's record stays in place while the other runs, so S_FALSE there shows that the
    // slots are separate.
    std::thread other([] {
        IErrorInfo* found = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &found), S_FALSE);
        EXPECT_EQ(found, nullptr);
        IErrorInfo* left = MakeInfo(nullptr, u"left at thread end");
        SetErrorInfo(0, left);  // released when the thread ends; the sanitiser checks
        left->Release();
    });
    other.join();

    IErrorInfo* taken = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    EXPECT_EQ(DescriptionOf(taken), u"mine");
    BSTR source = nullptr;
    taken->GetSource(&source);
    EXPECT_EQ(std::u16string(source), u"source");
    SysFreeString(source);
    GUID guid{};
    taken->GetGUID(&guid);
    EXPECT_EQ(guid, IID_NULL);
    BSTR helpFile = nullptr;
    // Starts at 7 so that the zero expected below must have been written by the getter.
    DWORD helpContext = 7;
    taken->GetHelpFile(&helpFile);
    taken->GetHelpContext(&helpContext);
    EXPECT_EQ(SysStringLen(helpFile), 0u);
    EXPECT_EQ(helpContext, 0u);
    SysFreeString(helpFile);
    taken->Release();
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);  // taken once

    // A newer record replaces the older; null clears.
    IErrorInfo* first = MakeInfo(u"a", u"first");
    IErrorInfo* second = MakeInfo(u"b", u"second");
    SetErrorInfo(0, first);
    SetErrorInfo(0, second);
    first->Release();
    second->Release();
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    EXPECT_EQ(DescriptionOf(taken), u"second");
    taken->Release();
    // MakeInfo's reference is not released here. After the take the record has two references, its
    // maker's and the taken one; setting it again makes three, and the two releases leave the
    // slot's, which clearing with null drops.
    SetErrorInfo(0, MakeInfo(u"c", u"dropped"));
    IErrorInfo* dropped = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &dropped), S_OK);
    SetErrorInfo(0, dropped);
    dropped->Release();
    dropped->Release();  // the MakeInfo reference
    EXPECT_EQ(SetErrorInfo(0, nullptr), S_OK);
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
    EXPECT_EQ(SetErrorInfo(1, nullptr), E_INVALIDARG);
}

}  // namespace
