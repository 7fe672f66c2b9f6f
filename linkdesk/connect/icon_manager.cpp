// The image lists of fixed images and file-type icons (see icon_manager.h).
#include "linkdesk/connect/icon_manager.h"

#include <vector>

#include "linkdesk/connect/file_type_associations.h"
#include "linkdesk/connect/icon_loading.h"
#include "platform/drawing/display_colors.h"
#include "platform/drawing/icon_handles.h"
#include "platform/framework/resource_images.h"
#include "platform/registry/registry.h"

namespace {

// Fills a large and a small image list side by side, so that one position names the same picture
// in both. The list handles live with the caller and are reached through pointers.
// PrepareImageLists creates the lists and adds the fixed images, whose resource numbers have to be
// set before. The icons of file types follow, either one by one when TypeImageIndex is first asked
// or all together in RebuildImageLists, and each type remembers its position as item data in the
// FileTypeManager.
constexpr int kFixedSlots = 15;
// The order of loading decides the positions: if every image loads, slot 4 gets position 3 and
// slot 3 gets position 4. Slot 10 is not loaded, so slot 11 gets position 10. Callers therefore
// have to translate slots with ImageIndex.
constexpr int kFixedImageOrder[] = {0, 1, 2, 4, 3, 5, 6, 8, 7, 9, 11, 12, 13, 14};
// The shell's icon library: not on this platform, so its icons are never found and the
// fixed images fall back to the program's resources.
constexpr const char16_t* kShellIconLibrary = u"";
constexpr int kShellClosedFolder = 3;
constexpr int kShellOpenFolder = 4;

// "Shell Icon BPP": a number below 16 asks for 4-bit icons.
bool UserAsksForFewColours() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExW(platform::HKEY_CURRENT_USER,
                                u"Control Panel\\Desktop\\WindowMetrics", 0,
                                platform::KEY_QUERY_VALUE, &key) != 0) {
        return false;
    }
    std::vector<platform::BYTE> data(256);
    platform::DWORD size = static_cast<platform::DWORD>(data.size());
    platform::DWORD type = 0;
    // A value longer than the 256 byte buffer makes the query fail and counts as not set, as does
    // a value of another type.
    const bool read = platform::RegQueryValueExW(key, u"Shell Icon BPP", nullptr, &type,
                                                 data.data(), &size) == 0 &&
                      type == platform::REG_SZ && size >= 3;
    platform::RegCloseKey(key);
    if (!read) {
        return false;
    }
    long value = 0;
    int digits = 0;
    // The text is read as little-endian UTF-16 units; the bound i + 1 < size keeps an odd last
    // byte from being read as half a unit.
    for (platform::DWORD i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        // Testing the value before it is multiplied keeps it at 1000009 at most, so a long row of
        // digits cannot overflow.
        if (unit < u'0' || unit > u'9' || value > 100000) {
            return false;
        }
        value = value * 10 + (unit - u'0');
        ++digits;
    }
    // "8" gives true, "16" gives false, and a text without digits counts as no wish at all.
    return digits > 0 && value < 16;
}

}  // namespace

IconManager::IconManager(FileTypeManager* fileTypes, platform::HIMAGELIST* smallImages,
                         platform::HIMAGELIST* largeImages)
    : fileTypes_(fileTypes),
      smallImages_(smallImages),
      largeImages_(largeImages),
      fixedImages_(25),
      resourceNumbers_(kFixedSlots, 2, 0) {
    // The slots have to exist before SetResourceNumber can index them; 0 marks a slot without a
    // resource.
    for (int i = 0; i < kFixedSlots; ++i) {
        resourceNumbers_.Add(0);
    }
    iconDepth_ = GetIconColourDepth(nullptr);
}

// The image lists are not destroyed here; they stay with the owner of the handles.
IconManager::~IconManager() = default;

// `slot` has to be from 0 to 14. A fixed image already in the lists does not change until they are
// prepared again.
void IconManager::SetResourceNumber(int slot, unsigned id) {
    resourceNumbers_[slot] = id;
}

// Returns the depth for picking icons and, if asked, the matching image list flag. A 32-bit
// display gives 16 and ILC_COLOR16, an 8-bit one 4 and ILC_COLOR4; below 4 bits the depth stays 4
// but the flag becomes ILC_COLOR. The user's wish for few colours wins over the display.
int IconManager::GetIconColourDepth(platform::UINT* colourFlag) {
    platform::UINT flag = platform::ILC_COLOR4;
    int depth = 4;
    if (!UserAsksForFewColours()) {
        const int bits = platform::GetDisplayColorDepth();
        if (bits >= 16) {
            depth = 16;
            flag = platform::ILC_COLOR16;
        } else if (bits < 4) {
            flag = platform::ILC_COLOR;
        }
    }
    if (colourFlag != nullptr) {
        *colourFlag = flag;
    }
    return depth;
}

// Takes over both icons: the image lists keep copies, so the handles are destroyed here and must
// not be used afterwards. The large icon's position stands for both lists, which is why every icon
// has to be added to both.
int IconManager::AppendIcons(platform::HICON large, platform::HICON small) {
    const int position = platform::ImageList_AddIcon(*largeImages_, large);
    platform::ImageList_AddIcon(*smallImages_, small);
    platform::DestroyIcon(large);
    platform::DestroyIcon(small);
    return position;
}

// Overwrites the two handles without destroying earlier lists, so a caller with existing lists has
// to destroy them first, as RebuildImageLists does.
bool IconManager::PrepareImageLists() {
    platform::UINT flag = 0;
    iconDepth_ = GetIconColourDepth(&flag);
    // Room for one image per type and the 14 fixed ones; the lists grow by one image at a time
    // beyond that.
    const int initial = (fileTypes_ != nullptr ? fileTypes_->GetDefinitionCount() : 0) + 14;
    *largeImages_ = platform::ImageList_Create(kLargeIconSide, kLargeIconSide,
                                               flag | platform::ILC_MASK, initial, 1);
    *smallImages_ = platform::ImageList_Create(kSmallIconSide, kSmallIconSide,
                                               flag | platform::ILC_MASK, initial, 1);
    if (*largeImages_ == nullptr || *smallImages_ == nullptr) {
        return false;
    }
    // Positions from earlier lists mean nothing in the new ones.
    fixedImages_.RemoveAll();
    for (const int slot : kFixedImageOrder) {
        platform::HICON large = nullptr;
        platform::HICON small = nullptr;
        // A slot that cannot be loaded takes no position: the later images move up by one, and
        // ImageIndex answers -1 for it.
        if (LoadFixedIcons(slot, &large, &small, iconDepth_)) {
            fixedImages_.SetAt(slot, AppendIcons(large, small));
        }
    }
    return true;
}

bool IconManager::LoadFixedIcons(int slot, platform::HICON* large, platform::HICON* small,
                                 int depth) {
    *large = nullptr;
    *small = nullptr;
    if (slot < 0 || slot >= kFixedSlots) {
        return false;
    }
    if (slot == IMGINDX_FOLDER_CLOSED || slot == IMGINDX_FOLDER_OPEN) {
        FileTypeDefinition directory;
        YUnicodeString file = kShellIconLibrary;
        int index = slot == IMGINDX_FOLDER_CLOSED ? kShellClosedFolder : kShellOpenFolder;
        // The user's registered folder icon comes first. The open folder is taken from the icon
        // after the closed one: with a registered index of 3, closed uses 3 and open uses 4.
        if (ReadProgIdAssociation(u"Directory", &directory)) {
            file = directory.iconFile;
            index = directory.iconIndex + (slot == IMGINDX_FOLDER_OPEN ? 1 : 0);
        }
        if (!file.IsEmpty() && GetIconsFromFile(file, index, large, small, depth)) {
            return true;
        }
    }
    const unsigned id = resourceNumbers_[slot];
    if (id == 0) {
        return false;
    }
    const char16_t* name = platform::MAKEINTRESOURCEW(static_cast<platform::WORD>(id));
    *small = LoadIconResource(nullptr, name, kSmallIconSide, kSmallIconSide);
    *large = LoadIconResource(nullptr, name, kLargeIconSide, kLargeIconSide);
    if (*small == nullptr || *large == nullptr) {
        platform::DestroyIcon(*small);
        platform::DestroyIcon(*large);
        *small = nullptr;
        *large = nullptr;
        return false;
    }
    return true;
}

int IconManager::ImageIndex(int slot) {
    int position = -1;
    return fixedImages_.Lookup(slot, position) ? position : -1;
}

// An unknown extension, and a type whose icon cannot be loaded, both end at the image for unknown
// extensions.
int IconManager::ImageIndex(const char16_t* extension) {
    const FileTypeDefinition* definition =
        fileTypes_ != nullptr ? fileTypes_->FindExtension(extension) : nullptr;
    if (definition != nullptr) {
        const int type = fileTypes_->FindIndex(definition);
        const int position = TypeImageIndex(type);
        if (position >= 0) {
            return position;
        }
    }
    return ImageIndex(IMGINDX_UNKNOWN_EXTENSION);
}

int IconManager::TypeImageIndex(int type) {
    const FileTypeDefinition* definition =
        fileTypes_ != nullptr ? fileTypes_->Definition(type) : nullptr;
    if (definition == nullptr) {
        return -1;
    }
    // A position of 0 or more means the icon is already in the lists; adding it again would only
    // make them grow.
    if (definition->itemData >= 0) {
        return definition->itemData;
    }
    platform::HICON large = nullptr;
    platform::HICON small = nullptr;
    // The failure is not recorded, so the next request tries to load the icon again.
    if (!GetIcons(type, &large, &small, iconDepth_)) {
        return -1;
    }
    const int position = AppendIcons(large, small);
    fileTypes_->SetItemData(type, position);
    return position;
}

// For a type whose icon may have changed: unlike TypeImageIndex it loads the icon even when a
// position is known, and reuses that position so that items already showing it stay valid.
int IconManager::RefreshTypeImage(int type) {
    const FileTypeDefinition* definition =
        fileTypes_ != nullptr ? fileTypes_->Definition(type) : nullptr;
    if (definition == nullptr) {
        return -1;
    }
    platform::HICON large = nullptr;
    platform::HICON small = nullptr;
    if (!GetIcons(type, &large, &small, iconDepth_)) {
        // The type forgets its position, so a later success appends a new image instead of
        // replacing the old one.
        fileTypes_->SetItemData(type, -1);
        return -1;
    }
    int position = definition->itemData;
    if (position < 0) {
        position = AppendIcons(large, small);
    } else {
        // Replacing copies the icons into the lists just as adding does, so the handles still have
        // to be destroyed here.
        platform::ImageList_ReplaceIcon(*largeImages_, position, large);
        platform::ImageList_ReplaceIcon(*smallImages_, position, small);
        platform::DestroyIcon(large);
        platform::DestroyIcon(small);
    }
    fileTypes_->SetItemData(type, position);
    return position;
}

// Gives the lists new handles and may change every position, so controls that use the lists need
// the new handles and fresh image indexes afterwards.
bool IconManager::RebuildImageLists() {
    platform::ImageList_Destroy(*largeImages_);
    platform::ImageList_Destroy(*smallImages_);
    *largeImages_ = nullptr;
    *smallImages_ = nullptr;
    if (!PrepareImageLists()) {
        return false;
    }
    for (int type = 0; fileTypes_ != nullptr && type < fileTypes_->GetDefinitionCount(); ++type) {
        platform::HICON large = nullptr;
        platform::HICON small = nullptr;
        // The item data is set even when no icon is found, because a position left from the old
        // lists would name some other picture.
        fileTypes_->SetItemData(
            type, GetIcons(type, &large, &small, iconDepth_) ? AppendIcons(large, small) : -1);
    }
    return true;
}

bool IconManager::GetIcons(int type, platform::HICON* large, platform::HICON* small, int depth) {
    const FileTypeDefinition* definition =
        fileTypes_ != nullptr ? fileTypes_->Definition(type) : nullptr;
    if (definition == nullptr || large == nullptr || small == nullptr) {
        return false;
    }
    // The icon of this type comes from the program's resources; its definition's icon file and the
    // depth are not looked at.
    if (fileTypes_->IsExeIndex(type)) {
        // Two icons, one for each output: the caller destroys both.
        const unsigned id = resourceNumbers_[IMGINDX_EXECUTABLE];
        *large = id != 0 ? LoadIconResource(
                               nullptr, platform::MAKEINTRESOURCEW(static_cast<platform::WORD>(id)),
                               kLargeIconSide, kLargeIconSide)
                         : nullptr;
        *small = *large != nullptr ? platform::CopyIcon(*large) : nullptr;
        return *large != nullptr && *small != nullptr;
    }
    return GetIconsFromFile(definition->iconFile, definition->iconIndex, large, small, depth);
}

bool IconManager::GetIconsFromFile(const char16_t* file, int index, platform::HICON* large,
                                   platform::HICON* small, int depth) {
    if (file == nullptr || large == nullptr || small == nullptr) {
        return false;
    }
    *large = nullptr;
    *small = nullptr;
    YUnicodeString location(file);
    // Neither an empty location nor "%1" names a file to read, so the index that came with it is
    // dropped too.
    if (location.IsEmpty() || location == u"%1") {
        location = kShellIconLibrary;
        index = 0;
    }
    // A depth of 0 or less skips the choice by colour depth and goes straight to ExtractIconExW,
    // which also serves when no entry of the group fits.
    if (depth > 0 && LoadIconsByColourDepth(location, index, large, small, depth)) {
        return true;
    }
    platform::ExtractIconExW(location, index, large, small, 1);
    if (*large == nullptr && *small == nullptr) {
        return false;
    }
    // One found, the other made from it: the lists are always filled in step.
    if (*large == nullptr) {
        *large = platform::CopyIcon(*small);
    } else if (*small == nullptr) {
        *small = platform::CopyIcon(*large);
    }
    return *large != nullptr && *small != nullptr;
}
