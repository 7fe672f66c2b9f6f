// The XML DOM: building, writing and reading documents, refused names and texts, the
// tree's changes and XPath selection.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/tests/temp_folder.h"
#include "platform/xml/tests/dom_test_support.h"
#include "platform/xml/xml_document.h"

using namespace platform;

namespace {

// Checks the XML DOM through its public calls: trees are built node by node or parsed from bytes,
// then compared by reading nodes and by their exact serialised text. The fixture gives each test
// its own temporary folder and an already created document, and the helpers add to that one
// document. Files in the folder carry a tree between saving, loading and xmllint, which serves as
// an independent judge of well-formedness and XPath results. Tests of refusals look at the last
// error as well as the result, and some check that the tree or the file on disk is left as it was.
class XmlDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fatal assertions here keep the test body from running, so the tests use the folder and
        // the document without checking them again.
        ASSERT_FALSE(folder_.Path().empty());
        ASSERT_TRUE(document_.Create());
    }

    // Appends an element with a text child to the parent.
    XmlNode AddElement(XmlNode parent, const std::u16string& name, const std::u16string& text) {
        XmlNode element = document_.CreateElement(name);
        EXPECT_FALSE(element.IsNull());
        // An empty text adds no child, so the element has no first child and is written as <A/>.
        if (!text.empty()) {
            EXPECT_TRUE(element.AppendChild(document_.CreateTextNode(text)));
        }
        EXPECT_TRUE(parent.AppendChild(element));
        return element;
    }

    // The declaration is a processing instruction node like others in this tree, so it has to be
    // appended before the root to come first in the output. After this call the document has its
    // one root element, and appending another to the document node is refused.
    XmlNode MakeRoot() {
        XmlNode declaration =
            document_.CreateProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"utf-8\"");
        EXPECT_TRUE(document_.GetDocumentNode().AppendChild(declaration));
        XmlNode root = document_.CreateElement(u"Ondrel");
        EXPECT_TRUE(root.SetAttribute(u"Version", u"6.0"));
        EXPECT_TRUE(document_.GetDocumentNode().AppendChild(root));
        return root;
    }

    std::string File(const std::string& name) const { return folder_.Path() + "/" + name; }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty content
    // also proves that the file exists.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder_;
    XmlDocument document_;
};

// Follows one tree through writing, saving and loading, with characters an XML parser would change
// if they were written raw. A carriage return in text goes out as &#13; because parsers turn a raw
// CR LF into LF; a tab or line feed in an attribute goes out as &#9; or &#10; because parsers turn
// the raw character into a space.
TEST_F(XmlDocumentTest, WritesTheDeclarationTheTreeAndEscapedText) {
    XmlNode root = MakeRoot();
    XmlNode value = AddElement(root, u"Name", u"a & <b> \"c\"\r\nd");
    // Text of white space alone must stay a node and not be dropped as indentation.
    AddElement(root, u"Blank", u" \r\n");
    EXPECT_TRUE(value.SetAttribute(u"Type", u"string \"quoted\"\tand\nlines"));
    XmlNode data = document_.CreateElement(u"Data");
    // A CDATA section has no escapes, so this text uses a plain line feed: a carriage return in it
    // could not survive loading.
    ASSERT_TRUE(data.AppendChild(document_.CreateCDataSection(u"x <y> & z\n")));
    ASSERT_TRUE(root.AppendChild(data));
    // A lone line end between elements is expected raw in the output, unlike the one inside Blank,
    // whose carriage return is escaped.
    ASSERT_TRUE(root.AppendChild(document_.CreateTextNode(u"\r\n")));
    ASSERT_TRUE(root.AppendChild(document_.CreateElement(u"Empty")));

    EXPECT_EQ(document_.GetXml(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<Ondrel Version=\"6.0\">"
              "<Name Type=\"string &quot;quoted&quot;&#9;and&#10;lines\">"
              "a &amp; &lt;b&gt; \"c\"&#13;\nd</Name><Blank> &#13;\n</Blank>"
              "<Data><![CDATA[x <y> & z\n]]></Data>\r\n<Empty/></Ondrel>\r\n");

    ASSERT_EQ(document_.Save(File("doc.xml")), ERROR_SUCCESS);
    EXPECT_EQ(xml_test::RunXmllint("--noout '" + File("doc.xml") + "'"), 0);

    XmlDocument loaded;
    ASSERT_TRUE(loaded.Load(File("doc.xml")));
    XmlNode name = loaded.GetDocumentElement().GetFirstChild();
    EXPECT_EQ(name.GetNodeName(), u"Name");
    EXPECT_EQ(name.GetFirstChild().GetNodeValue(), u"a & <b> \"c\"\r\nd");
    std::u16string type;
    ASSERT_TRUE(name.GetAttribute(u"Type", type));
    EXPECT_EQ(type, u"string \"quoted\"\tand\nlines");
    EXPECT_EQ(name.GetNextSibling().GetFirstChild().GetNodeValue(), u" \r\n");
    XmlNode cdata = name.GetNextSibling().GetNextSibling().GetFirstChild();
    EXPECT_EQ(cdata.GetNodeType(), XML_NODE_CDATA_SECTION);
    EXPECT_EQ(cdata.GetNodeValue(), u"x <y> & z\n");
    // The one difference after loading is the raw CR LF before Empty, which the parser reads as
    // LF; two characters are replaced by one in the expected text.
    EXPECT_EQ(loaded.GetXml(),
              document_.GetXml().replace(document_.GetXml().find("\r\n<Empty"), 2, "\n"));
}

TEST_F(XmlDocumentTest, RefusesWhatADocumentCannotHold) {
    XmlNode root = MakeRoot();
    // An empty text marks a case about the name; otherwise the name is valid and the text is what
    // must be refused.
    struct Case {
        const char* what;
        std::u16string name;
        std::u16string text;
        DWORD error;
    };
    const Case cases[] = {
        {"a parenthesis in a name", u"a(b", u"", ERROR_INVALID_NAME},
        {"a leading digit", u"3D", u"", ERROR_INVALID_NAME},
        {"a colon", u"a:b", u"", ERROR_INVALID_NAME},
        {"a space", u"a b", u"", ERROR_INVALID_NAME},
        {"an empty name", u"", u"", ERROR_INVALID_NAME},
        {"an escape character", u"ok", u"a\x1b[0m", ERROR_INVALID_DATA},
        {"a lone surrogate", u"ok", std::u16string(1, static_cast<char16_t>(0xD800)),
         ERROR_INVALID_DATA},
        {"U+FFFE", u"ok", std::u16string(1, static_cast<char16_t>(0xFFFE)), ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the code the previous case left, which would otherwise satisfy the check below.
        SetLastError(0);
        if (c.text.empty()) {
            EXPECT_TRUE(document_.CreateElement(c.name).IsNull());
            EXPECT_FALSE(root.SetAttribute(c.name, u"v"));
        } else {
            EXPECT_TRUE(document_.CreateTextNode(c.text).IsNull());
            EXPECT_FALSE(root.SetAttribute(c.name, c.text));
        }
        // Both calls of a branch have run by now, so this sees the code as it stands after
        // SetAttribute.
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The sequence would end the section early and turn the rest into markup.
    EXPECT_TRUE(document_.CreateCDataSection(u"a]]>b").IsNull());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_TRUE(document_.CreateProcessingInstruction(u"xml", u"encoding=\"utf-16\"").IsNull());
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // A surrogate pair is a character.
    EXPECT_FALSE(document_.CreateTextNode(u"\U0001F600").IsNull());
}

TEST_F(XmlDocumentTest, ChangesTheTreeWithoutMergingOrLosingNodes) {
    XmlNode root = MakeRoot();
    XmlNode a = AddElement(root, u"A", u"");
    XmlNode first = document_.CreateTextNode(u"one");
    XmlNode second = document_.CreateTextNode(u"two");
    // libxml2's own xmlAddChild merges a text node into a neighbouring text and frees it. Here
    // both must remain separate nodes, or the handles first and second would no longer name two
    // siblings.
    ASSERT_TRUE(a.AppendChild(first));
    ASSERT_TRUE(a.AppendChild(second));
    EXPECT_EQ(a.GetFirstChild(), first);
    EXPECT_EQ(a.GetLastChild(), second);
    EXPECT_EQ(second.GetPreviousSibling(), first);

    XmlNode b = document_.CreateElement(u"B");
    ASSERT_TRUE(root.InsertBefore(b, a));
    EXPECT_EQ(root.GetFirstChild(), b);
    EXPECT_EQ(b.GetParentNode(), root);
    EXPECT_EQ(root.GetParentNode().GetNodeType(), XML_NODE_DOCUMENT);

    // A removed node stays usable and may be inserted again; a node moves.
    ASSERT_TRUE(a.RemoveChild(first));
    EXPECT_EQ(first.GetNodeValue(), u"one");
    EXPECT_TRUE(first.GetParentNode().IsNull());
    ASSERT_TRUE(b.AppendChild(first));
    // The second text is still a child of A here: appending it elsewhere takes it out of its old
    // parent without a RemoveChild.
    ASSERT_TRUE(b.AppendChild(second));
    EXPECT_TRUE(a.GetFirstChild().IsNull());
    EXPECT_EQ(b.GetLastChild(), second);

    // Refused: a cycle, a second root, a child of another parent as the reference.
    EXPECT_FALSE(b.AppendChild(root));
    EXPECT_FALSE(document_.GetDocumentNode().AppendChild(document_.CreateElement(u"Other")));
    // By now first is a child of B, so it cannot mark a place among the children of the root.
    EXPECT_FALSE(root.InsertBefore(document_.CreateElement(u"C"), first));
    EXPECT_FALSE(a.RemoveChild(second));
    XmlDocument other;
    ASSERT_TRUE(other.Create());
    EXPECT_FALSE(root.AppendChild(other.CreateElement(u"Foreign")));

    EXPECT_TRUE(second.SetNodeValue(u"2"));
    // Also shows that the refused calls changed nothing: no Other, C or Foreign appears, and the
    // two text nodes print side by side as one2.
    EXPECT_EQ(document_.GetXml(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<Ondrel Version=\"6.0\"><B>one2</B><A/></Ondrel>\r\n");
}

TEST_F(XmlDocumentTest, SelectsNodesAsXmllintDoes) {
    ASSERT_TRUE(document_.LoadXml(
        "<R><Port Type=\"dword\">1</Port><Port Type=\"string\">x</Port>"
        "<Port Type=\"dword\">2</Port><Other Type=\"dword\">3</Other><Port>4</Port></R>"));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before xmllint reads it.
    std::ofstream(File("select.xml")) << document_.GetXml();
    XmlNode root = document_.GetDocumentElement();
    struct Case {
        std::u16string expression;
        std::vector<std::u16string> texts;
    };
    // The last Port has no Type, so the attribute tests pass over it. An expression that matches
    // nothing is still a success, with an empty list.
    const Case cases[] = {
        {u"Port[@Type=\"dword\"]", {u"1", u"2"}},
        {u"Port[@Type=\"dword\" or @Type=\"string\"]", {u"1", u"x", u"2"}},
        {u"*[@Type]", {u"1", u"x", u"2", u"3"}},
        {u"Missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(xml_test::Narrow(c.expression));
        std::vector<XmlNode> nodes;
        ASSERT_TRUE(root.SelectNodes(c.expression, nodes));
        std::vector<std::u16string> texts;
        for (const XmlNode& node : nodes) {
            texts.push_back(node.GetFirstChild().GetNodeValue());
        }
        EXPECT_EQ(texts, c.texts);
        // The DOM evaluates the expression relative to R, xmllint from the document, hence the /R/
        // prefix. The first case becomes count(/R/Port[@Type="dword"])=2. The shell command wraps
        // it in single quotes, so expressions here may contain double quotes only.
        const std::string count =
            "count(/R/" + xml_test::Narrow(c.expression) + ")=" + std::to_string(c.texts.size());
        // xmllint prints true or false and succeeds either way; grep at the end of the pipe turns
        // the printed answer into the exit status.
        EXPECT_EQ(xml_test::RunXmllint("--xpath 'boolean(" + count + ")' '" + File("select.xml") +
                                       "' | grep -q true"),
                  0);
    }
    EXPECT_EQ(root.SelectSingleNode(u"Port[@Type=\"string\"]").GetFirstChild().GetNodeValue(),
              u"x");
    std::vector<XmlNode> nodes;
    // The first expression is malformed; the second is valid XPath but yields a number, not nodes.
    EXPECT_FALSE(root.SelectNodes(u"Port[", nodes));
    EXPECT_FALSE(root.SelectNodes(u"count(*)", nodes));
    EXPECT_TRUE(root.SelectSingleNode(u"@Type").IsNull());
}

TEST_F(XmlDocumentTest, ReportsWhyADocumentDoesNotLoad) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not closed", "<R><A></R>"},
        {"text only", "hello"},
        {"undefined entity", "<R>&undefined;</R>"},
        {"two roots", "<R/><S/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening truncates the file, so nothing of the previous case's bytes remains.
        std::ofstream(File("bad.xml"), std::ios::binary) << c.bytes;
        XmlDocument document;
        SetLastError(0);
        EXPECT_FALSE(document.Load(File("bad.xml")));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
        EXPECT_NE(document.GetParseError().code, 0);
        EXPECT_FALSE(document.GetParseError().reason.empty());
        EXPECT_TRUE(document.IsNull());
    }
    XmlDocument missing;
    // A file that is not there is told apart from one with bad content by its error code.
    EXPECT_FALSE(missing.Load(File("missing.xml")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(missing.Load(folder_.Path()));
}

TEST_F(XmlDocumentTest, ASaveThatFailsSaysSo) {
    MakeRoot();
    EXPECT_NE(document_.Save(File("missing/doc.xml")), ERROR_SUCCESS);
    // A folder in the document's place is not replaced.
    ASSERT_EQ(mkdir(File("doc.xml").c_str(), 0700), 0);
    // A file inside makes the folder non-empty, and its content shows afterwards that the failed
    // save left the folder alone.
    std::ofstream(File("doc.xml/inside")) << "kept";
    EXPECT_NE(document_.Save(File("doc.xml")), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile("doc.xml/inside"), "kept");
    EXPECT_EQ(document_.Save(File("new.xml")), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile("new.xml"), document_.GetXml());
}

TEST_F(XmlDocumentTest, ASaveRemovesTheLeftoverOfASaveThatDied) {
    // The temporary a killed save left, last written long before any save now running.
    MakeRoot();
    std::ofstream(File("doc.xml.k1ll3d")) << "<Ondrel";
    // Dates the leftover back by twice kLiveTemporaryAgeSeconds. A file just written would carry
    // the current time and look like the temporary of a save still running.
    const timespec old{::time(nullptr) - 2 * kLiveTemporaryAgeSeconds, 0};
    const timespec times[2] = {old, old};
    ASSERT_EQ(utimensat(AT_FDCWD, File("doc.xml.k1ll3d").c_str(), times, 0), 0);
    ASSERT_EQ(document_.Save(File("doc.xml")), ERROR_SUCCESS);
    struct stat status {};
    // lstat does not follow links, so its failure means the name itself is gone.
    EXPECT_NE(lstat(File("doc.xml.k1ll3d").c_str(), &status), 0);
    EXPECT_EQ(ReadFile("doc.xml"), document_.GetXml());
}

}  // namespace
