// The XML-file store: the back end of the settings export and import, keeping a key tree in
// XML documents (the layout is in profile/xml_store_document.h).
//
// A store is a folder. Its root key is in folder form: each key directly below it is one
// document, the file named by the key's path with ".xml" appended, and every deeper key
// is a "subkey" element inside that document. A folder-form key becomes the document key
// of its file at its first value operation (EnsureLoaded); a missing file is an empty new
// document in memory, and nothing is written until the document is saved.
//
// Opening a key only reads: a sub-key whose element is missing is made (with the missing
// elements above it) by the first value written through it, so reading, also through
// keys of sub-keys that do not exist, never changes the document. The document is saved,
// indented, when its document key is flushed or destroyed, if a value or sub-key was set or
// deleted and the store is writable; the file is replaced in one step, in the encoding it
// was read in and with its mode (a new file: UTF-8, mode 0600), and a failed save is kept in
// the document key's report (Flush returns it). Changes made through keys that outlive
// their document key are not saved.
//
// Sub-keys are found without regard to case, like values: "global" opens the element
// "Global" rather than adding a second one beside it, so a document never holds two
// elements for one key.
//
// The key cannot list its values or sub-keys (CreateIterator gives none). GetBinary with a
// buffer too small fills it and succeeds, giving the whole length in the size (the
// common contract fails instead); it fails on text that is not pairs of hex digits. Values
// that an XML document cannot hold (control characters other than tab, CR and LF) are
// refused with ERROR_INVALID_DATA; names that are not valid XML names after escaping with
// ERROR_INVALID_NAME.
#pragma once

#include <memory>
#include <vector>

#include "foundation/array.h"
#include "foundation/counted_object.h"
#include "foundation/file.h"
#include "foundation/interfaces.h"
#include "foundation/report.h"
#include "foundation/strings.h"
#include "profile/profile_store.h"
#include "profile/xml_store_document.h"

class YXmlFileStoreFactory : public YProfileStoreFactory {
public:
    YXmlFileStoreFactory(const YUnicodeString& folder, const YUnicodeString& rootName,
                         const YUnicodeString& version)
        : folder_(folder), rootName_(rootName), version_(version) {}
    std::unique_ptr<YProfilePrivateStore> CreateStore() override;

private:
    YUnicodeString folder_;
    YUnicodeString rootName_;
    YUnicodeString version_;
};

class YXmlFileStore : public YProfilePrivateStore {
public:
    YXmlFileStore(const YUnicodeString& folder, const YUnicodeString& rootName,
                  const YUnicodeString& version)
        : folder_(folder), rootName_(rootName), version_(version) {}
    // A key in folder form on the store's folder.
    std::unique_ptr<YProfilePrivateKey> OpenRootKey(bool readOnly) override;

private:
    YUnicodeString folder_;
    YUnicodeString rootName_;
    YUnicodeString version_;
};

class YXmlFileKey : public YProfilePrivateKey {
public:
    // One data-file entry of an export document (profile/xml_file_entries.h).
    struct FileInfo {
        // The entry's name, before escaping; several entries may share one.
        YUnicodeString name;
        // The full path of the file.
        YUnicodeString location;
        bool text = false;
        // The YTextFile::ByteOrderMark of a text file; 0 for a binary file.
        platform::DWORD encoding = 0;
        // A text file's text as UTF-16 units with LF line ends, or a binary file's bytes.
        YUnknownPointer<IBuffer> data;
    };
    using FileInfoList = YArray<FileInfo>;

    // The root key of a store, in folder form.
    YXmlFileKey(const YUnicodeString& folder, const YUnicodeString& rootName,
                const YUnicodeString& version, bool readOnly);
    // The sub-key `name` of the parent: an element below the parent's element (made by the
    // first value written when missing), or, below a folder-form key, the document key of
    // the file "<path>/<name>.xml".
    YXmlFileKey(YXmlFileKey& parent, const YUnicodeString& name);
    // Flushes the document when this is its document key.
    ~YXmlFileKey() override;
    YXmlFileKey(const YXmlFileKey&) = delete;
    YXmlFileKey& operator=(const YXmlFileKey&) = delete;

    // The descriptor from the lines of a multi-string value; a conversion problem is
    // reported under topic 800 and still succeeds. False only when the value is missing.
    bool GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override;
    bool GetMultiString(const YUnicodeString& name, YStringArray& list) override;
    bool GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) override;
    bool GetString(const YUnicodeString& name, YUnicodeString& value) override;
    // The whole text must be an unsigned decimal number of 32 bits.
    bool GetDword(const YUnicodeString& name, platform::DWORD& value) override;
    // A value element of that name, of any value kind.
    bool ValueExists(const YUnicodeString& name) override;
    bool SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override;
    bool SetMultiString(const YUnicodeString& name, const YStringArray& list) override;
    bool SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size) override;
    bool SetString(const YUnicodeString& name, const YUnicodeString& value) override;
    bool SetDword(const YUnicodeString& name, platform::DWORD value) override;
    // The first value element of that name; false when there is none.
    bool DeleteValue(const YUnicodeString& name) override;
    // Element form: the sub-key element, false when there is none. Folder form: the file
    // "<name>.xml" in the folder; true also when it does not exist.
    bool DeleteSubKey(const YUnicodeString& name) override;
    bool SubKeyExists(const YUnicodeString& name) override;
    // Not read-only, and the document file is missing or not read-only.
    bool IsWritable() override;
    bool IsHidden(bool asFolder) override;
    // Not supported: false.
    bool SetKeySecurity(const platform::SECURITY_ATTRIBUTES* attributes) override;
    // The result of opening the document, or of the last save.
    const YReportMessageParams& GetLastErrorParams() override { return report_; }
    std::unique_ptr<YProfilePrivateKey> OpenSubKey(const YUnicodeString& path,
                                                   const YSecurityDescriptor* descriptor) override;
    // Not supported: null.
    std::unique_ptr<YProfilePrivateKeyIterator> CreateIterator(bool values) override;

    // Saves the document when this is its document key, something changed and the key is
    // writable. False with the error in the report when the file could not be written.
    bool Flush() override;

    // The key's element (null in folder form, when its document could not be opened, or
    // while the sub-key's element does not exist) and its document, for the data-file
    // entries.
    platform::XmlNode& GetElement() { return element_; }
    YXmlStoreDocument* GetDocument() { return document_.get(); }
    // The document file of this key: its path with ".xml".
    YUnicodeString GetDocumentPath() const { return path_ + u".xml"; }

private:
    // Opens the key's document when the key has no element yet, or finds the sub-key's
    // element when it was missing; true when the key has an element.
    bool EnsureLoaded();
    // As EnsureLoaded, making the sub-key's missing elements first: for writes.
    bool EnsureWritable();
    bool IsDocumentKey() const;
    // No element and no document: the store's folder or a document not loaded (or not
    // loadable) yet.
    bool IsFolderForm() const { return element_.IsNull() && !document_; }
    // The sub-key's element and the missing ones above it, found (or made) below the
    // nearest element that existed when the key was opened.
    bool ResolveMissing(bool make);
    const YFileStatus& DocumentStatus();
    bool SetValueText(const YUnicodeString& name, const char16_t* kind, const YUnicodeString& text);
    bool GetValueText(const YUnicodeString& name, const char16_t* kind, YUnicodeString& text);

    YUnicodeString path_;
    YUnicodeString rootName_;
    YUnicodeString version_;
    YXmlStoreDocumentPtr document_;
    platform::XmlNode element_;
    // A sub-key whose element did not exist: the nearest element above it and the names of
    // the missing sub-keys below that, down to this one.
    platform::XmlNode existingAncestor_;
    std::vector<YUnicodeString> missingNames_;
    bool readOnly_;
    YReportMessageParams report_;
    std::unique_ptr<YFileStatus> status_;
};
