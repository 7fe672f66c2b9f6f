// The data files of the settings export and import: files read into entries of the export
// document, and entries written back as files below the install folder.
#include <string>

#include "foundation/basic_buffer.h"
#include "foundation/messages.h"
#include "foundation/paths.h"
#include "foundation/security_descriptor.h"
#include "foundation/string_split.h"
#include "foundation/text_file.h"
#include "platform/errors.h"
#include "platform/file_below.h"
#include "platform/text.h"
#include "profile/import_export_settings.h"
#include "profile/transfer_reports.h"
#include "profile/xml_file_entries.h"

using namespace platform;

namespace {

constexpr char16_t kFilesKey[] = u"Files";
constexpr char16_t kInvalidPathReason[] = u"Path is invalid or cannot be created.";

YUnknownPointer<IBuffer> CopyToBuffer(const void* data, DWORD length) {
    return YUnknownPointer<IBuffer>(new YBasicBuffer(data, length, false), true);
}

// The text of a text file, each line ended by LF; false when it cannot be opened.
bool ReadTextEntry(const YUnicodeString& location, YXmlFileKey::FileInfo& entry) {
    YTextFile file;
    file.SetShareMode(FILE_SHARE_READ);
    if (!file.Open(location, GENERIC_READ, OPEN_EXISTING)) {
        return false;
    }
    std::u16string text;
    YUnicodeString line;
    while (file.ReadLine(line)) {
        text.append(line, line.GetLength());
        text += u'\n';
    }
    entry.encoding = file.GetByteOrderMark();
    entry.data = CopyToBuffer(text.data(), static_cast<DWORD>(text.size() * 2));
    return true;
}

bool ReadBinaryEntry(const YUnicodeString& location, YXmlFileKey::FileInfo& entry) {
    YFile file;
    file.SetShareMode(FILE_SHARE_READ);
    if (!file.OpenMapped(location)) {
        return false;
    }
    const ULONGLONG size = file.GetSize();
    if (size > 0xFFFFFFFFull) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    entry.encoding = 0;
    entry.data = CopyToBuffer(file.GetMappedData(), static_cast<DWORD>(size));
    return true;
}

bool IsXmlTextEntry(const YXmlFileKey::FileInfo& entry) {
    const IBuffer* data = entry.data.Get();
    return IsXmlText(std::u16string_view(reinterpret_cast<const char16_t*>(data->GetData()),
                                         data->GetLength() / 2));
}

// The bytes of an entry's file as it is written back: a text's lines each ended by CR LF
// (the rest after the last line feed without an end) in the entry's encoding with its mark;
// a binary file's bytes as they are. False with the last error for an encoding that holds
// no text.
bool ImportFileBytes(const YXmlFileKey::FileInfo& entry, std::string& bytes) {
    const IBuffer* data = entry.data.Get();
    if (!entry.text) {
        bytes.assign(reinterpret_cast<const char*>(data->GetData()), data->GetLength());
        return true;
    }
    const YUnicodeString text(reinterpret_cast<const char16_t*>(data->GetData()),
                              static_cast<int>(data->GetLength() / 2));
    YUnicodeString lines;
    int start = 0;
    for (int end = text.Find(u'\n'); end >= 0; end = text.Find(u'\n', start)) {
        lines += text.Mid(start, end - start);
        lines += u"\r\n";
        start = end + 1;
    }
    lines += text.Mid(start);
    if (!YTextFile::EncodeFile(entry.encoding, lines, bytes)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    return true;
}

std::string NativeText(const YUnicodeString& path) {
    return FromUtf16(ToU16View(path), CP_UTF8);
}

}  // namespace

bool YImportExportSettings::ExportDataFiles(const YCategorySet& categories,
                                            const YUnicodeString& documentPath,
                                            YReportMessageParams& report) {
    YNameSet fileEntries(kTransferSetBuckets);
    GetExportFiles(categories, fileEntries);
    YXmlFileKey::FileInfoList entries(3, 2, 0);
    for (const auto& fileEntry : fileEntries) {
        YStringArray fields;
        SplitString(fileEntry.key, fields, u';');
        if (fields.GetSize() != 3 || fields[2].IsEmpty()) {
            continue;
        }
        YXmlFileKey::FileInfo entry;
        entry.name = fields[0];
        entry.location = fields[2];
        entry.text = fields[1] == u"text-file";
        bool read = entry.text ? ReadTextEntry(entry.location, entry)
                               : ReadBinaryEntry(entry.location, entry);
        // A text that a document cannot hold (control characters) travels as its bytes.
        if (read && entry.text && !IsXmlTextEntry(entry)) {
            entry.text = false;
            read = ReadBinaryEntry(entry.location, entry);
        }
        if (!read) {
            PublishTransferReport(201, YRK_W_DATA_FILE_READ_FAILED,
                                  {entry.location, entry.name, LastErrorText()});
            continue;
        }
        entries.Add(entry);
    }
    if (entries.GetSize() == 0) {
        return true;
    }
    if (!SaveFileEntries(entries, rootName_, version_, kFilesKey, documentPath, report)) {
        ReportMessage(202, report);
        return false;
    }
    return true;
}

bool YImportExportSettings::LoadImportEntries(const YCategorySet& categories,
                                              const YUnicodeString& documentPath, YNameSet& names,
                                              YXmlFileKey::FileInfoList& entries,
                                              YReportMessageParams& report) {
    GetImportFileNames(categories, names);
    if (names.GetCount() == 0) {
        return true;
    }
    YStringArray list;
    for (const auto& name : names) {
        list.Add(name.key);
    }
    if (!LoadFileEntries(list, entries, rootName_, version_, kFilesKey, documentPath, report)) {
        if (report.GetCode() == 0) {
            report.Reset(GetLastError());
        }
        return false;
    }
    return true;
}

void YImportExportSettings::ImportDataFiles(const YNameSet& names,
                                            const YXmlFileKey::FileInfoList& entries,
                                            const YUnicodeString& target,
                                            const YUnicodeString& recorded) {
    for (int i = 0; i < entries.GetSize(); ++i) {
        const YXmlFileKey::FileInfo& entry = entries[i];
        if (names.Lookup(entry.name) == nullptr) {
            continue;
        }
        YUnicodeString location = entry.location;
        if (!target.IsEmpty()) {
            location = RelocatePath(recorded, target, location);
        }
        // Only places below the install folder take files from a document.
        if (!IsLocationBelow(target, location)) {
            PublishTransferReport(201, YRK_W_DATA_FILE_CREATE_FAILED,
                                  {location, entry.name, kInvalidPathReason});
            continue;
        }
        WriteImportFile(entry, target, location);
    }
}

void YImportExportSettings::WriteImportFile(const YXmlFileKey::FileInfo& entry,
                                            const YUnicodeString& target,
                                            const YUnicodeString& location) {
    std::string bytes;
    if (!ImportFileBytes(entry, bytes)) {
        PublishTransferReport(201, YRK_W_DATA_FILE_CREATE_FAILED,
                              {location, entry.name, LastErrorText()});
        return;
    }
    YSecurityDescriptor descriptor;
    GetFolderSecurity(descriptor);
    const SECURITY_ATTRIBUTES folderAttributes{
        sizeof(SECURITY_ATTRIBUTES), descriptor.GetDacl() ? descriptor.GetDescriptor() : nullptr,
        FALSE};
    // A new file only, and every folder on the way entered without following a link, so a
    // link planted below the install folder (or at the file's name) leads nowhere.
    YUnicodeString relative = location.Mid(target.GetLength());
    if (relative.GetAt(0) == u'/') {
        relative = relative.Mid(1);
    }
    bool created = false;
    const DWORD error = WriteNewFileBelow(NativeText(target), NativeText(relative), bytes,
                                          &folderAttributes, created);
    if (error == ERROR_FILE_EXISTS) {
        PublishTransferReport(201, YRK_W_DATA_FILE_EXISTS, {location, entry.name});
        return;
    }
    SetLastError(error);
    if (!created) {
        PublishTransferReport(
            201, YRK_W_DATA_FILE_CREATE_FAILED,
            {location, entry.name,
             error == ERROR_PATH_NOT_FOUND ? YUnicodeString(kInvalidPathReason) : LastErrorText()});
        return;
    }
    if (error != ERROR_SUCCESS) {
        PublishTransferReport(201, YRK_W_DATA_FILE_WRITE_FAILED,
                              {location, entry.name, LastErrorText()});
    }
    OnFileImported(location, entry.name);
}
