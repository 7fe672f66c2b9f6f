// One document of the XML-file store as its keys share it, and the element operations that
// keys and data-file entries run on it.
//
// Document layout: the "xml" declaration, then one root element named after the store
// (with the attribute "Version"); below the root and below every sub-key element, one
// element per value and per sub-key, named by the escaped name and marked with the
// attribute "Type": "dword" (decimal text), "string" (text), "binary" (two lower-case hex
// digits per byte, separated by spaces), "array" ("Item" children of Type "string"),
// "subkey", "text-file" or "binary-file" (data-file entries).
//
// Names are escaped (spaces removed, "_" before a leading digit) and compared without
// regard to case, so "Send Chat to All Tabs" and "sendchattoalltabs" find the element
// "SendChattoAllTabs". A name that is not a valid XML name after escaping finds nothing
// and cannot be written. "Name[N]" addresses the N-th element of that name and kind
// (from 0); writing one that does not exist appends a new element.
//
// Children are found through an index of each parent's element children by folded name
// and, within a name, by kind, built on first use and kept up to date by the operations
// here, so a lookup (indexed names included) never walks a key's children and loading or
// exporting a document grows linearly with its size. Every key on a document shares one
// modified flag, so a change through any key reaches the file.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/report.h"
#include "foundation/strings.h"
#include "platform/xml/xml_document.h"

// The "Type" values of the layout.
inline constexpr char16_t kXmlTypeAttribute[] = u"Type";
inline constexpr char16_t kXmlTypeDword[] = u"dword";
inline constexpr char16_t kXmlTypeString[] = u"string";
inline constexpr char16_t kXmlTypeBinary[] = u"binary";
inline constexpr char16_t kXmlTypeArray[] = u"array";
inline constexpr char16_t kXmlTypeSubKey[] = u"subkey";
inline constexpr char16_t kXmlTypeTextFile[] = u"text-file";
inline constexpr char16_t kXmlTypeBinaryFile[] = u"binary-file";

class YXmlStoreDocument {
public:
    explicit YXmlStoreDocument(platform::XmlDocument dom) : dom_(std::move(dom)) {}

    platform::XmlDocument& Dom() { return dom_; }
    platform::XmlNode GetRootElement() const { return dom_.GetDocumentElement(); }

    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // The element children of the parent whose escaped name folds to `escapedName`, in
    // document order: all of them, or those of the kind (null: any of "dword", "string",
    // "binary" and "array").
    const std::vector<platform::XmlNode>& ChildrenNamed(const platform::XmlNode& parent,
                                                        const YUnicodeString& escapedName);
    const std::vector<platform::XmlNode>& ChildrenNamed(const platform::XmlNode& parent,
                                                        const YUnicodeString& escapedName,
                                                        const char16_t* kind);
    // Appends the element (its kind already set) to the parent and to its index; false
    // with the last error.
    bool AppendElement(platform::XmlNode& parent, const platform::XmlNode& element);
    // Takes the element out of the parent and of its index.
    bool RemoveElement(platform::XmlNode& parent, const platform::XmlNode& element);
    // Takes every child out of the parent, and the parent's index with them.
    void RemoveChildren(platform::XmlNode& parent);

private:
    // The children of one folded name.
    struct NamedChildren {
        std::vector<platform::XmlNode> all;
        std::vector<platform::XmlNode> values;  // of the kinds a value has
        std::unordered_map<std::u16string, std::vector<platform::XmlNode>> byKind;
    };
    using NameIndex = std::unordered_map<std::u16string, NamedChildren>;
    NameIndex& IndexOf(const platform::XmlNode& parent);
    static void AddToIndex(NameIndex& index, const platform::XmlNode& element);

    platform::XmlDocument dom_;
    bool modified_ = false;
    std::unordered_map<const void*, NameIndex> indexes_;
};

using YXmlStoreDocumentPtr = std::shared_ptr<YXmlStoreDocument>;

// Removes the spaces and puts "_" before a leading digit.
YUnicodeString EscapeElementName(const YUnicodeString& name);
// "base[N]" with N a non-negative decimal number and "]" last: true with the base
// (trailing white space removed) and N. Any other name is its own base (false, index -1).
bool ParseIndexedName(const YUnicodeString& name, YUnicodeString& base, int& index);

// The child of that name with the kind (null: any of "dword", "string", "binary" and
// "array"); null when there is none.
platform::XmlNode FindChildElement(YXmlStoreDocument& document, platform::XmlNode& parent,
                                   const YUnicodeString& name, const char16_t* kind);
// Appends an element named by the escaped base name with the kind and, when given, a text;
// null with the last error on failure.
platform::XmlNode CreateChildElement(YXmlStoreDocument& document, platform::XmlNode& parent,
                                     const YUnicodeString& name, const char16_t* kind,
                                     const YUnicodeString* text);
// Writes the text into the element of that name and kind, made when missing; marks the
// document modified. False with the last error.
bool SetElementValue(YXmlStoreDocument& document, platform::XmlNode& parent,
                     const YUnicodeString& name, const char16_t* kind, const YUnicodeString& text);
// The text of the element of that name and kind ("" when it has no text); false when
// there is no such element.
bool GetElementText(YXmlStoreDocument& document, platform::XmlNode& parent,
                    const YUnicodeString& name, const char16_t* kind, YUnicodeString& text);

// Opens the document file at `path` (the file name, ".xml" included). A missing file
// gives a new document in memory with the declaration and the root element. Failures are
// put into the report and give null: 0xE1040054 with the parse error's reason (or the
// text of 0xE1040056 for a root element of another name), 0xE1040055 when no document can
// be made.
YXmlStoreDocumentPtr OpenXmlDocument(const YUnicodeString& rootName, const YUnicodeString& version,
                                     const YUnicodeString& path, IReportMessageParams& report);
// Indents the element's element children: each on its own line after CR LF and two spaces
// per level, and so on down through the "subkey" and "array" children; every other
// element (a value, an item, a data-file entry) keeps its content exactly as it is.
void IndentElement(platform::XmlNode element, int depth);
// Indents the root and writes the document into the file in one step, in the encoding it
// was read in and keeping the file's mode: ERROR_SUCCESS or the error. Clears the
// modified flag on success.
platform::DWORD SaveXmlDocument(YXmlStoreDocument& document, const YUnicodeString& path);

// The native file-system form of a path.
std::string NativePath(const YUnicodeString& path);
