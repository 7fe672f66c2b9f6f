// Loading XML documents from files and text, as hostile input: no document type
// declaration (so no entity is defined or fetched), no network, bounded size and depth.
#include <fcntl.h>
#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/errors.h"
#include "platform/xml/xml_internal.h"

namespace platform {

namespace {

// Codes of the refusals made here (beside libxml2's own parse error codes, all below).
constexpr long kRefusedDocumentType = 10001;
constexpr long kRefusedDepth = 10002;
constexpr long kRefusedSize = 10003;
constexpr long kUnreadable = 10004;
constexpr long kRefusedNames = 10005;

// Options: keep white space; no entity substitution, no DTD loading, no network; no
// libxml2 messages on the standard error.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// What the parse callbacks found wrong with the document.
struct Refusal {
    // 0 means that nothing has been refused; Parse tests this before it looks at libxml2's own
    // result.
    long code = 0;
    const char16_t* reason = nullptr;
    // libxml2's own handler, saved by Parse so that StartElementWithinDepth can pass accepted
    // elements on to it.
    startElementNsSAX2Func startElement = nullptr;
};

// Records the first refusal only, so a later callback cannot replace the reason, and then stops
// the parser. The context's _private field points at the Refusal on Parse's stack, which outlives
// the parse.
void Refuse(xmlParserCtxtPtr context, long code, const char16_t* reason) {
    auto* refusal = static_cast<Refusal*>(context->_private);
    if (refusal->code == 0) {
        refusal->code = code;
        refusal->reason = reason;
    }
    Xml().xmlStopParser(context);
}

// libxml2 reports the declaration before it reads the declarations inside it, so stopping here
// means that no entity gets defined.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    Refuse(static_cast<xmlParserCtxtPtr>(context), kRefusedDocumentType,
           u"document type declarations are not allowed");
}

// Stands in front of libxml2's own start handler. The root arrives with nameNr 0, an element at
// depth 100 arrives with 99 and passes, and one at depth 101 arrives with 100 and is refused
// before a node is built for it.
void StartElementWithinDepth(void* context, const xmlChar* localName, const xmlChar* prefix,
                             const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                             int attributeCount, int defaultedCount, const xmlChar** attributes) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    // nameNr counts the open elements above this one.
    if (parser->nameNr >= kMaxXmlDepth) {
        Refuse(parser, kRefusedDepth, u"the elements are nested too deeply");
        return;
    }
    // The parser's dictionary holds every different name seen so far (and short texts).
    if (static_cast<std::size_t>(Xml().xmlDictSize(parser->dict)) > kMaxXmlNames) {
        Refuse(parser, kRefusedNames, u"the document holds too many different names");
        return;
    }
    // The saved handler builds the element in the tree; without this call the document would have
    // no elements.
    static_cast<Refusal*>(parser->_private)
        ->startElement(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                       defaultedCount, attributes);
}

// libxml2 ends its messages with a line feed, while a parse error's reason is a single line.
std::u16string TrimmedReason(const char* message) {
    std::u16string reason = XmlUtf16(reinterpret_cast<const xmlChar*>(message));
    while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u'\r' ||
                               reason.back() == u' ' || reason.back() == u'\t')) {
        reason.pop_back();
    }
    return reason;
}

// Reads a regular file of at most kMaxXmlDocumentBytes; never waits on a FIFO or device.
bool ReadDocumentFile(const std::string& path, std::string& bytes, XmlParseError& error) {
    // O_NONBLOCK makes opening a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The file type can then be checked on the open
    // descriptor, not on a path that may change in between.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        const DWORD code = SetLastErrorFromErrno();
        error = {kUnreadable, u"the file cannot be opened: " +
                                  XmlUtf16(reinterpret_cast<const xmlChar*>(strerror(errno)))};
        // Sets the code again, so that nothing done while building the message can replace it.
        SetLastError(code);
        return false;
    }
    struct stat status {};
    bool read = fstat(descriptor, &status) == 0;
    if (read && !S_ISREG(status.st_mode)) {
        SetLastError(ERROR_INVALID_DATA);
        error = {kUnreadable, u"the path is not a regular file"};
        read = false;
    } else if (read && static_cast<std::size_t>(status.st_size) > kMaxXmlDocumentBytes) {
        // The size is checked before the buffer is allocated, so an oversized file costs no
        // memory.
        SetLastError(ERROR_FILE_TOO_LARGE);
        error = {kRefusedSize, u"the document is too large"};
        read = false;
    } else if (read) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        // One read may deliver fewer bytes than asked for, so the loop goes on at done until the
        // size reported by fstat is reached. A count of 0 before that, when the file has shrunk,
        // is a failure and not a shorter document. An empty file skips the loop and is refused in
        // Parse.
        while (read && done < bytes.size()) {
            const ssize_t count = ::read(descriptor, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            read = count > 0;
            done += read ? static_cast<std::size_t>(count) : 0;
        }
        if (!read) {
            SetLastErrorFromErrno();
            error = {kUnreadable, u"the file cannot be read"};
        }
    } else {
        SetLastErrorFromErrno();
        error = {kUnreadable, u"the file cannot be read"};
    }
    close(descriptor);
    return read;
}

}  // namespace

// The old tree is let go before the file is read, so a failed load leaves no document. Nodes still
// held from the old tree keep it alive through their own share of the state.
bool XmlDocument::Load(const std::string& path) {
    state_.reset();
    parseError_ = {};
    std::string bytes;
    if (!ReadDocumentFile(path, bytes, parseError_)) {
        return false;
    }
    return Parse(bytes);
}

bool XmlDocument::LoadXml(std::string_view text) {
    state_.reset();
    parseError_ = {};
    // Text does not pass through ReadDocumentFile, so the limit is applied here as well. It also
    // keeps the size within the int that Parse hands to libxml2.
    if (text.size() > kMaxXmlDocumentBytes) {
        parseError_ = {kRefusedSize, u"the document is too large"};
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    return Parse(text);
}

namespace {

// The encoding of a document's bytes, by their byte-order mark or, without one, by the
// first character ("<" in UTF-16 has a zero byte on one side).
XmlFileEncoding DetectEncoding(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        return XmlFileEncoding::Utf8WithMark;
    }
    // The length 2 is given because a plain literal would end at its zero byte. Without a mark,
    // "<" is 3C 00 in little-endian order and 00 3C in big-endian order.
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == std::string_view("<\0", 2)) {
        return XmlFileEncoding::Utf16LE;
    }
    if (text.substr(0, 2) == "\xFE\xFF" || text.substr(0, 2) == std::string_view("\0<", 2)) {
        return XmlFileEncoding::Utf16BE;
    }
    return XmlFileEncoding::Utf8;
}

}  // namespace

// Both callers have cleared state_, so each early return leaves the document empty. state_ is set
// only at the end, once the whole text has been accepted.
bool XmlDocument::Parse(std::string_view text) {
    if (!LoadXmlEngine()) {
        parseError_ = {kXmlEngineUnavailable, XmlEngineFailure()};
        return false;
    }
    encoding_ = DetectEncoding(text);
    // Caught before the parser is made, since libxml2 can return no context for zero bytes and
    // that would be reported below as a lack of memory.
    if (text.empty()) {
        parseError_ = {XML_ERR_DOCUMENT_EMPTY, u"the document is empty"};
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    xmlParserCtxtPtr context =
        Xml().xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
    if (context == nullptr) {
        parseError_ = {kUnreadable, u"the XML parser cannot be made"};
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    Xml().xmlCtxtUseOptions(context, kParseOptions);
    Refusal refusal;
    // Must be saved before the handler is replaced below; otherwise StartElementWithinDepth would
    // call itself without end.
    refusal.startElement = context->sax->startElementNs;
    context->_private = &refusal;
    context->sax->internalSubset = RefuseDocumentType;
    context->sax->externalSubset = RefuseDocumentType;
    context->sax->startElementNs = StartElementWithinDepth;

    Xml().xmlParseDocument(context);
    // From here on this function owns the tree: it is either freed below or handed to
    // XmlDocumentState.
    xmlDocPtr doc = context->myDoc;
    context->myDoc = nullptr;
    // A stopped or faulty parse can leave a partial tree behind, so a tree that is not null does
    // not prove success.
    bool parsed = refusal.code == 0 && context->wellFormed != 0 && doc != nullptr &&
                  Xml().xmlDocGetRootElement(doc) != nullptr;
    // A refusal comes first because stopping the parser can leave an error of libxml2's own in the
    // context, which would hide the real reason.
    if (refusal.code != 0) {
        parseError_ = {refusal.code, refusal.reason};
    } else if (!parsed) {
        // This refers to memory inside the context, so the message has to be copied before the
        // context is freed.
        const xmlError& error = context->lastError;
        parseError_ = {error.code != 0 ? error.code : XML_ERR_DOCUMENT_EMPTY,
                       error.message != nullptr ? TrimmedReason(error.message)
                                                : u"the document has no root element"};
    }
    Xml().xmlFreeParserCtxt(context);
    if (!parsed) {
        // The tree may be null here, which xmlFreeDoc accepts.
        Xml().xmlFreeDoc(doc);
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    state_ = std::make_shared<XmlDocumentState>(doc);
    return true;
}

}  // namespace platform
