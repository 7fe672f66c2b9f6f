// Writing a document as UTF-8 text: the declaration, then every node of the tree.
//
// Text is escaped so that a parser gives back exactly what the tree holds: '&', '<' and
// '>' always, CR as "&#13;" (a parser would fold CR LF to LF), and in attribute values also
// '"', tab and LF. Only text nodes of white space alone beside an element keep their CR
// raw: they are the indentation between elements, which is made again before every save.
#include <libxml/tree.h>

#include <string>

#include "platform/xml/xml_internal.h"

namespace platform {

namespace {

// Decides by the direct neighbours first. CR LF between two elements is indentation, but the same
// CR LF as the whole content of one element has no sibling, so it is data and its CR is escaped.
// One character other than space, tab, CR or LF also makes the text data.
bool IsIndentation(const xmlNode* node) {
    const bool besideElement = (node->prev != nullptr && node->prev->type == XML_ELEMENT_NODE) ||
                               (node->next != nullptr && node->next->type == XML_ELEMENT_NODE);
    if (!besideElement) {
        return false;
    }
    for (const xmlChar* text = node->content; text != nullptr && *text != 0; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') {
            return false;
        }
    }
    return true;
}

// Works byte by byte on UTF-8: the bytes of a multi-byte character are all above 0x7F, so they
// match no case and pass through whole. Null text appends nothing. As an attribute value, CR LF
// becomes "&#13;&#10;", since a parser would turn raw line ends and tabs there into spaces.
void AppendEscaped(std::string& out, const xmlChar* text, bool attribute, bool rawLineEnds) {
    for (; text != nullptr && *text != 0; ++text) {
        switch (*text) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            case '\r':
                out += rawLineEnds ? "\r" : "&#13;";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            default:
                out += static_cast<char>(*text);
        }
    }
}

// libxml2 keeps the prefix apart from the local name, so the two are joined again here. An element
// in a default namespace has an ns without a prefix and is written with its bare name.
void AppendName(std::string& out, const xmlNs* ns, const xmlChar* name) {
    if (ns != nullptr && ns->prefix != nullptr) {
        out += reinterpret_cast<const char*>(ns->prefix);
        out += ':';
    }
    out += reinterpret_cast<const char*>(name);
}

// Leaves the tag open, because only AppendNode knows whether "/>" or ">" must follow.
void AppendStartTag(std::string& out, const xmlNode* element) {
    out += '<';
    AppendName(out, element->ns, element->name);
    // Namespace declarations are held in nsDef and not among the properties; without this loop the
    // prefixes written by AppendName would be undeclared.
    for (const xmlNs* ns = element->nsDef; ns != nullptr; ns = ns->next) {
        out += ns->prefix != nullptr ? " xmlns:" : " xmlns";
        if (ns->prefix != nullptr) {
            out += reinterpret_cast<const char*>(ns->prefix);
        }
        out += "=\"";
        AppendEscaped(out, ns->href, true, false);
        out += '"';
    }
    for (const xmlAttr* attribute = element->properties; attribute != nullptr;
         attribute = attribute->next) {
        out += ' ';
        AppendName(out, attribute->ns, attribute->name);
        out += "=\"";
        // An attribute's value is a list of child nodes, joined here into one string. An empty
        // list gives name="".
        for (const xmlNode* part = attribute->children; part != nullptr; part = part->next) {
            AppendEscaped(out, part->content, true, false);
        }
        out += '"';
    }
}

// Writes a node and, by recursion, everything below it, so the stack grows with the depth of the
// tree.
void AppendNode(std::string& out, const xmlNode* node) {
    switch (node->type) {
        case XML_ELEMENT_NODE:
            AppendStartTag(out, node);
            if (node->children == nullptr) {
                out += "/>";
                return;
            }
            out += '>';
            for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
                AppendNode(out, child);
            }
            out += "</";
            AppendName(out, node->ns, node->name);
            out += '>';
            return;
        case XML_TEXT_NODE:
            AppendEscaped(out, node->content, false, IsIndentation(node));
            return;
        case XML_CDATA_SECTION_NODE:
            // CDATA and comments go out unescaped, since a parser expands no references inside
            // them and "&amp;" would be read back as five characters.
            out += "<![CDATA[";
            out += node->content != nullptr ? reinterpret_cast<const char*>(node->content) : "";
            out += "]]>";
            return;
        case XML_COMMENT_NODE:
            out += "<!--";
            out += node->content != nullptr ? reinterpret_cast<const char*>(node->content) : "";
            out += "-->";
            return;
        case XML_PI_NODE:
            // The declaration is written once, first.
            if (Xml().xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>("xml")) == 0) {
                return;
            }
            out += "<?";
            out += reinterpret_cast<const char*>(node->name);
            if (node->content != nullptr && *node->content != 0) {
                out += ' ';
                out += reinterpret_cast<const char*>(node->content);
            }
            out += "?>";
            return;
        default:
            // Other node types, such as a DTD, append nothing; Serialize relies on this to tell
            // that no line end is due.
            return;
    }
}

}  // namespace

std::string XmlDocument::GetXml() const {
    return Serialize("utf-8");
}

// The encoding name goes into the declaration alone; the node text is appended as the UTF-8 that
// libxml2 holds. Without a state the result is just the declaration.
std::string XmlDocument::Serialize(const char* encodingName) const {
    std::string out = "<?xml version=\"1.0\" encoding=\"";
    out += encodingName;
    out += "\"?>\r\n";
    if (!state_) {
        return out;
    }
    for (const xmlNode* node = state_->doc->children; node != nullptr; node = node->next) {
        // Comparing sizes keeps a top-level node that wrote nothing from leaving a blank line.
        const std::size_t before = out.size();
        AppendNode(out, node);
        if (out.size() != before) {
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace platform
