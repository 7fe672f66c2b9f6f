// The XML DOM stand-in: documents, elements, text, CDATA sections and processing
// instructions, attributes, navigation, XPath selection, loading and saving, over libxml2.
//
// A document and its nodes share one tree: every XmlNode holds the document, so a tree
// lives as long as any node of it is held. A node taken out of the tree (RemoveChild) or
// made and never inserted stays valid until the document goes, so a held node never
// dangles. Nothing here is locked; one thread at a time per document.
//
// Text is UTF-16 at this interface. Names and texts that an XML 1.0 document cannot hold
// are refused when they are set (ERROR_INVALID_NAME for a name that is not a plain XML name
// without a colon, ERROR_INVALID_DATA for a character outside the XML character range or a
// CDATA text holding "]]>"), so a saved document always loads again. Failing calls return
// false or a null node and set the thread's last error.
//
// Loading treats the file as hostile: a document type declaration is refused (so no entity
// is ever defined, expanded or fetched, and no DTD is read from a file or the network),
// and so are documents larger than kMaxXmlDocumentBytes, nested deeper than kMaxXmlDepth
// or holding more than kMaxXmlNames different names. White space is kept as it is.
//
// libxml2 is opened on the first use of a document (Create, Load, LoadXml, IsXmlName), not
// at the program's start. When it cannot be, those calls fail with ERROR_MOD_NOT_FOUND and
// GetParseError says that the XML library cannot be loaded, and why.
//
// Saving writes the declaration <?xml version="1.0" encoding="utf-8"?> (a processing
// instruction with the target "xml" is the declaration and is never written as a node) in
// the encoding the document was loaded in: UTF-8, UTF-8 with its byte-order mark, or
// UTF-16 of either byte order (with its mark, and "UTF-16" in the declaration); a document
// made in memory, or read from text in another encoding, is UTF-8. Text is escaped so
// that it reads back exactly (CR as "&#13;"), except in text nodes of white space only,
// whose line ends are written as they are (indentation).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

struct _xmlNode;

namespace platform {

// The largest document file or text that Load and LoadXml accept.
constexpr std::size_t kMaxXmlDocumentBytes = 32u * 1024 * 1024;
// The deepest element nesting a loaded document may have (the root is at depth 1).
constexpr int kMaxXmlDepth = 100;
// The most different names (of elements and attributes, short texts counted too) a loaded
// document may hold. The XML engine keeps names in a table whose growth stops at a few
// thousand slots, so each further name costs a little more to look up: past this many,
// loading would grow with the square of the document's size.
constexpr std::size_t kMaxXmlNames = 100000;

// Node types, numbered as the DOM numbers them.
enum XmlNodeType : int {
    XML_NODE_NONE = 0,
    XML_NODE_ELEMENT = 1,
    XML_NODE_TEXT = 3,
    XML_NODE_CDATA_SECTION = 4,
    XML_NODE_PROCESSING_INSTRUCTION = 7,
    XML_NODE_COMMENT = 8,
    XML_NODE_DOCUMENT = 9,
};

// The encodings a document is saved in.
enum class XmlFileEncoding {
    Utf8,
    Utf8WithMark,
    Utf16LE,
    Utf16BE,
};

// The parse error's code when the XML library cannot be loaded (beside libxml2's own codes,
// all below 10000).
constexpr long kXmlEngineUnavailable = 10006;

// Why the last load failed: a code other than 0 and a one-line reason.
struct XmlParseError {
    long code = 0;
    std::u16string reason;
};

struct XmlDocumentState;
class XmlDocument;

class XmlNode {
public:
    XmlNode() = default;

    bool IsNull() const { return node_ == nullptr; }
    XmlNodeType GetNodeType() const;
    // The tag name of an element (with its prefix), the target of a processing
    // instruction; "#text", "#cdata-section", "#comment", "#document" for the others.
    std::u16string GetNodeName() const;
    // The text of a text, CDATA, comment or processing-instruction node; empty for others.
    std::u16string GetNodeValue() const;
    // Replaces the text of a text, CDATA, comment or processing-instruction node.
    bool SetNodeValue(std::u16string_view value);

    // The attribute's value; false when the node is no element or has no such attribute.
    bool GetAttribute(std::u16string_view name, std::u16string& value) const;
    bool SetAttribute(std::u16string_view name, std::u16string_view value);

    // Null when there is none. The parent of the root element is the document node.
    XmlNode GetParentNode() const;
    XmlNode GetFirstChild() const;
    XmlNode GetLastChild() const;
    XmlNode GetPreviousSibling() const;
    XmlNode GetNextSibling() const;
    XmlDocument GetOwnerDocument() const;

    // Inserts the node before `before` (a child of this node; null appends). A node that
    // is in the tree already moves. Refused: a node of another document, this node or one
    // of its ancestors, a child that is no element, text, CDATA, comment or instruction,
    // and a second element below the document node.
    bool InsertBefore(const XmlNode& child, const XmlNode& before);
    bool AppendChild(const XmlNode& child);
    // Takes the child out of the tree; it stays valid (see above).
    bool RemoveChild(const XmlNode& child);

    // The nodes an XPath expression selects with this node as the context, in document
    // order. False for an expression that is not valid or selects no node set.
    bool SelectNodes(std::u16string_view expression, std::vector<XmlNode>& nodes) const;
    // The first of them, or null.
    XmlNode SelectSingleNode(std::u16string_view expression) const;

    friend bool operator==(const XmlNode& a, const XmlNode& b) { return a.node_ == b.node_; }
    // Identifies the node while its document lives.
    const void* GetId() const { return node_; }

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<XmlDocumentState> document, _xmlNode* node);

    std::shared_ptr<XmlDocumentState> document_;
    _xmlNode* node_ = nullptr;
};

class XmlDocument {
public:
    // No document yet: Create, Load or LoadXml makes one.
    XmlDocument() = default;

    // A new empty document; false when the XML engine cannot make one.
    bool Create();
    // Reads and parses the file (or the text). On failure the document is empty, the last
    // error is ERROR_INVALID_DATA (or the system's error reading the file) and
    // GetParseError tells why.
    bool Load(const std::string& path);
    bool LoadXml(std::string_view text);
    const XmlParseError& GetParseError() const { return parseError_; }

    bool IsNull() const { return state_ == nullptr; }
    // The document node (type 9) and its root element (null when it has none).
    XmlNode GetDocumentNode() const;
    XmlNode GetDocumentElement() const;

    // New nodes, not yet in the tree; null with the last error set on failure.
    XmlNode CreateElement(std::u16string_view name);
    XmlNode CreateTextNode(std::u16string_view text);
    XmlNode CreateCDataSection(std::u16string_view text);
    // The target "xml" makes the declaration (its data may name only the UTF-8 encoding).
    XmlNode CreateProcessingInstruction(std::u16string_view target, std::u16string_view data);

    // The encoding the document was read in (UTF-8 for one made in memory).
    XmlFileEncoding GetEncoding() const { return encoding_; }
    // The document as text, UTF-8.
    std::string GetXml() const;
    // Writes the document into the file in its encoding, replacing it in one step: an
    // existing file keeps its mode, a new one gets 0600. ERROR_SUCCESS, or the error with
    // the file left as it was.
    DWORD Save(const std::string& path) const;

private:
    friend class XmlNode;
    explicit XmlDocument(std::shared_ptr<XmlDocumentState> state) : state_(std::move(state)) {}
    // A node just made, kept with the document until it is inserted; null (memory) fails.
    XmlNode Keep(_xmlNode* node);
    bool Parse(std::string_view text);

    // The document's text with its declaration naming `encodingName`, UTF-8.
    std::string Serialize(const char* encodingName) const;

    std::shared_ptr<XmlDocumentState> state_;
    XmlParseError parseError_;
    XmlFileEncoding encoding_ = XmlFileEncoding::Utf8;
};

// True when every character of the text may stand in an XML 1.0 document (tab, LF, CR,
// U+0020 to U+D7FF, U+E000 to U+FFFD and paired surrogates).
bool IsXmlText(std::u16string_view text);
// True for a name that an element or attribute may have here (an XML name without ':').
bool IsXmlName(std::u16string_view name);

}  // namespace platform
