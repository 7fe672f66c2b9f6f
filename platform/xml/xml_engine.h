// libxml2's functions that the XML DOM calls, from the library opened on the first use of a
// document, so that a program that reads no XML neither loads libxml2 (nor the ICU libraries
// it brings) nor keeps their pages. Included by the DOM's own files only.
#pragma once

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <string>

namespace platform {

struct XmlEngineCalls {
    decltype(&::xmlInitParser) xmlInitParser;
    decltype(&::xmlNewDoc) xmlNewDoc;
    decltype(&::xmlFreeDoc) xmlFreeDoc;
    decltype(&::xmlFreeNode) xmlFreeNode;
    decltype(&::xmlDocGetRootElement) xmlDocGetRootElement;
    decltype(&::xmlNewDocNode) xmlNewDocNode;
    decltype(&::xmlNewDocTextLen) xmlNewDocTextLen;
    decltype(&::xmlNewCDataBlock) xmlNewCDataBlock;
    decltype(&::xmlNewDocPI) xmlNewDocPI;
    decltype(&::xmlNodeSetContentLen) xmlNodeSetContentLen;
    decltype(&::xmlGetNoNsProp) xmlGetNoNsProp;
    decltype(&::xmlSetProp) xmlSetProp;
    decltype(&::xmlStrcasecmp) xmlStrcasecmp;
    decltype(&::xmlValidateNCName) xmlValidateNCName;
    decltype(&::xmlCreateMemoryParserCtxt) xmlCreateMemoryParserCtxt;
    decltype(&::xmlCtxtUseOptions) xmlCtxtUseOptions;
    decltype(&::xmlParseDocument) xmlParseDocument;
    decltype(&::xmlStopParser) xmlStopParser;
    decltype(&::xmlFreeParserCtxt) xmlFreeParserCtxt;
    decltype(&::xmlDictSize) xmlDictSize;
    decltype(&::xmlXPathNewContext) xmlXPathNewContext;
    decltype(&::xmlXPathFreeContext) xmlXPathFreeContext;
    decltype(&::xmlXPathEvalExpression) xmlXPathEvalExpression;
    decltype(&::xmlXPathFreeObject) xmlXPathFreeObject;
    // The library's deallocator (a variable of libxml2 that holds a function).
    xmlFreeFunc* xmlFree;
};

// Opens libxml2 and prepares it, once per process. False with ERROR_MOD_NOT_FOUND (or
// ERROR_PROC_NOT_FOUND for a library that lacks a function) when it cannot be used;
// XmlEngineFailure tells why.
bool LoadXmlEngine();
// Why libxml2 cannot be used, as one line; empty once it is loaded.
std::u16string XmlEngineFailure();
// The calls of the loaded library: only after LoadXmlEngine succeeded, which every
// document and node implies.
const XmlEngineCalls& Xml();

}  // namespace platform
