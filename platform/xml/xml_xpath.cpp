// XPath selection relative to a node, through libxml2's XPath engine.
#include <libxml/xpath.h>

#include <memory>

#include "platform/errors.h"
#include "platform/xml/xml_internal.h"

namespace platform {

namespace {

// Keeps libxml2's XPath messages off the standard error; the result tells the caller.
void IgnoreXPathError(void*, xmlErrorPtr) {}

// The context and the result belong to libxml2 and must go back to its own free functions; the
// deleters do so on every return path.
struct XPathContextDeleter {
    void operator()(xmlXPathContextPtr context) const { Xml().xmlXPathFreeContext(context); }
};
struct XPathObjectDeleter {
    void operator()(xmlXPathObjectPtr object) const { Xml().xmlXPathFreeObject(object); }
};

}  // namespace

// An expression that matches nothing succeeds with an empty list. One that does not evaluate, or
// yields a number, string or boolean such as "count(*)", fails with ERROR_INVALID_PARAMETER. The
// list is cleared first, so a failure leaves no earlier results in it.
bool XmlNode::SelectNodes(std::u16string_view expression, std::vector<XmlNode>& nodes) const {
    nodes.clear();
    if (node_ == nullptr || !IsXmlText(expression)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::unique_ptr<xmlXPathContext, XPathContextDeleter> context(
        Xml().xmlXPathNewContext(document_->doc));
    if (!context) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // Relative paths start at this node; "/" still reaches the root of the whole document.
    context->node = node_;
    context->error = IgnoreXPathError;
    const std::string text = XmlUtf8(expression);
    std::unique_ptr<xmlXPathObject, XPathObjectDeleter> result(
        Xml().xmlXPathEvalExpression(XmlChars(text), context.get()));
    if (!result || result->type != XPATH_NODESET) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // An empty node set may come without a table at all.
    if (result->nodesetval != nullptr) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            // Attributes and namespaces are no nodes of this DOM.
            xmlNodePtr node = result->nodesetval->nodeTab[i];
            if (node->type != XML_ATTRIBUTE_NODE && node->type != XML_NAMESPACE_DECL) {
                nodes.push_back(XmlNode(document_, node));
            }
        }
    }
    return true;
}

// An empty node stands for both a failure and no match; only the failure sets the last error.
XmlNode XmlNode::SelectSingleNode(std::u16string_view expression) const {
    std::vector<XmlNode> nodes;
    if (!SelectNodes(expression, nodes) || nodes.empty()) {
        return {};
    }
    return nodes.front();
}

}  // namespace platform
