// The keys of the XML-file store: values as elements of the key's element, sub-keys as
// elements or as documents of their own, and saving the document.
#include <algorithm>
#include <vector>

#include "foundation/paths.h"
#include "foundation/security_descriptor.h"
#include "foundation/string_numbers.h"
#include "platform/errors.h"
#include "platform/hex_digits.h"
#include "profile/xml_file_store.h"

using namespace platform;

namespace {

// Implements the store's keys on top of XML documents. The factory and store only pass folder,
// root name and version on to YXmlFileKey, where the work is done. A value call first gets an
// element, through EnsureLoaded for reading and deleting or EnsureWritable for setting, and then
// works on that element's children. Keys inside one file share its document, but only the key
// holding the root element saves it, in Flush or on destruction. Changes made through deeper keys
// therefore reach the file only when that key is flushed after them.
constexpr char16_t kXmlItemName[] = u"Item";

bool FailXmlKeyCall(DWORD error) {
    SetLastError(error);
    return false;
}

// The bytes of a "binary" text: pairs of hex digits, white space between them skipped.
bool DecodeHexText(const YUnicodeString& text, std::vector<BYTE>& bytes) {
    bytes.clear();
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char16_t c = text.GetAt(i);
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            continue;
        }
        // The two digits of a byte must stand side by side. "0a ff" gives 10 and 255, while "0 a"
        // fails because a blank follows the first digit, and "abc" fails because its last digit
        // has no partner. On failure the bytes decoded so far stay in the vector.
        const int high = HexDigitValue(c);
        const int low = i + 1 < length ? HexDigitValue(text.GetAt(i + 1)) : -1;
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<BYTE>(high * 16 + low));
        // Steps over the second digit; the loop's own step then passes the first.
        ++i;
    }
    return true;
}

// Writes the bytes 10 and 255 as "0a ff", a form DecodeHexText reads back. A size of 0 gives an
// empty text and never touches the data pointer, so that pointer may then be null.
YUnicodeString EncodeHexText(const BYTE* data, DWORD size) {
    std::u16string text;
    text.reserve(static_cast<std::size_t>(size) * 3);
    for (DWORD i = 0; i < size; ++i) {
        if (i != 0) {
            text += u' ';
        }
        text += static_cast<char16_t>(LowerHexDigit(data[i] >> 4));
        // The whole byte is passed, so this relies on LowerHexDigit using only the low four bits.
        text += static_cast<char16_t>(LowerHexDigit(data[i]));
    }
    return ToYUnicodeString(text);
}

}  // namespace

// --- Store and factory ---------------------------------------------------------------------

std::unique_ptr<YProfilePrivateStore> YXmlFileStoreFactory::CreateStore() {
    return std::make_unique<YXmlFileStore>(folder_, rootName_, version_);
}

// Touches no file: the constructor used here just stores its arguments, and the folder becomes the
// key's path.
std::unique_ptr<YProfilePrivateKey> YXmlFileStore::OpenRootKey(bool readOnly) {
    return std::make_unique<YXmlFileKey>(folder_, rootName_, version_, readOnly);
}

// --- Life cycle ----------------------------------------------------------------------------

YXmlFileKey::YXmlFileKey(const YUnicodeString& folder, const YUnicodeString& rootName,
                         const YUnicodeString& version, bool readOnly)
    : path_(folder), rootName_(rootName), version_(version), readOnly_(readOnly) {}

YXmlFileKey::YXmlFileKey(YXmlFileKey& parent, const YUnicodeString& name)
    : path_(parent.path_),
      rootName_(parent.rootName_),
      version_(parent.version_),
      readOnly_(parent.readOnly_) {
    // This test must come before any EnsureLoaded on the parent, which would turn a folder-form
    // parent into the document key of "<folder>.xml" and make this sub-key an element in there.
    if (parent.IsFolderForm()) {
        path_ = CombinePath(parent.path_, name);
        // The result is not checked. After a failed opening the reason is in this key's report,
        // and the key keeps its folder form, so the next value call tries to open the file again.
        EnsureLoaded();
        return;
    }
    // From here on the key shares the parent's document and keeps the parent's path, so every key
    // inside a file names the same document path.
    document_ = parent.document_;
    if (parent.EnsureLoaded()) {
        element_ = FindChildElement(*document_, parent.element_, name, kXmlTypeSubKey);
        if (element_.IsNull()) {
            existingAncestor_ = parent.element_;
            missingNames_ = {name};
        }
    } else if (!parent.existingAncestor_.IsNull()) {
        // The parent is missing too, so its list of names is extended. Opening "A" and then "B"
        // below it, neither existing, leaves B with the names "A", "B" and the element above A as
        // the start.
        existingAncestor_ = parent.existingAncestor_;
        missingNames_ = parent.missingNames_;
        missingNames_.push_back(name);
    }
}

YXmlFileKey::~YXmlFileKey() {
    // The result is lost here; a caller that must know whether the save worked has to call Flush
    // before destroying the key.
    Flush();
}

bool YXmlFileKey::ResolveMissing(bool make) {
    XmlNode node = existingAncestor_;
    for (const YUnicodeString& name : missingNames_) {
        // Searches before making, even for a write, since another key on the document may have
        // made some of the elements meanwhile. Elements made before a later failure stay in the
        // document and are found on the next try.
        XmlNode child = FindChildElement(*document_, node, name, kXmlTypeSubKey);
        if (child.IsNull() && make) {
            child = CreateChildElement(*document_, node, name, kXmlTypeSubKey, nullptr);
        }
        if (child.IsNull()) {
            return false;
        }
        node = child;
    }
    // These three fields change together: a key has either its element or an ancestor with missing
    // names. An earlier return leaves them as they were, so the walk can be repeated.
    element_ = node;
    existingAncestor_ = XmlNode();
    missingNames_.clear();
    return true;
}

bool YXmlFileKey::EnsureWritable() {
    // Elements are made only for a sub-key with a known ancestor; a document that could not be
    // opened still fails. The last error may stay at ERROR_FILE_NOT_FOUND from the first attempt
    // although the call succeeds, so it means something only after false.
    return EnsureLoaded() || (!existingAncestor_.IsNull() && ResolveMissing(true));
}

bool YXmlFileKey::EnsureLoaded() {
    // The order of the checks matters: a found element ends the search, a missing sub-key is
    // looked for in the shared document, and only a key with neither element nor document opens a
    // file.
    if (!element_.IsNull()) {
        return true;
    }
    if (!existingAncestor_.IsNull()) {
        // A sub-key that was missing: another key on the document may have made it since.
        return ResolveMissing(false) || FailXmlKeyCall(ERROR_FILE_NOT_FOUND);
    }
    if (!IsFolderForm()) {
        // A sub-key whose document could not be opened: nothing to load.
        return FailXmlKeyCall(ERROR_INVALID_HANDLE);
    }
    document_ = OpenXmlDocument(rootName_, version_, GetDocumentPath(), report_);
    if (document_) {
        element_ = document_->GetRootElement();
    }
    return !element_.IsNull();
}

bool YXmlFileKey::IsDocumentKey() const {
    // The root element is the one whose parent is the document node, so keys on deeper elements
    // fail this test and never save.
    return !element_.IsNull() && element_.GetParentNode().GetNodeType() == XML_NODE_DOCUMENT;
}

bool YXmlFileKey::Flush() {
    // IsDocumentKey has to come before the document is asked, because a folder-form key has no
    // document. A read-only key reports success without saving, so values set through it remain in
    // memory.
    if (readOnly_ || !IsDocumentKey() || !document_->IsModified()) {
        return true;
    }
    const DWORD error = SaveXmlDocument(*document_, GetDocumentPath());
    if (error != ERROR_SUCCESS) {
        report_.Reset(error);
        SetLastError(error);
        return false;
    }
    return true;
}

const YFileStatus& YXmlFileKey::DocumentStatus() {
    // Made at the first question and kept for the life of the key, so IsWritable and IsHidden use
    // the same status object on every call.
    if (!status_) {
        status_ = std::make_unique<YFileStatus>(GetDocumentPath());
    }
    return *status_;
}

// --- Values --------------------------------------------------------------------------------

bool YXmlFileKey::SetValueText(const YUnicodeString& name, const char16_t* kind,
                               const YUnicodeString& text) {
    if (!EnsureWritable()) {
        return false;
    }
    return SetElementValue(*document_, element_, name, kind, text);
}

bool YXmlFileKey::GetValueText(const YUnicodeString& name, const char16_t* kind,
                               YUnicodeString& text) {
    return EnsureLoaded() && GetElementText(*document_, element_, name, kind, text);
}

bool YXmlFileKey::GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    YStringArray lines;
    // Only a missing value ends in false; lines that do not convert are reported, and the caller
    // still gets true.
    if (!GetMultiString(name, lines)) {
        return false;
    }
    YReportMessageParams conversion;
    if (!descriptor.FromLines(lines, conversion)) {
        ReportMessage(800, conversion);
    }
    return true;
}

bool YXmlFileKey::GetMultiString(const YUnicodeString& name, YStringArray& list) {
    if (!EnsureLoaded()) {
        return false;
    }
    const XmlNode array = FindChildElement(*document_, element_, name, kXmlTypeArray);
    if (array.IsNull()) {
        return false;
    }
    // Cleared only after the array was found, so a missing value leaves the caller's list
    // untouched.
    list.RemoveAll();
    for (XmlNode item = array.GetFirstChild(); !item.IsNull(); item = item.GetNextSibling()) {
        std::u16string type;
        // Skips whatever is not an "Item" element of string type, such as the white space between
        // elements of an indented document.
        if (item.GetNodeType() != XML_NODE_ELEMENT || item.GetNodeName() != kXmlItemName ||
            !item.GetAttribute(kXmlTypeAttribute, type) || type != kXmlTypeString) {
            continue;
        }
        XmlNode text = item.GetFirstChild();
        while (!text.IsNull() && text.GetNodeType() != XML_NODE_TEXT) {
            text = text.GetNextSibling();
        }
        const std::u16string value = text.GetNodeValue();
        // Added even when the item has no text node, so each accepted item keeps its place in the
        // list.
        list.Add(ToYUnicodeString(value));
    }
    return true;
}

bool YXmlFileKey::GetBinary(const YUnicodeString& name, void* buffer, DWORD& size) {
    YUnicodeString text;
    if (!GetValueText(name, kXmlTypeBinary, text)) {
        return false;
    }
    std::vector<BYTE> bytes;
    if (!DecodeHexText(text, bytes)) {
        return FailXmlKeyCall(ERROR_INVALID_DATA);
    }
    // A buffer too small takes what fits; the size tells the whole length either way.
    const auto length = static_cast<DWORD>(bytes.size());
    // With 5 bytes stored and room for 3, the first 3 are copied and the size becomes 5. A null
    // buffer just asks for the length, so the size passed in does not matter then. Callers detect
    // a cut value by comparing the returned size with their room.
    if (buffer != nullptr) {
        std::copy_n(bytes.begin(), std::min(length, size), static_cast<BYTE*>(buffer));
    }
    size = length;
    return true;
}

bool YXmlFileKey::GetString(const YUnicodeString& name, YUnicodeString& value) {
    return GetValueText(name, kXmlTypeString, value);
}

bool YXmlFileKey::GetDword(const YUnicodeString& name, DWORD& value) {
    YUnicodeString text;
    if (!GetValueText(name, kXmlTypeDword, text)) {
        return false;
    }
    ULONG number = 0;
    int used = 0;
    // Requires the number to take up the whole text, so "12x" is refused instead of being read as
    // 12. The caller's value is changed only on success.
    if (!ParseULong(text, &number, &used) || used != text.GetLength()) {
        return FailXmlKeyCall(ERROR_INVALID_DATA);
    }
    value = number;
    return true;
}

bool YXmlFileKey::ValueExists(const YUnicodeString& name) {
    return EnsureLoaded() && !FindChildElement(*document_, element_, name, nullptr).IsNull();
}

bool YXmlFileKey::SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    YStringArray lines;
    YReportMessageParams conversion;
    // A conversion problem is only reported; the lines are stored regardless, and the result tells
    // whether that storing worked.
    if (!descriptor.ToLines(lines, conversion)) {
        ReportMessage(1, conversion);
    }
    return SetMultiString(name, lines);
}

bool YXmlFileKey::SetMultiString(const YUnicodeString& name, const YStringArray& list) {
    // Every item is checked first, so a refused list changes nothing.
    for (int i = 0; i < list.GetSize(); ++i) {
        if (!IsXmlText(ToU16View(list[i]))) {
            return FailXmlKeyCall(ERROR_INVALID_DATA);
        }
    }
    if (!EnsureWritable()) {
        return false;
    }
    // An existing array element is reused and emptied rather than added a second time.
    XmlNode array = FindChildElement(*document_, element_, name, kXmlTypeArray);
    if (array.IsNull()) {
        array = CreateChildElement(*document_, element_, name, kXmlTypeArray, nullptr);
        if (array.IsNull()) {
            return false;
        }
    }
    document_->RemoveChildren(array);
    // Set before the items are made, because the old ones are already gone: if a later item fails,
    // the document still counts as changed.
    document_->SetModified(true);
    for (int i = 0; i < list.GetSize(); ++i) {
        // The items all have the same name, so their order in the document is what carries the
        // order of the list.
        if (CreateChildElement(*document_, array, kXmlItemName, kXmlTypeString, &list[i])
                .IsNull()) {
            return false;
        }
    }
    return true;
}

bool YXmlFileKey::SetBinary(const YUnicodeString& name, const void* data, DWORD size) {
    // Null is accepted with a size of 0 and stores an empty binary value.
    if (data == nullptr && size != 0) {
        return FailXmlKeyCall(ERROR_INVALID_PARAMETER);
    }
    return SetValueText(name, kXmlTypeBinary, EncodeHexText(static_cast<const BYTE*>(data), size));
}

bool YXmlFileKey::SetString(const YUnicodeString& name, const YUnicodeString& value) {
    return SetValueText(name, kXmlTypeString, value);
}

bool YXmlFileKey::SetDword(const YUnicodeString& name, DWORD value) {
    YUnicodeString text;
    // The insert prints the first argument as an unsigned decimal, the form GetDword expects; the
    // largest value is 4294967295.
    text.Format(u"%1!u!", value);
    return SetValueText(name, kXmlTypeDword, text);
}

bool YXmlFileKey::DeleteValue(const YUnicodeString& name) {
    // Uses EnsureLoaded rather than EnsureWritable, so deleting from a sub-key that does not exist
    // fails without making its elements.
    if (!EnsureLoaded()) {
        return false;
    }
    const XmlNode value = FindChildElement(*document_, element_, name, nullptr);
    if (value.IsNull() || !document_->RemoveElement(element_, value)) {
        return false;
    }
    document_->SetModified(true);
    return true;
}

// --- Sub-keys ------------------------------------------------------------------------------

bool YXmlFileKey::DeleteSubKey(const YUnicodeString& name) {
    if (IsFolderForm()) {
        const YUnicodeString file = CombinePath(path_, name) + u".xml";
        // The last error must be read directly after the failed deletion, before another call can
        // change it. The file goes at once, without waiting for Flush, so a key still open on it
        // with unsaved changes can write it again.
        return DeleteFilePath(file) || GetLastError() == ERROR_FILE_NOT_FOUND ||
               GetLastError() == ERROR_PATH_NOT_FOUND;
    }
    if (!EnsureLoaded()) {
        return false;
    }
    const XmlNode subKey = FindChildElement(*document_, element_, name, kXmlTypeSubKey);
    if (subKey.IsNull() || !document_->RemoveElement(element_, subKey)) {
        return false;
    }
    document_->SetModified(true);
    return true;
}

bool YXmlFileKey::SubKeyExists(const YUnicodeString& name) {
    if (IsFolderForm()) {
        // Asked afresh each time, since this is the sub-key's file and not the one whose status
        // this key keeps.
        const YFileStatus status(CombinePath(path_, name) + u".xml");
        return status.Exists() && status.IsFile();
    }
    return EnsureLoaded() && !FindChildElement(*document_, element_, name, kXmlTypeSubKey).IsNull();
}

bool YXmlFileKey::IsWritable() {
    // A missing file counts as writable because saving creates it.
    return !readOnly_ && (!DocumentStatus().Exists() || DocumentStatus().IsWritable());
}

bool YXmlFileKey::IsHidden(bool asFolder) {
    // As a folder, the path itself is examined; otherwise the file with ".xml" appended.
    return asFolder ? YFileStatus(path_).IsHidden() : DocumentStatus().IsHidden();
}

bool YXmlFileKey::SetKeySecurity(const SECURITY_ATTRIBUTES*) {
    return false;
}

std::unique_ptr<YProfilePrivateKey> YXmlFileKey::OpenSubKey(const YUnicodeString& path,
                                                            const YSecurityDescriptor*) {
    // The path is handed on whole as one name and the descriptor is ignored. A key object is
    // returned even when the sub-key does not exist, so a caller has to use SubKeyExists to find
    // that out.
    return std::make_unique<YXmlFileKey>(*this, path);
}

std::unique_ptr<YProfilePrivateKeyIterator> YXmlFileKey::CreateIterator(bool) {
    return nullptr;
}
