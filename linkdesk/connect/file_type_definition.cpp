// One file type and its stored form (see file_type_definition.h).
#include "linkdesk/connect/file_type_definition.h"

#include "foundation/string_numbers.h"
#include "foundation/string_split.h"

namespace {

// Parse takes fewer strings than this as no stored form at all. It must match the number of
// strings Serialize adds.
constexpr int kStoredStrings = 6;

// A decimal number as the stored form writes it; text without digits gives 0.
int StoredNumber(const YUnicodeString& text) {
    platform::LONG value = 0;
    ParseLong(text, &value, nullptr);
    return static_cast<int>(value);
}

// The counterpart of StoredNumber: 5 is written as "5" and -3 as "-3".
YUnicodeString StoredNumberText(int value) {
    YUnicodeString text;
    text.Format(u"%1!d!", value);
    return text;
}

}  // namespace

FileTypeDefinition::FileTypeDefinition() : extensions(3, 2, 0) {}

FileTypeDefinition::~FileTypeDefinition() = default;

// Goes through the assignment, so a copy starts with `persistent` false whatever the original has.
FileTypeDefinition::FileTypeDefinition(const FileTypeDefinition& other) : extensions(3, 2, 0) {
    *this = other;
}

FileTypeDefinition& FileTypeDefinition::operator=(const FileTypeDefinition& other) {
    // Without this test, assigning a definition to itself would clear its extensions before they
    // could be copied.
    if (&other == this) {
        return *this;
    }
    extensions.RemoveAll();
    for (int i = 0; i < other.extensions.GetSize(); ++i) {
        extensions.Add(other.extensions[i]);
    }
    itemData = other.itemData;
    iconFile = other.iconFile;
    iconIndex = other.iconIndex;
    transferType = other.transferType;
    program = other.program;
    remoteFileOpenAction = other.remoteFileOpenAction;
    typeName = other.typeName;
    return *this;
}

void FileTypeDefinition::SetTypeName(const char16_t* name) {
    typeName = name;
}

void FileTypeDefinition::Reset() {
    extensions.RemoveAll();
    itemData = -1;
    iconFile.Empty();
    iconIndex = 0;
    transferType = kTransferUseGlobal;
    program.Empty();
    remoteFileOpenAction = kRemoteOpenPrompt;
    typeName.Empty();
}

// The name and `persistent` are set before the count is checked, so AddType can pass an empty
// array to get a named, storable definition with reset values.
void FileTypeDefinition::Parse(const YUnicodeString& name, const YStringArray& values) {
    Reset();
    typeName = name;
    persistent = true;
    if (values.GetSize() < kStoredStrings) {
        return;
    }
    program = values[0];
    iconIndex = StoredNumber(values[1]);
    iconFile = values[2];
    YStringArray pieces;
    // "txt||log|" gives txt and log, as the empty pieces are skipped below.
    SplitString(values[3], pieces, u'|');
    for (int i = 0; i < pieces.GetSize(); ++i) {
        if (!pieces[i].IsEmpty()) {
            extensions.Add(pieces[i]);
        }
    }
    remoteFileOpenAction = StoredNumber(values[4]);
    transferType = StoredNumber(values[5]);
}

void FileTypeDefinition::Serialize(YStringArray& values) const {
    if (!persistent) {
        return;
    }
    YUnicodeString joined;
    // The separator goes only between items: txt and log become "txt|log". An extension containing
    // "|" would come back as two, which is why FileTypeManager::AddExtension refuses it.
    for (int i = 0; i < extensions.GetSize(); ++i) {
        if (i > 0) {
            joined += u'|';
        }
        joined += extensions[i];
    }
    // The order of these strings is the format: Parse reads them back by index, 0 to 5.
    values.RemoveAll();
    values.Add(program);
    values.Add(StoredNumberText(iconIndex));
    values.Add(iconFile);
    values.Add(joined);
    values.Add(StoredNumberText(remoteFileOpenAction));
    values.Add(StoredNumberText(transferType));
}
