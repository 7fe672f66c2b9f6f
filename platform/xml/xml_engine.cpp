// Opening libxml2 on the first use of the XML DOM and finding the functions it calls.
#include "platform/xml/xml_engine.h"

#include <mutex>

#include "platform/errors.h"
#include "platform/system_library.h"
#include "platform/text.h"

namespace platform {

namespace {

// Holds the outcome of the single attempt to open libxml2. Engine() fills it in once and it is
// only read afterwards. While loaded is false, error and failure say why and the pointers in calls
// must not be used.
struct XmlEngine {
    SystemLibrary library{"libxml2.so.2"};
    XmlEngineCalls calls{};
    bool loaded = false;
    DWORD error = ERROR_SUCCESS;
    std::string failure;
};

// The chain stops at the first name that is not found, so the table is usable only when this
// returns true. xmlFree is looked up as a variable, which is why callers dereference the pointer
// before calling it.
bool FindCalls(SystemLibrary& library, XmlEngineCalls& calls) {
    return library.Find("xmlInitParser", calls.xmlInitParser) &&
           library.Find("xmlNewDoc", calls.xmlNewDoc) &&
           library.Find("xmlFreeDoc", calls.xmlFreeDoc) &&
           library.Find("xmlFreeNode", calls.xmlFreeNode) &&
           library.Find("xmlDocGetRootElement", calls.xmlDocGetRootElement) &&
           library.Find("xmlNewDocNode", calls.xmlNewDocNode) &&
           library.Find("xmlNewDocTextLen", calls.xmlNewDocTextLen) &&
           library.Find("xmlNewCDataBlock", calls.xmlNewCDataBlock) &&
           library.Find("xmlNewDocPI", calls.xmlNewDocPI) &&
           library.Find("xmlNodeSetContentLen", calls.xmlNodeSetContentLen) &&
           library.Find("xmlGetNoNsProp", calls.xmlGetNoNsProp) &&
           library.Find("xmlSetProp", calls.xmlSetProp) &&
           library.Find("xmlStrcasecmp", calls.xmlStrcasecmp) &&
           library.Find("xmlValidateNCName", calls.xmlValidateNCName) &&
           library.Find("xmlCreateMemoryParserCtxt", calls.xmlCreateMemoryParserCtxt) &&
           library.Find("xmlCtxtUseOptions", calls.xmlCtxtUseOptions) &&
           library.Find("xmlParseDocument", calls.xmlParseDocument) &&
           library.Find("xmlStopParser", calls.xmlStopParser) &&
           library.Find("xmlFreeParserCtxt", calls.xmlFreeParserCtxt) &&
           library.Find("xmlDictSize", calls.xmlDictSize) &&
           library.Find("xmlXPathNewContext", calls.xmlXPathNewContext) &&
           library.Find("xmlXPathFreeContext", calls.xmlXPathFreeContext) &&
           library.Find("xmlXPathEvalExpression", calls.xmlXPathEvalExpression) &&
           library.Find("xmlXPathFreeObject", calls.xmlXPathFreeObject) &&
           library.FindVariable("xmlFree", calls.xmlFree);
}

// Threads that arrive during the first call wait in call_once until the attempt is over, so none
// sees a half-filled table. A failed attempt is kept too: later calls get the same error and do
// not try again.
XmlEngine& Engine() {
    static XmlEngine engine;
    static std::once_flag once;
    std::call_once(once, [] {
        if (!engine.library.Load()) {
            engine.error = ERROR_MOD_NOT_FOUND;
            engine.failure = engine.library.Failure();
        } else if (!FindCalls(engine.library, engine.calls)) {
            engine.error = ERROR_PROC_NOT_FOUND;
            engine.failure = "libxml2.so.2 lacks a function the XML documents need";
        } else {
            // Runs inside call_once, before loaded is set, so the library is initialised by one
            // thread and before any parser is made.
            engine.calls.xmlInitParser();
            engine.loaded = true;
        }
    });
    return engine;
}

}  // namespace

bool LoadXmlEngine() {
    const XmlEngine& engine = Engine();
    // The error is set on each failing call, not just the first, because the attempt to load
    // happens only once while each caller expects its own last error.
    if (!engine.loaded) {
        SetLastError(engine.error);
    }
    return engine.loaded;
}

std::u16string XmlEngineFailure() {
    const XmlEngine& engine = Engine();
    return engine.loaded ? std::u16string()
                         : u"the XML library cannot be loaded: " + ToUtf16(engine.failure, CP_UTF8);
}

// Makes no check of its own: before a successful LoadXmlEngine the pointers may be null.
const XmlEngineCalls& Xml() {
    return Engine().calls;
}

}  // namespace platform
