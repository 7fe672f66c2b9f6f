// libxml2 is opened on the first use of a document, not with the program: a process that
// reads no XML never loads it (nor the ICU libraries it brings).
#include <gtest/gtest.h>

#include <dlfcn.h>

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

}  // namespace
