// The XML document: making one, its nodes, the checks of names and texts, and saving.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/xml/xml_internal.h"

namespace platform {

// Makes XML documents and their nodes on top of libxml2 and saves them to disk. Callers pass
// UTF-16; names and texts are checked first, then converted to UTF-8 for the library, and a
// refusal gives a null node with the reason in the last error. Nodes can be made only once the
// document has a state, which holds the libxml2 tree and the set of nodes not linked into it. That
// state owns both, and frees the set before the tree.
XmlDocumentState::~XmlDocumentState() {
    // The nodes first: their names may live in the document's dictionary.
    for (xmlNodePtr node : detached) {
        Xml().xmlFreeNode(node);
    }
    Xml().xmlFreeDoc(doc);
}

std::u16string XmlUtf16(const xmlChar* text) {
    if (text == nullptr) {
        return {};
    }
    return ToUtf16(reinterpret_cast<const char*>(text), CP_UTF8);
}

// Accepts the characters XML 1.0 allows, working on UTF-16 units. Empty text passes. A surrogate
// pair counts as one character: for D83D DE00 the high half checks the low one and steps over it,
// since the low half met alone would be refused.
bool IsXmlText(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20) {
            if (c != u'\t' && c != u'\n' && c != u'\r') {
                return false;
            }
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
        } else if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

bool IsXmlName(std::u16string_view name) {
    // The text check comes first: it refuses lone surrogates before the conversion, and U+0000,
    // which would cut the name short as a C string. False can also mean that the library did not
    // load.
    if (name.empty() || !IsXmlText(name) || !LoadXmlEngine()) {
        return false;
    }
    const std::string utf8 = XmlUtf8(name);
    // Zero means valid to libxml2. An NCName has no colon, so prefixed names are refused; the 0
    // argument forbids surrounding spaces.
    return Xml().xmlValidateNCName(XmlChars(utf8), 0) == 0;
}

bool XmlDocument::Create() {
    parseError_ = {};
    if (!LoadXmlEngine()) {
        // A failed call also drops the tree held before, so the document is null afterwards and
        // never keeps stale content.
        state_.reset();
        parseError_ = {kXmlEngineUnavailable, XmlEngineFailure()};
        return false;
    }
    // Without this, a document that was in UTF-16 earlier would have its new tree saved as UTF-16
    // too.
    encoding_ = XmlFileEncoding::Utf8;
    xmlDocPtr doc = Xml().xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (doc == nullptr) {
        state_.reset();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    state_ = std::make_shared<XmlDocumentState>(doc);
    return true;
}

XmlNode XmlDocument::GetDocumentNode() const {
    if (!state_) {
        return {};
    }
    // libxml2 lays out xmlDoc with the same leading fields as xmlNode, including the type, so the
    // document can be handled as a node.
    return XmlNode(state_, reinterpret_cast<xmlNodePtr>(state_->doc));
}

XmlNode XmlDocument::GetDocumentElement() const {
    if (!state_) {
        return {};
    }
    xmlNodePtr root = Xml().xmlDocGetRootElement(state_->doc);
    return root ? XmlNode(state_, root) : XmlNode();
}

namespace {

bool FailDocumentCall(DWORD error) {
    SetLastError(error);
    return false;
}

// An encoding="..." in the declaration's data other than UTF-8.
bool NamesOtherEncoding(std::u16string_view data) {
    // Data without an encoding passes. For encoding="UTF-8" the rest after the 8 letters is
    // ="utf-8" once lowered: the quote is at 1, the name at 2 to 6, and the same quote must close
    // it at 7, so a longer name such as utf-8x counts as another encoding.
    const std::size_t at = data.find(u"encoding");
    if (at == std::u16string_view::npos) {
        return false;
    }
    std::u16string rest(data.substr(at + 8));
    for (char16_t& c : rest) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    const std::size_t quote = rest.find_first_of(u"\"'");
    return quote == std::u16string::npos || rest.compare(quote + 1, 5, u"utf-8") != 0 ||
           rest.size() <= quote + 6 || rest[quote + 6] != rest[quote];
}

}  // namespace

XmlNode XmlDocument::CreateElement(std::u16string_view name) {
    if (!state_) {
        FailDocumentCall(ERROR_INVALID_HANDLE);
        return {};
    }
    if (!IsXmlName(name)) {
        FailDocumentCall(ERROR_INVALID_NAME);
        return {};
    }
    const std::string utf8 = XmlUtf8(name);
    // libxml2 copies the name, so the local string may go when this returns.
    return Keep(Xml().xmlNewDocNode(state_->doc, nullptr, XmlChars(utf8), nullptr));
}

XmlNode XmlDocument::CreateTextNode(std::u16string_view text) {
    if (!state_) {
        FailDocumentCall(ERROR_INVALID_HANDLE);
        return {};
    }
    if (!IsXmlText(text)) {
        FailDocumentCall(ERROR_INVALID_DATA);
        return {};
    }
    const std::string utf8 = XmlUtf8(text);
    // The text is stored unescaped; escaping belongs to the writing.
    return Keep(Xml().xmlNewDocTextLen(state_->doc, XmlChars(utf8), static_cast<int>(utf8.size())));
}

XmlNode XmlDocument::CreateCDataSection(std::u16string_view text) {
    if (!state_) {
        FailDocumentCall(ERROR_INVALID_HANDLE);
        return {};
    }
    if (!IsXmlText(text) || text.find(u"]]>") != std::u16string_view::npos) {
        FailDocumentCall(ERROR_INVALID_DATA);
        return {};
    }
    const std::string utf8 = XmlUtf8(text);
    return Keep(Xml().xmlNewCDataBlock(state_->doc, XmlChars(utf8), static_cast<int>(utf8.size())));
}

XmlNode XmlDocument::CreateProcessingInstruction(std::u16string_view target,
                                                 std::u16string_view data) {
    if (!state_) {
        FailDocumentCall(ERROR_INVALID_HANDLE);
        return {};
    }
    if (!IsXmlName(target)) {
        FailDocumentCall(ERROR_INVALID_NAME);
        return {};
    }
    // The sequence would end the instruction early and leave the rest of the data as markup.
    if (!IsXmlText(data) || data.find(u"?>") != std::u16string_view::npos) {
        FailDocumentCall(ERROR_INVALID_DATA);
        return {};
    }
    // A target of xml, in any letter case, is treated as the declaration.
    if (Xml().xmlStrcasecmp(XmlChars(XmlUtf8(target)), reinterpret_cast<const xmlChar*>("xml")) ==
            0 &&
        NamesOtherEncoding(data)) {
        FailDocumentCall(ERROR_NOT_SUPPORTED);
        return {};
    }
    const std::string name = XmlUtf8(target);
    const std::string content = XmlUtf8(data);
    return Keep(Xml().xmlNewDocPI(state_->doc, XmlChars(name), XmlChars(content)));
}

// Takes ownership of a node that has no parent yet, so it is freed with the state even if it is
// never inserted. A node linked into the tree must leave this set, or the destructor would free it
// twice. A null node is taken as failed allocation.
XmlNode XmlDocument::Keep(_xmlNode* node) {
    if (node == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return {};
    }
    state_->detached.insert(node);
    return XmlNode(state_, node);
}

DWORD XmlDocument::Save(const std::string& path) const {
    if (!state_) {
        return ERROR_INVALID_HANDLE;
    }
    struct stat status {};
    // A regular file already there passes its permission bits on to the replacement; otherwise the
    // new file is for its owner only.
    const mode_t mode = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)
                            ? status.st_mode & 07777
                            : 0600;
    if (encoding_ != XmlFileEncoding::Utf16LE && encoding_ != XmlFileEncoding::Utf16BE) {
        const char* mark = encoding_ == XmlFileEncoding::Utf8WithMark ? "\xEF\xBB\xBF" : "";
        return ReplaceFileContents(path, mark + GetXml(), mode);
    }
    const bool bigEndian = encoding_ == XmlFileEncoding::Utf16BE;
    // The serialised text is read as UTF-8 here and becomes UTF-16 only in this step.
    const std::u16string text = ToUtf16(Serialize("UTF-16"), CP_UTF8);
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // Splitting each unit by shifts makes the result independent of the machine's byte order:
        // the character < (003C) becomes 00 3C in big-endian and 3C 00 in little-endian files.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return ReplaceFileContents(path, bytes, mode);
}

}  // namespace platform
