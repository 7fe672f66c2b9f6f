// The process's file types (see file_type_manager.h).
#include "linkdesk/connect/file_type_manager.h"

#include <map>

#include "foundation/report.h"
#include "linkdesk/connect/file_type_associations.h"
#include "platform/registry/registry.h"
#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

constexpr const char16_t* kFileTypesKey = u"File Types";
constexpr platform::DWORD kAllocationWarning = 0xA1090005;
constexpr platform::LONG kReportTopic = 100;
// The topic of the configuration store's failures.
constexpr platform::LONG kStoreReportTopic = 202;

// What a refused write of the store says: the key's own report, else the thread's error.
void KeepRefusal(YProfileKey& key, YReportMessageParams* refusal) {
    // The first refusal is kept; later ones in the same run do not replace it.
    if (refusal == nullptr || refusal->GetCode() != 0) {
        return;
    }
    *refusal = key.GetLastErrorParams();
    if (refusal->GetCode() == 0) {
        // ERROR_WRITE_FAULT stands in when neither source has a code, so that a kept refusal has a
        // nonzero code, which the constructor tests for.
        refusal->Reset(platform::GetLastError() != 0 ? platform::GetLastError()
                                                     : platform::ERROR_WRITE_FAULT);
    }
}
// The longest sub-key name of the classes hive that is read as an extension.
constexpr platform::DWORD kClassNameUnits = 261;

// Makes the keys of both lookup maps and of the stale names, so "TXT" and "txt" meet in one entry.
// Every lookup must use it too; null counts as empty text.
std::u16string Folded(const char16_t* text) {
    std::u16string folded = text != nullptr ? text : u"";
    for (char16_t& unit : folded) {
        unit = platform::towlower(unit);
    }
    return folded;
}

YUnicodeString Trimmed(const char16_t* text) {
    YUnicodeString trimmed(text);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed;
}

// Compares item by item, so a different order or letter case counts as a difference.
bool SameStrings(const YStringArray& a, const YStringArray& b) {
    if (a.GetSize() != b.GetSize()) {
        return false;
    }
    for (int i = 0; i < a.GetSize(); ++i) {
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Loads the stored types when their key exists, even if it is empty. Otherwise it builds them from
// the shell's associations and stores them at once, so the next start finds the key.
FileTypeManager::FileTypeManager() : definitions_(3, 2, 0) {
    YProfileStore store;
    if (store.GetRootKey().SubKeyExists(kFileTypesKey)) {
        LoadStoredDefinitions();
        return;
    }
    LoadWindowsDefaults();
    // The first run's write is the user's only sign that the types will not be there next
    // time: a refused write is published here. A failed flush the store publishes itself.
    YReportMessageParams refusal;
    if (!StoreDefinitions(&refusal) && refusal.GetCode() != 0) {
        ReportMessage(kStoreReportTopic, refusal);
    }
}

FileTypeManager::~FileTypeManager() {
    Clear();
}

// The manager owns its definitions. extensionMap_ points into them and nameMap_ holds their
// indexes, so both maps have to be emptied along with the array.
void FileTypeManager::Clear() {
    exeIndex_ = 0;
    firstIndex_ = 0;
    for (int i = 0; i < definitions_.GetSize(); ++i) {
        delete definitions_[i];
    }
    definitions_.RemoveAll();
    extensionMap_.clear();
    nameMap_.clear();
}

bool FileTypeManager::IsValidIndex(int index) const {
    return index >= 0 && index < definitions_.GetSize();
}

// Types below firstIndex_ can be read but not removed or given extensions, and StoreDefinitions
// does not write them.
bool FileTypeManager::IsEditableIndex(int index) const {
    return index >= firstIndex_ && IsValidIndex(index);
}

// Needed after a removal, because every later definition moves down one place and its old index
// would name its neighbour.
void FileTypeManager::IndexNames() {
    nameMap_.clear();
    for (int i = 0; i < definitions_.GetSize(); ++i) {
        nameMap_.emplace(Folded(definitions_[i]->typeName), i);
    }
}

const FileTypeDefinition* FileTypeManager::Definition(int index) const {
    return IsValidIndex(index) ? definitions_[index] : nullptr;
}

// The lookup itself ignores case, and caseSensitive then compares the exact spelling: "text file"
// finds "Text File" only when it is false. Types below firstIndex_ are reported as not found.
int FileTypeManager::FindFileTypeIndex(const char16_t* name, bool caseSensitive) const {
    const auto found = nameMap_.find(Folded(name));
    if (found == nameMap_.end() || found->second < firstIndex_) {
        return -1;
    }
    if (caseSensitive && !(definitions_[found->second]->typeName == name)) {
        return -1;
    }
    return found->second;
}

// Matches by name and not by address, so a copy finds the type it was made from.
int FileTypeManager::FindIndex(const FileTypeDefinition* definition) const {
    return definition != nullptr ? FindFileTypeIndex(definition->typeName, false) : -1;
}

// The pointer belongs to the manager and is good only until that type is removed or the manager is
// cleared or reloaded. The extension is looked up as given, without stripping a dot.
const FileTypeDefinition* FileTypeManager::FindExtension(const char16_t* extension) const {
    const auto found = extensionMap_.find(Folded(extension));
    return found != extensionMap_.end() ? found->second : nullptr;
}

// exeIndex_ is -1 once the executable type has been removed; the range test keeps an index of -1
// from matching it.
bool FileTypeManager::IsExeIndex(int index) const {
    return IsValidIndex(index) && index == exeIndex_;
}

// Like the setters below, this changes only the type in memory; StoreDefinitions writes the types
// out. The item data itself is not part of the stored form.
bool FileTypeManager::SetItemData(int index, int value) {
    if (!IsValidIndex(index)) {
        return false;
    }
    definitions_[index]->itemData = value;
    return true;
}

bool FileTypeManager::SetTransferType(int index, int value) {
    if (!IsValidIndex(index)) {
        return false;
    }
    definitions_[index]->transferType = value;
    return true;
}

bool FileTypeManager::SetRemoteFileOpenAction(int index, int value) {
    if (!IsValidIndex(index)) {
        return false;
    }
    definitions_[index]->remoteFileOpenAction = value;
    return true;
}

bool FileTypeManager::SetProgram(int index, const char16_t* program) {
    if (!IsValidIndex(index)) {
        return false;
    }
    definitions_[index]->program = program;
    return true;
}

bool FileTypeManager::SetIcon(int index, const char16_t* iconFile, int iconIndex) {
    if (!IsValidIndex(index)) {
        return false;
    }
    definitions_[index]->iconFile = iconFile;
    definitions_[index]->iconIndex = iconIndex;
    return true;
}

// Refuses a blank name or one that another type holds, ignoring case. Renaming to the exact same
// name succeeds and does nothing.
bool FileTypeManager::RenameType(int index, const char16_t* name) {
    if (!IsValidIndex(index)) {
        return false;
    }
    const YUnicodeString trimmed = Trimmed(name);
    if (trimmed.IsEmpty()) {
        return false;
    }
    FileTypeDefinition& definition = *definitions_[index];
    if (definition.typeName == trimmed) {
        return true;
    }
    const auto taken = nameMap_.find(Folded(trimmed));
    // A change of case only, such as "text" to "Text", finds the type itself under the folded name
    // and is allowed.
    if (taken != nameMap_.end() && taken->second != index) {
        return false;
    }
    // The old key goes before the new one is added. For a change of case both are the same key,
    // and the reverse order would leave the type without an entry.
    nameMap_.erase(Folded(definition.typeName));
    definition.SetTypeName(trimmed);
    nameMap_.emplace(Folded(trimmed), index);
    return true;
}

// Adds a copy of the definition, or merges it into the type that already has its name, ignoring
// case. Returns the index of the type in either case and -1 on failure; the caller keeps its own
// definition.
int FileTypeManager::AddType(const FileTypeDefinition* definition) {
    if (definition == nullptr) {
        return -1;
    }
    const YUnicodeString name = Trimmed(definition->typeName);
    if (name.IsEmpty()) {
        return -1;
    }
    int index = FindFileTypeIndex(name, false);
    if (index < 0) {
        auto* added = new (std::nothrow) FileTypeDefinition();
        if (added == nullptr) {
            ReportMessage(kReportTopic, kAllocationWarning,
                          u"Failed to allocate memory for adding file type definition.");
            return -1;
        }
        // Sets the name and marks the type persistent, without which Serialize would write nothing
        // for it. The fields are then copied one by one.
        added->Parse(name, YStringArray());
        added->iconFile = definition->iconFile;
        added->iconIndex = definition->iconIndex;
        added->program = definition->program;
        added->transferType = definition->transferType;
        added->remoteFileOpenAction = definition->remoteFileOpenAction;
        added->itemData = definition->itemData;
        try {
            // Growing the array may throw; the new definition has no owner until it is in there,
            // so it is deleted on that path.
            index = definitions_.Add(added);
        } catch (...) {
            delete added;
            return -1;
        }
        nameMap_.emplace(Folded(name), index);
        // Goes through AddExtension, which needs the type in the array and skips extensions
        // another type already owns. The new type may thus end up with fewer extensions than were
        // handed in.
        for (int i = 0; i < definition->extensions.GetSize(); ++i) {
            AddExtension(index, definition->extensions[i]);
        }
        return index;
    }
    for (int i = 0; i < definition->extensions.GetSize(); ++i) {
        AddExtension(index, definition->extensions[i]);
    }
    FileTypeDefinition& existing = *definitions_[index];
    // On a merge binary wins: it replaces whatever was there, and ASCII replaces anything but
    // binary. An incoming global or prompt setting changes nothing, and the existing program and
    // icon are kept.
    if (definition->transferType == kTransferAscii && existing.transferType != kTransferBinary) {
        existing.transferType = kTransferAscii;
    } else if (definition->transferType == kTransferBinary) {
        existing.transferType = kTransferBinary;
    }
    return index;
}

// Takes the type out of the array and both maps. Indexes held by callers for later types are off
// by one afterwards.
bool FileTypeManager::RemoveType(int index) {
    if (!IsEditableIndex(index)) {
        return false;
    }
    FileTypeDefinition* removed = definitions_[index];
    definitions_.RemoveAt(index);
    // These entries point to the definition and must be gone before it is deleted.
    for (int i = 0; i < removed->extensions.GetSize(); ++i) {
        extensionMap_.erase(Folded(removed->extensions[i]));
    }
    delete removed;
    if (exeIndex_ == index) {
        exeIndex_ = -1;
    } else if (exeIndex_ > index) {
        // With the executable type at 2, removing type 0 moves it to 1.
        --exeIndex_;
    }
    IndexNames();
    return true;
}

// Keeps the type's list and extensionMap_ in step, so extensions should be added through here. "|"
// is refused because it separates the extensions in the stored form.
bool FileTypeManager::AddExtension(int index, const char16_t* extension) {
    if (!IsEditableIndex(index) || extension == nullptr || extension[0] == 0 ||
        YUnicodeString(extension).Find(u'|') >= 0) {
        return false;
    }
    const std::u16string key = Folded(extension);
    // An extension belongs to one type at most, and the first type to claim it keeps it.
    if (extensionMap_.count(key) != 0) {
        return false;
    }
    definitions_[index]->extensions.Add(extension);
    extensionMap_.emplace(key, definitions_[index]);
    return true;
}

bool FileTypeManager::RemoveExtension(const char16_t* extension) {
    const auto found = extensionMap_.find(Folded(extension));
    if (found == extensionMap_.end()) {
        return false;
    }
    // The owner is taken from the entry before the erase, which makes `found` invalid.
    FileTypeDefinition& owner = *found->second;
    extensionMap_.erase(found);
    for (int i = 0; i < owner.extensions.GetSize(); ++i) {
        if (owner.extensions[i].CompareNoCase(extension) == 0) {
            owner.extensions.RemoveAt(i);
            return true;
        }
    }
    return false;
}

// Changes that have not been stored are lost, as are all pointers handed out earlier.
void FileTypeManager::ReloadDefinitions() {
    Clear();
    LoadStoredDefinitions();
}

// Replaces the types in memory only; the stored ones stay until StoreDefinitions runs.
bool FileTypeManager::ResetToWindowsDefaults() {
    Clear();
    return LoadWindowsDefaults();
}

// Both loading paths call this. Each read resets `scratch`, so nothing of the exe type carries
// over into the ico type.
void FileTypeManager::AddShellExecutableAndIconTypes() {
    FileTypeDefinition scratch;
    if (ReadExtensionAssociation(u"exe", &scratch)) {
        // The shell's own command is replaced by the file itself, so an executable is run rather
        // than handed to a program.
        scratch.program = u"%1";
        scratch.transferType = kTransferBinary;
        scratch.remoteFileOpenAction = kRemoteOpenPrompt;
        // When a type of that name is already loaded, AddType returns its index, so the executable
        // type is found again after loading from the store.
        exeIndex_ = AddType(&scratch);
    }
    if (ReadExtensionAssociation(u"ico", &scratch)) {
        scratch.transferType = kTransferBinary;
        scratch.remoteFileOpenAction = kRemoteOpenOpen;
        AddType(&scratch);
    }
}

// Exe, ico and txt go in first, so they claim their extensions and the first places. The walk over
// the classes hive meets them again, but then only merges.
bool FileTypeManager::LoadWindowsDefaults() {
    AddShellExecutableAndIconTypes();
    FileTypeDefinition scratch;
    if (ReadExtensionAssociation(u"txt", &scratch)) {
        AddType(&scratch);
    }
    platform::HKEY root = nullptr;
    if (platform::RegOpenKeyExW(platform::HKEY_CLASSES_ROOT, nullptr, 0, platform::KEY_READ,
                                &root) != 0) {
        // The types added above stay in place even when the hive cannot be listed.
        return false;
    }
    char16_t name[kClassNameUnits];
    for (platform::DWORD index = 0;; ++index) {
        // The call overwrites the length with that of the name it returns, so the full buffer size
        // has to be set again in each round.
        platform::DWORD length = kClassNameUnits;
        const platform::LONG result =
            platform::RegEnumKeyExW(root, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // A name too long for the buffer is skipped, and the loop goes on with the next index.
        if (result == platform::ERROR_MORE_DATA) {
            continue;
        }
        // Reaching the end of the sub-keys and a real error both end the walk, and the types found
        // so far are kept.
        if (result != 0) {
            break;
        }
        // Takes only names that start with a dot and have something after it; the other sub-keys
        // are class names and the like.
        if (length > 1 && name[0] == u'.' && ReadExtensionAssociation(name, &scratch)) {
            AddType(&scratch);
        }
    }
    platform::RegCloseKey(root);
    return true;
}

// The stored types are added before the shell's, so they win any extension that both claim.
void FileTypeManager::LoadStoredDefinitions() {
    {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), kFileTypesKey);
        YProfileKeyIterator values(key, true);
        YUnicodeString name;
        YProfileValueKind kind = YProfileValueOther;
        FileTypeDefinition scratch;
        while (values.Next(name, kind)) {
            YStringArray strings;
            key.GetMultiString(name, strings);
            // A value with fewer than six strings still gives a type with its name and the reset
            // settings.
            scratch.Parse(name, strings);
            AddType(&scratch);
        }
    }
    // A stored type of the same name keeps its program, icon and open action, but the merge sets
    // its transfer type to binary.
    AddShellExecutableAndIconTypes();
    FileTypeDefinition scratch;
    if (ReadExtensionAssociation(u"dll", &scratch)) {
        AddType(&scratch);
    }
}

bool FileTypeManager::StoreDefinitions() {
    return StoreDefinitions(nullptr);
}

// Brings the stored values in line with the types in memory. With A and B stored and B and C in
// memory, B is rewritten only if it differs, C is written and A is deleted. A failed step does not
// stop the rest; it only turns the result false.
bool FileTypeManager::StoreDefinitions(YReportMessageParams* refusal) {
    YProfileStore store;
    bool stored = true;
    // The stored value names by their folded form: value names ignore case in the store.
    std::map<std::u16string, YUnicodeString> stale;
    {
        YProfileKey key(store.GetRootKey(), kFileTypesKey);
        YProfileKeyIterator values(key, true);
        YUnicodeString name;
        YProfileValueKind kind = YProfileValueOther;
        while (values.Next(name, kind)) {
            stale.emplace(Folded(name), name);
        }
        // A type renamed only in case loses its old value first, and on its own: a store
        // keeps the spelling a name has until its value is gone. It is then written again
        // under the new spelling below, and nothing deletes it as stale.
        bool renamedInCase = false;
        for (int i = firstIndex_; i < definitions_.GetSize(); ++i) {
            const YUnicodeString& typeName = definitions_[i]->typeName;
            const auto previous = stale.find(Folded(typeName));
            if (previous != stale.end() && !(previous->second == typeName)) {
                if (!key.DeleteValue(previous->second)) {
                    KeepRefusal(key, refusal);
                    stored = false;
                }
                stale.erase(previous);
                renamedInCase = true;
            }
        }
        if (renamedInCase) {
            // Flush stands on the left of && so that it runs even after a failed delete.
            stored = key.Flush() && stored;
        }
    }
    YProfileKey key(store.GetRootKey(), kFileTypesKey);
    for (int i = firstIndex_; i < definitions_.GetSize(); ++i) {
        const FileTypeDefinition& definition = *definitions_[i];
        YStringArray strings;
        definition.Serialize(strings);
        // Taken off the stale names before the write, so a refused write does not get the type's
        // old value deleted below.
        stale.erase(Folded(definition.typeName));
        YStringArray current;
        // A value that already holds the same strings is left alone; a missing or different one is
        // written.
        if ((!key.GetMultiString(definition.typeName, current) || !SameStrings(current, strings)) &&
            !key.SetMultiString(definition.typeName, strings)) {
            KeepRefusal(key, refusal);
            stored = false;
        }
    }
    // What is left belongs to types that have been removed or renamed since the last store.
    for (const auto& [folded, name] : stale) {
        if (!key.DeleteValue(name)) {
            KeepRefusal(key, refusal);
            stored = false;
        }
    }
    // The flush comes first in the expression, so the values that were accepted are still written
    // out when another was refused.
    return key.Flush() && stored;
}
