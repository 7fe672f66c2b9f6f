// What the XML DOM's files share: the document state behind every node, and the
// conversions between the DOM's UTF-16 text and libxml2's UTF-8. Included by the DOM's own
// files only, so that no libxml2 header reaches other code.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/text.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_engine.h"

namespace platform {

// One libxml2 tree and the nodes that are not part of it (made and not inserted, or taken
// out): those are freed with the document, so no held node dangles.
struct XmlDocumentState {
    explicit XmlDocumentState(xmlDocPtr document) : doc(document) {}
    ~XmlDocumentState();
    XmlDocumentState(const XmlDocumentState&) = delete;
    XmlDocumentState& operator=(const XmlDocumentState&) = delete;

    xmlDocPtr doc;
    std::unordered_set<xmlNodePtr> detached;
};

// Text checked by IsXmlText or IsXmlName converts exactly.
inline std::string XmlUtf8(std::u16string_view text) {
    return FromUtf16(text, CP_UTF8);
}

// libxml2's UTF-8 (null: empty) as UTF-16.
std::u16string XmlUtf16(const xmlChar* text);

inline const xmlChar* XmlChars(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

}  // namespace platform
