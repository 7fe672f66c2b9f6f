// The XML DOM's nodes: names and values, attributes, navigation, and changes to the tree.
//
// Children are linked by hand rather than with libxml2's xmlAddChild and its kin, which
// merge adjacent text nodes and free one of them: a node handed out must stay the node it
// was.
#include <libxml/tree.h>

#include "platform/errors.h"
#include "platform/xml/xml_internal.h"

namespace platform {

namespace {

bool FailNodeCall(DWORD error) {
    SetLastError(error);
    return false;
}

// Only these types keep their text in content. libxml2's document and attribute structures share
// just the first fields with xmlNode, so content must not be read before this test.
bool HoldsText(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
           node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE;
}

// Leaves out documents and attributes, which an XmlNode may also hold but which cannot stand in a
// list of children.
bool MayBeChild(const xmlNode* node) {
    return node->type == XML_ELEMENT_NODE || HoldsText(node);
}

// Closes the gap between the neighbours, or moves the parent's first or last pointer when there is
// no neighbour on that side. For an only child both pointers become null. The detached set is left
// to the caller.
void Unlink(xmlNodePtr node) {
    xmlNodePtr parent = node->parent;
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else if (parent != nullptr) {
        parent->children = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else if (parent != nullptr) {
        parent->last = node->prev;
    }
    node->parent = nullptr;
    node->prev = nullptr;
    node->next = nullptr;
}

// Links a node that has no parent before `before` (null: at the end) below the parent.
void Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before) {
    node->parent = parent;
    node->next = before;
    // Has to be read before the links around it change. To put B before C in the list A, C: B's
    // prev becomes A, then A's next and C's prev become B.
    node->prev = before != nullptr ? before->prev : parent->last;
    if (node->prev != nullptr) {
        node->prev->next = node;
    } else {
        parent->children = node;
    }
    if (before != nullptr) {
        before->prev = node;
    } else {
        parent->last = node;
    }
}

}  // namespace

XmlNode::XmlNode(std::shared_ptr<XmlDocumentState> document, _xmlNode* node)
    : document_(std::move(document)), node_(node) {}

XmlNodeType XmlNode::GetNodeType() const {
    // GetNodeName and the attribute calls rely on this: a null node yields XML_NODE_NONE, so they
    // need no null test of their own.
    if (node_ == nullptr) {
        return XML_NODE_NONE;
    }
    switch (node_->type) {
        case XML_ELEMENT_NODE:
            return XML_NODE_ELEMENT;
        case XML_TEXT_NODE:
            return XML_NODE_TEXT;
        case XML_CDATA_SECTION_NODE:
            return XML_NODE_CDATA_SECTION;
        case XML_PI_NODE:
            return XML_NODE_PROCESSING_INSTRUCTION;
        case XML_COMMENT_NODE:
            return XML_NODE_COMMENT;
        case XML_DOCUMENT_NODE:
            return XML_NODE_DOCUMENT;
        default:
            return XML_NODE_NONE;
    }
}

std::u16string XmlNode::GetNodeName() const {
    switch (GetNodeType()) {
        case XML_NODE_ELEMENT:
            // libxml2 keeps prefix and local name apart, so "a:b" is put together again here. An
            // element in a default namespace has a namespace without a prefix and gets its plain
            // name.
            if (node_->ns != nullptr && node_->ns->prefix != nullptr) {
                return XmlUtf16(node_->ns->prefix) + u":" + XmlUtf16(node_->name);
            }
            return XmlUtf16(node_->name);
        case XML_NODE_PROCESSING_INSTRUCTION:
            return XmlUtf16(node_->name);
        case XML_NODE_TEXT:
            return u"#text";
        case XML_NODE_CDATA_SECTION:
            return u"#cdata-section";
        case XML_NODE_COMMENT:
            return u"#comment";
        case XML_NODE_DOCUMENT:
            return u"#document";
        default:
            return {};
    }
}

std::u16string XmlNode::GetNodeValue() const {
    if (node_ == nullptr || !HoldsText(node_)) {
        return {};
    }
    return XmlUtf16(node_->content);
}

bool XmlNode::SetNodeValue(std::u16string_view value) {
    if (node_ == nullptr || !HoldsText(node_)) {
        return FailNodeCall(ERROR_INVALID_PARAMETER);
    }
    // Checked before anything changes, so a refused value leaves the old text in place. "]]>"
    // would end the CDATA section early when the document is written.
    if (!IsXmlText(value) ||
        (node_->type == XML_CDATA_SECTION_NODE && value.find(u"]]>") != value.npos)) {
        return FailNodeCall(ERROR_INVALID_DATA);
    }
    const std::string utf8 = XmlUtf8(value);
    // The length counts UTF-8 bytes, not UTF-16 units: "é" is one unit but two bytes.
    Xml().xmlNodeSetContentLen(node_, XmlChars(utf8), static_cast<int>(utf8.size()));
    return true;
}

// The output is written only on success. An attribute that is present but empty gives true and an
// empty string, which tells it apart from a missing one.
bool XmlNode::GetAttribute(std::u16string_view name, std::u16string& value) const {
    if (GetNodeType() != XML_NODE_ELEMENT || !IsXmlName(name)) {
        return false;
    }
    xmlChar* text = Xml().xmlGetNoNsProp(node_, XmlChars(XmlUtf8(name)));
    if (text == nullptr) {
        return false;
    }
    // libxml2 returns a copy that belongs to the caller, so it is converted first and then
    // released with the library's own deallocator.
    value = XmlUtf16(text);
    (*Xml().xmlFree)(text);
    return true;
}

bool XmlNode::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (GetNodeType() != XML_NODE_ELEMENT) {
        return FailNodeCall(ERROR_INVALID_PARAMETER);
    }
    if (!IsXmlName(name)) {
        return FailNodeCall(ERROR_INVALID_NAME);
    }
    if (!IsXmlText(value)) {
        return FailNodeCall(ERROR_INVALID_DATA);
    }
    const std::string utf8 = XmlUtf8(value);
    // Replaces the value when the attribute exists already. xmlSetProp would treat a colon in the
    // name as a namespace prefix; IsXmlName has ruled that out, so GetAttribute finds the
    // attribute again.
    if (Xml().xmlSetProp(node_, XmlChars(XmlUtf8(name)), XmlChars(utf8)) == nullptr) {
        return FailNodeCall(ERROR_NOT_ENOUGH_MEMORY);
    }
    return true;
}

XmlNode XmlNode::GetParentNode() const {
    if (node_ == nullptr || node_->parent == nullptr) {
        return {};
    }
    return XmlNode(document_, node_->parent);
}

XmlNode XmlNode::GetFirstChild() const {
    // libxml2 stores an attribute's value as child nodes of the attribute; these are not shown as
    // children here.
    if (node_ == nullptr || node_->children == nullptr || node_->type == XML_ATTRIBUTE_NODE) {
        return {};
    }
    return XmlNode(document_, node_->children);
}

XmlNode XmlNode::GetLastChild() const {
    if (node_ == nullptr || node_->last == nullptr) {
        return {};
    }
    return XmlNode(document_, node_->last);
}

XmlNode XmlNode::GetPreviousSibling() const {
    if (node_ == nullptr || node_->prev == nullptr) {
        return {};
    }
    return XmlNode(document_, node_->prev);
}

// Unlink clears a node's links, so a loop that removes children must fetch the next sibling before
// it calls RemoveChild.
XmlNode XmlNode::GetNextSibling() const {
    if (node_ == nullptr || node_->next == nullptr) {
        return {};
    }
    return XmlNode(document_, node_->next);
}

// The result shares this node's tree and copies nothing, so changes made through either are seen
// by both. A null node gives a null document.
XmlDocument XmlNode::GetOwnerDocument() const {
    return XmlDocument(document_);
}

// All checks come before the first change, so a refused call leaves the tree as it was.
bool XmlNode::InsertBefore(const XmlNode& child, const XmlNode& before) {
    const XmlNodeType type = GetNodeType();
    if ((type != XML_NODE_ELEMENT && type != XML_NODE_DOCUMENT) || child.node_ == nullptr ||
        child.document_ != document_ || !MayBeChild(child.node_)) {
        return FailNodeCall(ERROR_INVALID_PARAMETER);
    }
    // A node placed before itself would end up linked to itself, so that is refused along with a
    // reference node that has another parent.
    if (before.node_ != nullptr && (before.node_->parent != node_ || before.node_ == child.node_)) {
        return FailNodeCall(ERROR_INVALID_PARAMETER);
    }
    // The walk starts at this node itself, so inserting a node into itself or into its own
    // descendant is refused; either would turn the tree into a cycle.
    for (const xmlNode* ancestor = node_; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == child.node_) {
            return FailNodeCall(ERROR_INVALID_PARAMETER);
        }
    }
    if (type == XML_NODE_DOCUMENT) {
        if (child.node_->type == XML_TEXT_NODE || child.node_->type == XML_CDATA_SECTION_NODE) {
            return FailNodeCall(ERROR_INVALID_PARAMETER);
        }
        const xmlNode* root = Xml().xmlDocGetRootElement(document_->doc);
        // The root itself is let through, so it can be moved among the comments and instructions
        // beside it.
        if (child.node_->type == XML_ELEMENT_NODE && root != nullptr && root != child.node_) {
            return FailNodeCall(ERROR_INVALID_PARAMETER);
        }
    }
    if (child.node_->parent != nullptr) {
        Unlink(child.node_);
    }
    // A node left in the set would be freed twice, once with the tree and once as a detached node.
    // For a node that was in the tree this does nothing.
    document_->detached.erase(child.node_);
    Link(node_, child.node_, before.node_);
    return true;
}

bool XmlNode::AppendChild(const XmlNode& child) {
    return InsertBefore(child, XmlNode());
}

bool XmlNode::RemoveChild(const XmlNode& child) {
    if (node_ == nullptr || child.node_ == nullptr || child.node_->parent != node_) {
        return FailNodeCall(ERROR_INVALID_PARAMETER);
    }
    Unlink(child.node_);
    // The tree no longer reaches the node, so this entry is what gets it freed with the document.
    // InsertBefore takes it out again.
    document_->detached.insert(child.node_);
    return true;
}

}  // namespace platform
