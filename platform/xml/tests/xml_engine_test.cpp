// libxml2 is opened on the first use of a document, not with the program: a process that
// reads no XML never loads it (nor the ICU libraries it brings), and one where it cannot be
// loaded starts and has every document call fail with a reason.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

#include "platform/errors.h"
#include "platform/xml/tests/unloadable_xml_library.h"
#include "platform/xml/xml_document.h"

using namespace platform;

namespace {

bool XmlLibraryLoaded() {
    void* handle = dlopen("libxml2.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// Taken while the test binary starts, once the libraries it is linked with are loaded and
// before any test made a document.
const bool kLoadedAtStart = XmlLibraryLoaded();

TEST(XmlEngineTest, LibraryOpensOnFirstDocumentOnly) {
    EXPECT_FALSE(kLoadedAtStart);
    XmlDocument document;
    ASSERT_TRUE(document.LoadXml("<a b='1'><c/></a>"));
    EXPECT_TRUE(XmlLibraryLoaded());
    std::vector<XmlNode> nodes;
    ASSERT_TRUE(document.GetDocumentElement().SelectNodes(u"c", nodes));
    EXPECT_EQ(nodes.size(), 1u);
}

// Run only as a child of the test below, without a loadable libxml2.
TEST(XmlEngineChild, DISABLED_UnloadableLibraryFailsEachFirstUse) {
    XmlDocument created;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(created.Create());
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_TRUE(created.IsNull());
    EXPECT_EQ(created.GetParseError().code, kXmlEngineUnavailable);
    EXPECT_TRUE(created.GetParseError().reason.starts_with(u"the XML library cannot be loaded: "));

    XmlDocument loaded;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(loaded.LoadXml("<a/>"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(loaded.GetParseError().code, kXmlEngineUnavailable);

    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(IsXmlName(u"a"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    xml_test::MarkChildPassed();
}

TEST(XmlEngineTest, UnloadableLibraryFailsDocumentCallsWithAReason) {
    EXPECT_TRUE(xml_test::ChildPassesWithoutXmlLibrary("XmlEngineChild.*"));
}

}  // namespace
