// FileTypeManager: the process's list of file types, built from the shell's associations
// (file_type_associations.h) and the user's own definitions stored under the key
// "File Types" of the configuration store (one value per type, file_type_definition.h).
//
// Type names are unique without regard to case, and an extension belongs to at most one
// type, compared without regard to case; both are kept in case-folded indexes, so that
// building the list from a class root of many thousand extensions takes time in
// proportion to their number. Indices into the list are the public handles of the types;
// an index outside the list makes an operation do nothing and answer false, -1 or null.
//
// Construction loads the stored types, or, when the store has no "File Types" key, builds
// the list from the shell's associations and stores it (the first run).
#pragma once

#include <string>
#include <unordered_map>

#include "foundation/array.h"
#include "foundation/report.h"
#include "linkdesk/connect/file_type_definition.h"

class FileTypeManager {
public:
    FileTypeManager();
    virtual ~FileTypeManager();
    FileTypeManager(const FileTypeManager&) = delete;
    FileTypeManager& operator=(const FileTypeManager&) = delete;

    int GetDefinitionCount() const { return definitions_.GetSize(); }
    const FileTypeDefinition* Definition(int index) const;
    // The first index from GetFirstIndex on whose name equals `name`; -1 when none.
    int FindFileTypeIndex(const char16_t* name, bool caseSensitive) const;
    int FindIndex(const FileTypeDefinition* definition) const;
    // The type holding the extension (without its dot), compared without regard to case.
    const FileTypeDefinition* FindExtension(const char16_t* extension) const;
    bool IsExeIndex(int index) const;
    int GetFirstIndex() const { return firstIndex_; }

    bool SetItemData(int index, int value);
    bool SetTransferType(int index, int value);
    bool SetRemoteFileOpenAction(int index, int value);
    bool SetProgram(int index, const char16_t* program);
    bool SetIcon(int index, const char16_t* iconFile, int iconIndex);
    // Renames a type: the name is trimmed; false for an empty name and for a name another
    // type has (without regard to case). A change of case only is a rename.
    bool RenameType(int index, const char16_t* name);

    // Adds a type, or merges it into the type of the same trimmed name (without regard to
    // case): its extensions that no type holds join it, and binary beats ASCII beats the
    // other transfer types. The type's index; -1 for a missing or blank name.
    int AddType(const FileTypeDefinition* definition);
    bool RemoveType(int index);
    // False when any type holds the extension already, and for an empty extension or one
    // holding "|", the separator of the stored form.
    bool AddExtension(int index, const char16_t* extension);
    bool RemoveExtension(const char16_t* extension);

    // The stored types again (then the shell's executable, icon and library types).
    void ReloadDefinitions();
    // The shell's associations again, not stored. False when the classes hive cannot be read.
    bool ResetToWindowsDefaults();
    // Writes the list to "File Types": only the values that changed, then removes the
    // values of types no longer in the list. False when a write, a removal or the final
    // flush failed (the store then keeps what it could take).
    bool StoreDefinitions();

private:
    // As the public one; the report of the first write or removal the store refused goes
    // into `refusal` (when given and still without a code).
    bool StoreDefinitions(YReportMessageParams* refusal);
    void Clear();
    bool LoadWindowsDefaults();
    void LoadStoredDefinitions();
    // The executable type (its index kept) and the icon-file type, from the shell.
    void AddShellExecutableAndIconTypes();
    bool IsValidIndex(int index) const;
    bool IsEditableIndex(int index) const;
    void IndexNames();

    YArray<FileTypeDefinition*> definitions_;
    // Case-folded extension -> its type; case-folded type name -> its index.
    std::unordered_map<std::u16string, FileTypeDefinition*> extensionMap_;
    std::unordered_map<std::u16string, int> nameMap_;
    int exeIndex_ = 0;
    int firstIndex_ = 0;
};
