// Data-file entries of export documents: writing and reading entry elements, and saving
// and loading lists of them.
#include "profile/xml_file_entries.h"

#include <array>
#include <string>

#include "foundation/base64.h"
#include "foundation/basic_buffer.h"
#include "platform/errors.h"

using namespace platform;

namespace {

// Turns FileInfo records into elements of an XML document and back. Saving opens the document,
// finds or makes one sub-key element below the root, hands each record to WriteFileEntry and then
// writes the file. Loading opens the document the same way but makes nothing: each name goes
// through ReadFileEntries to ReadEntry, which rebuilds the records. The "Type" attribute decides
// the path in both directions: text travels as CDATA sections, other data as Base64 in a text
// node.
constexpr char16_t kLocationAttribute[] = u"Location";
constexpr char16_t kEncodingAttribute[] = u"Encoding";
// The encodings' names, indexed by YTextFile::ByteOrderMark.
constexpr std::array<const char16_t*, 5> kEncodingNames = {u"undefined", u"ansi", u"utf-8",
                                                           u"utf-16le", u"utf-16be"};
// Must stay the position of "ansi" in kEncodingNames, because EncodingOf otherwise returns
// positions found in that table.
constexpr DWORD kAnsiEncoding = 1;
// Bytes per Base64 line: 17 groups of three, 68 characters.
constexpr DWORD kBase64LineBytes = 51;

bool FailEntryCall(DWORD error) {
    SetLastError(error);
    return false;
}

// Views the entry's buffer as UTF-16 units without copying, so the result is valid only while that
// buffer lives unchanged. A missing or empty buffer gives an empty view, and an odd last byte is
// dropped: 5 bytes give 2 units.
std::u16string_view TextOf(const YXmlFileKey::FileInfo& entry) {
    const IBuffer* data = entry.data.Get();
    if (data == nullptr || data->GetLength() == 0) {
        return {};
    }
    return std::u16string_view(reinterpret_cast<const char16_t*>(data->GetData()),
                               data->GetLength() / 2);
}

// The Base64 lines of the bytes, each ended by LF.
std::u16string Base64Lines(const BYTE* bytes, DWORD length) {
    YBase64 coder;
    std::u16string text;
    // The body runs once even for a length of 0, which gives the single LF of an empty file. For
    // 120 bytes the rounds take 51, 51 and 18, making lines of 68, 68 and 24 characters. As 51 is
    // a multiple of three, padding can occur only in the last line.
    do {
        const DWORD count = length < kBase64LineBytes ? length : kBase64LineBytes;
        DWORD left = count;
        YString line;
        // The loop lowers only the length itself and depends on Encode to move the byte pointer
        // on. The separate variable for the count keeps the amount to subtract intact.
        coder.Encode(line, bytes, left);
        for (int i = 0; i < line.GetLength(); ++i) {
            text += static_cast<char16_t>(line.GetAt(i));
        }
        text += u'\n';
        length -= count;
    } while (length > 0);
    return text;
}

// Appends the text as CDATA sections, splitting it inside every "]]>".
bool AppendCData(XmlDocument& dom, XmlNode& element, std::u16string_view text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u"]]>", start);
        // The cut falls behind "]]", so the ">" opens the next section and neither section holds
        // the whole end mark. For "a]]>b" the mark is at 1 and the cut at 3, giving "a]]" and
        // ">b". An empty text still makes one section, which ReadEntry needs to see the entry as
        // having content.
        const std::size_t cut = end == std::u16string_view::npos ? text.size() : end + 2;
        XmlNode section = dom.CreateCDataSection(text.substr(start, cut - start));
        if (section.IsNull() || !element.AppendChild(section)) {
            return false;
        }
        if (end == std::u16string_view::npos) {
            return true;
        }
        start = cut;
    }
}

// The position of the name in the table is the stored number, so "utf-16le" gives 3. The
// comparison is exact: "UTF-8" in capitals is an unknown name and falls back to ansi.
DWORD EncodingOf(const XmlNode& element) {
    std::u16string name;
    if (element.GetAttribute(kEncodingAttribute, name)) {
        for (std::size_t i = 0; i < kEncodingNames.size(); ++i) {
            if (name == kEncodingNames[i]) {
                return static_cast<DWORD>(i);
            }
        }
    }
    return kAnsiEncoding;
}

YUnknownPointer<IBuffer> NewBuffer(const void* data, DWORD length) {
    return YUnknownPointer<IBuffer>(new YBasicBuffer(data, length, false), true);
}

// The record of one entry element; false when it has no content or another type.
bool ReadEntry(const XmlNode& element, YXmlFileKey::FileInfo& entry) {
    std::u16string type;
    std::u16string location;
    // The results are not checked: an entry without a location is still accepted, and the type is
    // judged by the comparisons below.
    element.GetAttribute(kXmlTypeAttribute, type);
    element.GetAttribute(kLocationAttribute, location);
    entry.location = ToYUnicodeString(location);
    entry.text = type == kXmlTypeTextFile;
    if (entry.text) {
        std::u16string text;
        bool found = false;
        for (XmlNode child = element.GetFirstChild(); !child.IsNull();
             child = child.GetNextSibling()) {
            if (child.GetNodeType() == XML_NODE_CDATA_SECTION) {
                text += child.GetNodeValue();
                // Tells an empty text file, which has a section without characters, from an
                // element with no section at all. Only the latter is refused, and the caller then
                // drops the partly filled record.
                found = true;
            }
        }
        entry.encoding = EncodingOf(element);
        entry.data = NewBuffer(text.data(), static_cast<DWORD>(text.size() * 2));
        return found;
    }
    if (type != kXmlTypeBinaryFile) {
        return false;
    }
    XmlNode child = element.GetFirstChild();
    // Only the first text node is decoded; further text nodes of the element are ignored.
    while (!child.IsNull() && child.GetNodeType() != XML_NODE_TEXT) {
        child = child.GetNextSibling();
    }
    if (child.IsNull()) {
        return false;
    }
    const std::u16string text = child.GetNodeValue();
    // One byte per character is more than enough, since four Base64 characters give at most three
    // bytes: a line of 68 characters and its LF reserve 69 bytes for 51. The length is cut to the
    // decoded count afterwards.
    auto* buffer = new YBasicBuffer(static_cast<DWORD>(text.size()), false);
    entry.data = YUnknownPointer<IBuffer>(buffer, true);
    DWORD length = 0;
    DecodeBase64Text(length, ToYUnicodeString(text), buffer->GetData());
    buffer->SetLength(length);
    entry.encoding = 0;
    return true;
}

// The root's sub-key element of that name, made when missing.
XmlNode EntriesElement(YXmlStoreDocument& document, const YUnicodeString& subKeyName) {
    XmlNode root = document.GetRootElement();
    XmlNode element = FindChildElement(document, root, subKeyName, kXmlTypeSubKey);
    if (element.IsNull()) {
        element = CreateChildElement(document, root, subKeyName, kXmlTypeSubKey, nullptr);
    }
    return element;
}

}  // namespace

bool WriteFileEntry(YXmlStoreDocument& document, XmlNode& parent,
                    const YXmlFileKey::FileInfo& entry) {
    XmlDocument& dom = document.Dom();
    // The element is filled completely before it is attached to the parent, so a failure on the
    // way leaves no half-written entry below the parent.
    XmlNode element = dom.CreateElement(ToU16View(EscapeElementName(entry.name)));
    if (element.IsNull() ||
        !element.SetAttribute(kXmlTypeAttribute,
                              entry.text ? kXmlTypeTextFile : kXmlTypeBinaryFile) ||
        !element.SetAttribute(kLocationAttribute, ToU16View(entry.location))) {
        return false;
    }
    if (entry.text) {
        // Guards the table lookup below: 0 to 4 are valid, and 5 or more is refused.
        if (entry.encoding >= kEncodingNames.size()) {
            return FailEntryCall(ERROR_INVALID_PARAMETER);
        }
        if (!element.SetAttribute(kEncodingAttribute, kEncodingNames[entry.encoding]) ||
            !AppendCData(dom, element, TextOf(entry))) {
            return false;
        }
    } else {
        const IBuffer* data = entry.data.Get();
        XmlNode text = dom.CreateTextNode(
            Base64Lines(data ? data->GetData() : nullptr, data ? data->GetLength() : 0));
        if (text.IsNull() || !element.AppendChild(text)) {
            return false;
        }
    }
    if (!document.AppendElement(parent, element)) {
        return false;
    }
    // Set only once the element is attached. SaveFileEntries saves without asking for this flag,
    // but YXmlFileKey::Flush skips a document that lacks it.
    document.SetModified(true);
    return true;
}

bool ReadFileEntries(YXmlStoreDocument& document, XmlNode& parent, const YUnicodeString& name,
                     YXmlFileKey::FileInfoList& entries) {
    const YUnicodeString escaped = EscapeElementName(name);
    if (parent.IsNull() || !IsXmlName(ToU16View(escaped))) {
        return true;  // no entries element, or a name no element can have: no entries
    }
    for (const XmlNode& element : document.ChildrenNamed(parent, escaped)) {
        YXmlFileKey::FileInfo entry;
        if (ReadEntry(element, entry)) {
            // The record gets the name the caller asked for, not the escaped element name.
            entry.name = name;
            entries.Add(entry);
        }
    }
    return true;
}

bool SaveFileEntries(const YXmlFileKey::FileInfoList& entries, const YUnicodeString& rootName,
                     const YUnicodeString& version, const YUnicodeString& subKeyName,
                     const YUnicodeString& path, IReportMessageParams& report) {
    YXmlStoreDocumentPtr document = OpenXmlDocument(rootName, version, path, report);
    if (!document) {
        return false;
    }
    XmlNode element = EntriesElement(*document, subKeyName);
    if (element.IsNull()) {
        return false;
    }
    // An entry that cannot be written is left out; the others are still saved.
    for (int i = 0; i < entries.GetSize(); ++i) {
        // Entries are added and never replace earlier ones, so saving the same list twice to one
        // path leaves two elements for each entry, and loading returns both.
        WriteFileEntry(*document, element, entries[i]);
    }
    const DWORD error = SaveXmlDocument(*document, path);
    if (error != ERROR_SUCCESS) {
        report.Reset(error);
        return false;
    }
    return true;
}

bool LoadFileEntries(const YStringArray& names, YXmlFileKey::FileInfoList& entries,
                     const YUnicodeString& rootName, const YUnicodeString& version,
                     const YUnicodeString& subKeyName, const YUnicodeString& path,
                     IReportMessageParams& report) {
    YXmlStoreDocumentPtr document = OpenXmlDocument(rootName, version, path, report);
    if (!document) {
        return false;
    }
    XmlNode root = document->GetRootElement();
    XmlNode element = FindChildElement(*document, root, subKeyName, kXmlTypeSubKey);
    // A document without the sub-key element simply has no entries: this is a success and leaves
    // the list as it was.
    if (element.IsNull()) {
        return true;
    }
    // The list is not cleared first: records go behind those it already holds, and a name given
    // twice brings its entries twice.
    for (int i = 0; i < names.GetSize(); ++i) {
        if (!ReadFileEntries(*document, element, names[i], entries)) {
            return false;
        }
    }
    return true;
}

void DecodeBase64Text(DWORD& length, const YUnicodeString& text, BYTE* destination) {
    const YString narrow(text);
    const char* source = narrow;
    DWORD sourceLength = static_cast<DWORD>(narrow.GetLength());
    // Passes the room in the destination, one byte per character, which is why the buffer must be
    // at least that large.
    length = static_cast<DWORD>(text.GetLength());
    YBase64().Decode(destination, length, source, sourceLength);
}
