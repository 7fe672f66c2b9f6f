// Hostile documents: entity bombs, external entities and DTDs, a huge text node and deep
// nesting are refused quickly, and nothing outside the document is read or fetched.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/tests/temp_folder.h"
#include "platform/xml/xml_document.h"

using namespace platform;

namespace {

// Feeds the loader documents built to cost time or memory or to reach outside themselves, and
// expects each to be refused within two seconds, with a reason and no tree. The tests write such a
// document into the fixture's temporary folder and load it from there. Where a limit is involved,
// they also load a document within it, so that a loader refusing too much fails as well.
class XmlHostileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }

    std::string File(const std::string& name) const { return folder_.Path() + "/" + name; }

    // Loads the file and expects a quick refusal with a reason.
    void ExpectRefused(const std::string& name) {
        XmlDocument document;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(document.Load(File(name)));
        // The time covers reading the file and parsing it, so a loader that did the costly work
        // first and refused afterwards would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_TRUE(document.IsNull());
        EXPECT_NE(document.GetParseError().code, 0);
        EXPECT_FALSE(document.GetParseError().reason.empty());
    }

    TempFolder folder_;
};

TEST_F(XmlHostileTest, RefusesDocumentTypesOfEveryKind) {
    // The file really exists, so the case that names it cannot be refused merely because there was
    // nothing to open.
    std::ofstream(File("secret.txt")) << "SECRET";
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE Ondrel [\n<!ENTITY l0 \"lol\">\n";
    // Each entity holds ten references to the one before: l1 stands for 10 copies of lol, l2 for
    // 100 and l9 for 1,000,000,000, about 3 GB from a very small file.
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) {
            bomb += "&l" + std::to_string(i - 1) + ";";
        }
        bomb += "\">\n";
    }
    bomb += "]>\n<Ondrel>&l9;</Ondrel>\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case declares no entity and names no outside file, so it shows that a document type
    // alone is enough for refusal.
    const Case cases[] = {
        {"bomb.xml", bomb},
        {"local.xml", "<!DOCTYPE Ondrel [<!ENTITY x SYSTEM \"file://" + File("secret.txt") +
                          "\">]><Ondrel>&x;</Ondrel>"},
        {"network.xml",
         "<!DOCTYPE Ondrel SYSTEM \"http://192.0.2.1/settings.dtd\"><Ondrel>&x;</Ondrel>"},
        {"parameter.xml",
         "<!DOCTYPE Ondrel [<!ENTITY % p SYSTEM \"http://192.0.2.1/p.dtd\"> %p;]><Ondrel/>"},
        {"plain.xml", "<!DOCTYPE Ondrel><Ondrel/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(File(c.name), std::ios::binary) << c.bytes;
        ExpectRefused(c.name);
    }
}

TEST_F(XmlHostileTest, RefusesAHugeTextNode) {
    {
        // Writes 100 blocks of 1 MiB into a single text node. The enclosing braces close the
        // stream, so the whole file is on disk before it is loaded.
        std::ofstream out(File("huge.xml"), std::ios::binary);
        out << "<Ondrel><Value Type=\"string\">";
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 100; ++i) {
            out << block;
        }
        out << "</Value></Ondrel>";
    }
    ExpectRefused("huge.xml");
}

TEST_F(XmlHostileTest, RefusesDeepNestingButTakesTheLimit) {
    // A depth of 2 gives <a><a></a></a>.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "<a>";
        }
        for (int i = 0; i < depth; ++i) {
            text += "</a>";
        }
        return text;
    };
    std::ofstream(File("deep.xml"), std::ios::binary) << nested(100000);
    ExpectRefused("deep.xml");
    XmlDocument document;
    // The limit is inclusive: kMaxXmlDepth levels load, one more does not.
    EXPECT_FALSE(document.LoadXml(nested(kMaxXmlDepth + 1)));
    EXPECT_TRUE(document.LoadXml(nested(kMaxXmlDepth)));
}

TEST_F(XmlHostileTest, RefusesTooManyDifferentNamesButTakesManyOfOne) {
    // Every different name costs the XML engine more to look up than the one before it:
    // a document of 400,000 names (element or attribute) is refused, not loaded for seconds.
    const auto named = [](int count, bool different, bool attributes) {
        // With a count of 2 and different names, the elements are Name0 and Name1; the attribute
        // form puts each name on its own v element.
        std::string text = "<Ondrel>";
        for (int i = 0; i < count; ++i) {
            const std::string name = different ? "Name" + std::to_string(i) : "Name";
            text += attributes ? "<v " + name + "=\"x\"/>" : "<" + name + ">x</" + name + ">";
        }
        return text + "</Ondrel>";
    };
    std::ofstream(File("elements.xml"), std::ios::binary) << named(400000, true, false);
    ExpectRefused("elements.xml");
    std::ofstream(File("attributes.xml"), std::ios::binary) << named(400000, true, true);
    ExpectRefused("attributes.xml");
    XmlDocument document;
    // As many elements as in the refused file, but sharing one name, so it is the variety of names
    // and not their number that counts.
    EXPECT_TRUE(document.LoadXml(named(400000, false, false)));
    EXPECT_TRUE(document.LoadXml(named(static_cast<int>(kMaxXmlNames) / 2, true, false)));
}

}  // namespace
