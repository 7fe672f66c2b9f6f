// FileTypeDefinition: one file type of the file-transfer side (its name, extensions, icon,
// open-with program, transfer type and the action for opening remote files), and its
// stored form: a multi-string value named after the type holding, in this order, the
// program, the icon index, the icon file, the extensions joined with "|", the remote open
// action and the transfer type.
#pragma once

#include "foundation/array.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"

// Transfer types and remote open actions of a file type.
enum FileTransferType : int {
    kTransferUseGlobal = 0,
    kTransferAscii = 1,
    kTransferBinary = 2,
    kTransferPrompt = 3,
};
enum RemoteFileOpenAction : int {
    kRemoteOpenPrompt = 1,
    kRemoteOpenOpen = 2,
    kRemoteOpenSaveToDisk = 4,
};

class FileTypeDefinition {
public:
    FileTypeDefinition();
    ~FileTypeDefinition();
    FileTypeDefinition(const FileTypeDefinition& other);
    // Copies every field but `persistent`.
    FileTypeDefinition& operator=(const FileTypeDefinition& other);

    void SetTypeName(const char16_t* name);
    // Back to a new definition's values (`persistent` is kept).
    void Reset();
    // Reads the stored form: the name and the six strings (fewer leave the reset values;
    // empty pieces of the extension list are dropped). Sets `persistent`.
    void Parse(const YUnicodeString& name, const YStringArray& values);
    // The six strings of the stored form; leaves `values` untouched unless `persistent`.
    void Serialize(YStringArray& values) const;

    // Extensions without their leading dot, in the order added.
    YArray<YUnicodeString> extensions;
    // The image index the icon manager cached for this type; -1 for none yet.
    int itemData = -1;
    // The file holding the icon; "%1" means the transferred file itself.
    YUnicodeString iconFile;
    // The icon's position in `iconFile`; -n names the icon group with resource id n.
    int iconIndex = 0;
    int transferType = kTransferUseGlobal;
    // The open-with command line ("%1" for executables).
    YUnicodeString program;
    int remoteFileOpenAction = kRemoteOpenPrompt;
    // Set for definitions built from the stored form (every one a manager holds).
    bool persistent = false;
    YUnicodeString typeName;
};
