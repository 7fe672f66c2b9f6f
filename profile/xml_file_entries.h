// Data-file entries of export documents: whole files carried inside the document, below
// one sub-key element of the root ("Files" in the settings export).
//
// An entry is an element named by the escaped entry name with the attributes "Type"
// ("text-file" or "binary-file"), "Location" (the file's path) and, for text, "Encoding"
// ("undefined", "ansi", "utf-8", "utf-16le" or "utf-16be"). A text file's text is held in
// CDATA: a text holding "]]>" is split over several sections, whose texts are joined when
// read. A binary file's bytes are Base64 in lines of at most 68 characters, each ended by
// LF (a file of 0 bytes is a single LF).
#pragma once

#include "foundation/string_array.h"
#include "profile/xml_file_store.h"

// Appends the entry's element to the parent. A text that an XML document cannot hold
// (control characters) is refused with ERROR_INVALID_DATA. False with the last error; steps
// done stay in the document.
bool WriteFileEntry(YXmlStoreDocument& document, platform::XmlNode& parent,
                    const YXmlFileKey::FileInfo& entry);
// Appends a record for every entry element of that name below the parent, in document
// order. Elements without content, or of another "Type", are skipped; an unknown or
// absent "Encoding" reads as ansi.
bool ReadFileEntries(YXmlStoreDocument& document, platform::XmlNode& parent,
                     const YUnicodeString& name, YXmlFileKey::FileInfoList& entries);
// Opens the document at `path`, appends every entry below the root's sub-key element
// `subKeyName` (made when missing) and saves the document. False with the report filled
// when the document cannot be opened (0xE1040054, 0xE1040055) or saved (the system error).
bool SaveFileEntries(const YXmlFileKey::FileInfoList& entries, const YUnicodeString& rootName,
                     const YUnicodeString& version, const YUnicodeString& subKeyName,
                     const YUnicodeString& path, IReportMessageParams& report);
// Opens the document at `path` and reads the entries of each name, in the order of the
// names. Nothing is written. False with the report filled when the document cannot be
// opened; false with the last error when reading failed.
bool LoadFileEntries(const YStringArray& names, YXmlFileKey::FileInfoList& entries,
                     const YUnicodeString& rootName, const YUnicodeString& version,
                     const YUnicodeString& subKeyName, const YUnicodeString& path,
                     IReportMessageParams& report);
// Decodes the Base64 text of a binary entry into the destination, which holds at least
// one byte per character of the text; `length` gets the bytes decoded. Characters outside
// the alphabet are skipped.
void DecodeBase64Text(platform::DWORD& length, const YUnicodeString& text,
                      platform::BYTE* destination);
