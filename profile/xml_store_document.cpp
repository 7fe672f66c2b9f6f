// The documents of the XML-file store: names, element lookup through the per-parent index,
// values as element text, opening, indenting and saving.
#include "profile/xml_store_document.h"

#include "foundation/file.h"
#include "foundation/messages.h"
#include "foundation/string_numbers.h"
#include "platform/errors.h"
#include "platform/text.h"

using namespace platform;

namespace {

// Keeps named, typed elements of an XML tree reachable by name, and opens and saves that tree. A
// lookup splits the name into base and index, escapes the base and picks from a per-parent list
// keyed by the lower-cased name. Those lists are built on the first use of a parent and then
// maintained by AppendElement, RemoveElement and RemoveChildren, so children of an indexed parent
// have to come and go through these. Writers set the modified flag and a successful save clears
// it. Opening gives a parsed or a new document, or null with the report filled.
std::u16string FoldedName(const YUnicodeString& name) {
    YUnicodeString folded(name);
    folded.MakeLower();
    return ToU16String(folded);
}

// The "Type" of an element; empty when it has none.
std::u16string KindOf(const XmlNode& element) {
    std::u16string type;
    element.GetAttribute(kXmlTypeAttribute, type);
    return type;
}

// An array counts as a value, while sub-keys and the two file kinds do not, so a lookup with a
// null kind passes over those.
bool IsValueKind(const std::u16string& type) {
    return type == kXmlTypeDword || type == kXmlTypeString || type == kXmlTypeBinary ||
           type == kXmlTypeArray;
}

// Looks at direct children only; text inside a nested element is not found.
XmlNode FirstTextChild(const XmlNode& element) {
    for (XmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.GetNodeType() == XML_NODE_TEXT) {
            return child;
        }
    }
    return {};
}

// Appends a text node and sets the kind.
bool SetElementText(XmlDocument& dom, XmlNode& element, const char16_t* kind,
                    const YUnicodeString& text) {
    // The node is appended, never swapped for an older one, so this suits only elements without
    // text: the new one in CreateChildElement and the empty one in SetElementValue.
    XmlNode node = dom.CreateTextNode(ToU16View(text));
    return !node.IsNull() && element.AppendChild(node) &&
           element.SetAttribute(kXmlTypeAttribute, kind);
}

}  // namespace

// --- YXmlStoreDocument ---------------------------------------------------------------------

void YXmlStoreDocument::AddToIndex(NameIndex& index, const XmlNode& element) {
    NamedChildren& named = index[FoldedName(ToYUnicodeString(element.GetNodeName()))];
    named.all.push_back(element);
    const std::u16string kind = KindOf(element);
    // An element without a "Type" is listed under its name only, so just the ChildrenNamed
    // overload without a kind returns it.
    if (kind.empty()) {
        return;
    }
    // The kind is read at this moment only. An element whose "Type" changes later stays in the
    // list of its old kind.
    named.byKind[kind].push_back(element);
    if (IsValueKind(kind)) {
        named.values.push_back(element);
    }
}

YXmlStoreDocument::NameIndex& YXmlStoreDocument::IndexOf(const XmlNode& parent) {
    const auto found = indexes_.find(parent.GetId());
    if (found != indexes_.end()) {
        return found->second;
    }
    // The entry is made before the walk, so a parent without element children gets an empty index
    // and is not walked again.
    NameIndex& index = indexes_[parent.GetId()];
    for (XmlNode child = parent.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.GetNodeType() == XML_NODE_ELEMENT) {
            AddToIndex(index, child);
        }
    }
    return index;
}

// The result refers to the index's own list, which AppendElement and RemoveElement change. Copy it
// before adding or removing elements while looping over it.
const std::vector<XmlNode>& YXmlStoreDocument::ChildrenNamed(const XmlNode& parent,
                                                             const YUnicodeString& escapedName) {
    static const std::vector<XmlNode> none;
    NameIndex& index = IndexOf(parent);
    const auto found = index.find(FoldedName(escapedName));
    return found != index.end() ? found->second.all : none;
}

const std::vector<XmlNode>& YXmlStoreDocument::ChildrenNamed(const XmlNode& parent,
                                                             const YUnicodeString& escapedName,
                                                             const char16_t* kind) {
    // A shared empty list lets a miss return a reference without adding an entry for the unknown
    // name.
    static const std::vector<XmlNode> none;
    NameIndex& index = IndexOf(parent);
    const auto found = index.find(FoldedName(escapedName));
    if (found == index.end()) {
        return none;
    }
    if (kind == nullptr) {
        return found->second.values;
    }
    const auto ofKind = found->second.byKind.find(kind);
    return ofKind != found->second.byKind.end() ? ofKind->second : none;
}

bool YXmlStoreDocument::AppendElement(XmlNode& parent, const XmlNode& element) {
    // The index has to exist before the element joins the parent. Built afterwards, its walk would
    // already meet the new element, and AddToIndex would then list it twice, shifting every later
    // "Name[N]".
    NameIndex& index = IndexOf(parent);
    if (!parent.AppendChild(element)) {
        return false;
    }
    AddToIndex(index, element);
    return true;
}

bool YXmlStoreDocument::RemoveElement(XmlNode& parent, const XmlNode& element) {
    // The tree is changed first, so a refused removal leaves the index as it was.
    if (!parent.RemoveChild(element)) {
        return false;
    }
    // When the parent had no index yet, it is built here without the element, and the erasures
    // below simply find nothing.
    NamedChildren& named = IndexOf(parent)[FoldedName(ToYUnicodeString(element.GetNodeName()))];
    std::erase(named.all, element);
    std::erase(named.values, element);
    for (auto& [kind, elements] : named.byKind) {
        std::erase(elements, element);
    }
    indexes_.erase(element.GetId());
    return true;
}

void YXmlStoreDocument::RemoveChildren(XmlNode& parent) {
    // Starts again from the first child each time, so the sibling link of a node already removed
    // is never followed.
    for (XmlNode child = parent.GetFirstChild(); !child.IsNull(); child = parent.GetFirstChild()) {
        parent.RemoveChild(child);
        indexes_.erase(child.GetId());
    }
    // The whole index is dropped instead of emptied list by list; the next lookup builds it anew
    // from what the parent then holds.
    indexes_.erase(parent.GetId());
}

// --- Names ---------------------------------------------------------------------------------

YUnicodeString EscapeElementName(const YUnicodeString& name) {
    YUnicodeString escaped(name);
    escaped.Remove(u' ');
    // The spaces must be gone before this test, so that a digit behind a leading space is seen
    // too: " 2nd Key" becomes "2ndKey" and then "_2ndKey".
    if (!escaped.IsEmpty() && escaped.GetAt(0) >= u'0' && escaped.GetAt(0) <= u'9') {
        escaped.Insert(0, u'_');
    }
    return escaped;
}

bool ParseIndexedName(const YUnicodeString& name, YUnicodeString& base, int& index) {
    // Both outputs are set before any check, so callers may ignore the result: a name without a
    // usable index leaves the full name and -1.
    base = name;
    index = -1;
    const int open = name.Find(u'[');
    const int length = name.GetLength();
    // At least one character must stand between the brackets: "x[]" has its bracket at 1 and
    // length 3, less than the 4 needed.
    if (open < 0 || length < open + 3 || name.GetAt(length - 1) != u']') {
        return false;
    }
    // For "Key[2]" the bracket is at 3 and the length is 6, so one character is taken from
    // position 4: "2".
    const YUnicodeString digits = name.Mid(open + 1, length - open - 2);
    LONG value = 0;
    int used = 0;
    // The count of used characters must cover all of them. "a[1][2]" gives "1][2", where the
    // number ends early, so the name is not an indexed one.
    if (!ParseLong(digits, &value, &used) || used != digits.GetLength() || value < 0) {
        return false;
    }
    base = name.Left(open);
    base.TrimRight();
    index = static_cast<int>(value);
    return true;
}

// --- Elements ------------------------------------------------------------------------------

XmlNode FindChildElement(YXmlStoreDocument& document, XmlNode& parent, const YUnicodeString& name,
                         const char16_t* kind) {
    YUnicodeString base;
    int index = -1;
    ParseIndexedName(name, base, index);
    const YUnicodeString escaped = EscapeElementName(base);
    // A bracket that did not parse as an index, as in "Key[x]", is still part of the base and is
    // refused here, since XML names cannot hold one.
    if (!IsXmlName(ToU16View(escaped))) {
        SetLastError(ERROR_INVALID_NAME);
        return {};
    }
    const std::vector<XmlNode>& elements = document.ChildrenNamed(parent, escaped, kind);
    // A plain name means the first match. The position counts within the list for the requested
    // kind, so "Item[1]" with kind "string" skips "Item" elements of other kinds.
    const std::size_t wanted = index < 0 ? 0 : static_cast<std::size_t>(index);
    return wanted < elements.size() ? elements[wanted] : XmlNode();
}

XmlNode CreateChildElement(YXmlStoreDocument& document, XmlNode& parent, const YUnicodeString& name,
                           const char16_t* kind, const YUnicodeString* text) {
    YUnicodeString base;
    int index = -1;
    // Only the base is used; the index does not choose a position. Writing "Item[7]" below two
    // items of that kind appends a third, found afterwards as "Item[2]".
    ParseIndexedName(name, base, index);
    XmlNode element = document.Dom().CreateElement(ToU16View(EscapeElementName(base)));
    if (element.IsNull()) {
        return {};
    }
    // The kind must be set before AppendElement, because indexing files the element by the "Type"
    // it has then.
    const bool made = text != nullptr ? SetElementText(document.Dom(), element, kind, *text)
                                      : element.SetAttribute(kXmlTypeAttribute, kind);
    if (!made || !document.AppendElement(parent, element)) {
        return {};
    }
    document.SetModified(true);
    return element;
}

bool SetElementValue(YXmlStoreDocument& document, XmlNode& parent, const YUnicodeString& name,
                     const char16_t* kind, const YUnicodeString& text) {
    XmlNode element = FindChildElement(document, parent, name, kind);
    if (element.IsNull()) {
        return !CreateChildElement(document, parent, name, kind, &text).IsNull();
    }
    // An existing text node is rewritten in place, which leaves the element's position, attributes
    // and other children alone. Only the first text node changes, the same one GetElementText
    // reads.
    XmlNode textNode = FirstTextChild(element);
    const bool written = textNode.IsNull() ? SetElementText(document.Dom(), element, kind, text)
                                           : textNode.SetNodeValue(ToU16View(text));
    if (written) {
        document.SetModified(true);
    }
    return written;
}

bool GetElementText(YXmlStoreDocument& document, XmlNode& parent, const YUnicodeString& name,
                    const char16_t* kind, YUnicodeString& text) {
    const XmlNode element = FindChildElement(document, parent, name, kind);
    // On a miss the caller's text keeps its previous content.
    if (element.IsNull()) {
        return false;
    }
    text = ToYUnicodeString(FirstTextChild(element).GetNodeValue());
    return true;
}

// --- Documents -----------------------------------------------------------------------------

std::string NativePath(const YUnicodeString& path) {
    return FromUtf16(ToU16View(path), CP_UTF8);
}

namespace {

void ReportParseFailure(IReportMessageParams& report, const YUnicodeString& path,
                        const std::u16string& detail) {
    report.Reset(YRK_E_XML_PARSE_FAILED);
    report.AddInsert(path);
    report.AddInsert(detail.c_str());
}

// The XML parser (opened on first use) cannot be loaded.
void ReportParserUnavailable(IReportMessageParams& report) {
    report.Reset(YRK_E_XML_PARSER_UNAVAILABLE);
    report.AddInsert(u"3.0");
}

// A new document: the declaration and the root element with its version.
YXmlStoreDocumentPtr NewXmlDocument(const YUnicodeString& rootName, const YUnicodeString& version,
                                    IReportMessageParams& report) {
    XmlDocument dom;
    if (!dom.Create()) {
        ReportParserUnavailable(report);
        return nullptr;
    }
    XmlNode document = dom.GetDocumentNode();
    XmlNode root = dom.CreateElement(ToU16View(EscapeElementName(rootName)));
    // The declaration goes in ahead of the root because XML allows it only at the very start. A
    // root that could not be created is also caught in this chain. The finished document starts
    // unmodified, so merely opening a missing file does not flag a change.
    if (!document.AppendChild(
            dom.CreateProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"utf-8\"")) ||
        root.IsNull() || !root.SetAttribute(u"Version", ToU16View(version)) ||
        !document.AppendChild(root)) {
        report.Reset(GetLastError());
        return nullptr;
    }
    return std::make_shared<YXmlStoreDocument>(std::move(dom));
}

}  // namespace

YXmlStoreDocumentPtr OpenXmlDocument(const YUnicodeString& rootName, const YUnicodeString& version,
                                     const YUnicodeString& path, IReportMessageParams& report) {
    report.Reset(0);
    XmlDocument dom;
    if (!dom.Load(NativePath(path))) {
        // Existence is checked only after loading failed. A file that is there but cannot be read
        // therefore ends in a report and is not replaced by an empty document.
        if (!YFileStatus(path).Exists()) {
            return NewXmlDocument(rootName, version, report);
        }
        const XmlParseError& error = dom.GetParseError();
        if (error.code == kXmlEngineUnavailable) {
            ReportParserUnavailable(report);
            return nullptr;
        }
        // Code 0 means that loading failed without a parse error, so there is no reason text to
        // pass on.
        ReportParseFailure(report, path, error.code != 0 ? error.reason : u"Unknown Error");
        return nullptr;
    }
    const std::u16string found = dom.GetDocumentElement().GetNodeName();
    // The expected name is escaped first, since NewXmlDocument writes the root under its escaped
    // name.
    if (ToYUnicodeString(found) != EscapeElementName(rootName)) {
        // This message is only rendered to text here, then handed on as the detail of the parse
        // failure, so callers see one error code for both cases.
        YReportMessageParams wrongRoot(YRK_E_XML_WRONG_ROOT_ELEMENT);
        wrongRoot.AddInsert(found.c_str());
        wrongRoot.AddInsert(rootName);
        YUnicodeString detail(wrongRoot.GetSingleLineText());
        detail.TrimRight();
        ReportParseFailure(report, path, ToU16String(detail));
        return nullptr;
    }
    return std::make_shared<YXmlStoreDocument>(std::move(dom));
}

namespace {

// True when the element holds text other than white space beside its children: such text
// is a value, so the element keeps its text nodes as they are.
bool HoldsMixedText(XmlNode element) {
    for (XmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.GetNodeType() != XML_NODE_TEXT) {
            continue;
        }
        const std::u16string text = child.GetNodeValue();
        if (text.find_first_not_of(u" \t\r\n") != std::u16string::npos) {
            return true;
        }
    }
    return false;
}

// True for the elements whose children are keys and values (a "subkey") or items (an
// "array"): only those are laid out. Every other element is a value or an entry, whose
// content is its text, kept exactly as it is, even when it holds elements.
bool IsContainer(const XmlNode& element) {
    std::u16string type;
    return element.GetAttribute(kXmlTypeAttribute, type) &&
           (type == kXmlTypeSubKey || type == kXmlTypeArray);
}

}  // namespace

void IndentElement(XmlNode element, int depth) {
    XmlDocument dom = element.GetOwnerDocument();
    // Depth is the level of the children, not of the element: depth 1 gives CR LF and two spaces.
    const std::u16string indent =
        u"\r\n" + std::u16string(2 * static_cast<std::size_t>(depth), u' ');
    const bool keepText = HoldsMixedText(element);
    bool hasElements = false;
    for (XmlNode child = element.GetFirstChild(); !child.IsNull();) {
        const XmlNode next = child.GetNextSibling();
        if (child.GetNodeType() == XML_NODE_ELEMENT) {
            hasElements = true;
            // Containers are laid out even when this element itself keeps its text, as that choice
            // is made per element.
            if (IsContainer(child)) {
                IndentElement(child, depth + 1);
            }
        }
        child = next;
    }
    // Without element children, any text is the element's own content, and clearing it below would
    // lose data.
    if (!hasElements || keepText) {
        return;
    }
    // Every text between the children is white space (HoldsMixedText): all of it goes, also
    // the indentation a removed element left behind, and each element gets its one line.
    for (XmlNode child = element.GetFirstChild(); !child.IsNull();) {
        // Fetched before the tree changes, because a removed child can no longer lead on. The
        // indentation inserted below lands before the current child, so the loop does not meet it
        // and remove it again.
        const XmlNode next = child.GetNextSibling();
        if (child.GetNodeType() == XML_NODE_TEXT) {
            element.RemoveChild(child);
        } else if (child.GetNodeType() == XML_NODE_ELEMENT) {
            element.InsertBefore(dom.CreateTextNode(indent), child);
        }
        child = next;
    }
    // The closing tag sits one level further out, hence two spaces fewer: at depth 1 only CR LF
    // remains.
    element.AppendChild(dom.CreateTextNode(indent.substr(0, indent.size() - 2)));
}

DWORD SaveXmlDocument(YXmlStoreDocument& document, const YUnicodeString& path) {
    // The root is passed in directly, without the IsContainer test, because NewXmlDocument gives
    // it no "Type".
    IndentElement(document.GetRootElement(), 1);
    const DWORD error = document.Dom().Save(NativePath(path));
    // After a failed save the flag stays set, so the changes still count as unsaved.
    if (error == ERROR_SUCCESS) {
        document.SetModified(false);
    }
    return error;
}
