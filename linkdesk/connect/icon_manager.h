// IconManager: the two image lists (32 x 32 and 16 x 16, filled in step so that one
// position names the same image in both) of the fixed images the program names by resource
// number and of the file types' icons, and the lookups of fixed slots, file types and
// extensions in them.
//
// The image lists are the caller's: the manager creates them into the caller's handles
// (PrepareImageLists) and replaces them on a rebuild; the caller destroys the last ones.
// Every icon loaded for a list is destroyed once it has been added (a list keeps copies).
//
// Slots 0-14 name fixed images; 7 and 8 are the closed and open folder (the icon of the
// class "Directory" first), 9 the image of an extension no type holds, 10 the executable
// type's icon (never in the lists), 15 no image. The colour depth picked from icon groups
// is 4 bits when the user's "Shell Icon BPP" says below 16, else follows the display.
#pragma once

#include "foundation/array.h"
#include "foundation/map.h"
#include "linkdesk/connect/file_type_manager.h"
#include "platform/drawing/image_lists.h"

class IconManager {
public:
    enum IMGINDX : int {
        IMGINDX_0 = 0,
        IMGINDX_FOLDER_CLOSED = 7,
        IMGINDX_FOLDER_OPEN = 8,
        IMGINDX_UNKNOWN_EXTENSION = 9,
        IMGINDX_EXECUTABLE = 10,
        IMGINDX_14 = 14,
        IMGINDX_NONE = 15,
    };

    IconManager(FileTypeManager* fileTypes, platform::HIMAGELIST* smallImages,
                platform::HIMAGELIST* largeImages);
    virtual ~IconManager();
    IconManager(const IconManager&) = delete;
    IconManager& operator=(const IconManager&) = delete;

    // Slots outside 0-14 throw the array's OutOfRange.
    void SetResourceNumber(int slot, unsigned id);
    // Creates both lists and adds the fixed images in the order 0, 1, 2, 4, 3, 5, 6, 8, 7, 9,
    // 11, 12, 13, 14 (a slot whose icons fail to load gets no position). False when a list
    // cannot be created.
    bool PrepareImageLists();
    // The position of a fixed image; -1 when the slot has none.
    int ImageIndex(int slot);
    // The position of the image of the type holding the extension, loaded on first use;
    // the slot 9 image otherwise.
    int ImageIndex(const char16_t* extension);
    // The position of a type's image, loaded on first use; -1 when it cannot be loaded.
    int TypeImageIndex(int type);
    // Loads a type's icons again after an edit, replacing its images in place.
    int RefreshTypeImage(int type);
    // New lists with the fixed images and every type's image.
    bool RebuildImageLists();
    // A type's large and small icons (the executable type's from slot 10's resource), as
    // two icons of the caller's.
    bool GetIcons(int type, platform::HICON* large, platform::HICON* small, int depth);
    // The icons of an icon location ("%1" or empty: the shell's first icon): by colour depth
    // when `depth` is above 0, else as the shell extracts them.
    bool GetIconsFromFile(const char16_t* file, int index, platform::HICON* large,
                          platform::HICON* small, int depth);
    // The lists as they are now (a rebuild replaces them).
    platform::HIMAGELIST GetSmallImageList() const { return *smallImages_; }
    platform::HIMAGELIST GetLargeImageList() const { return *largeImages_; }
    // 4 or 16, with the image lists' colour flag for it.
    int GetIconColourDepth(platform::UINT* colourFlag);

private:
    bool LoadFixedIcons(int slot, platform::HICON* large, platform::HICON* small, int depth);
    // Appends the pair to both lists, destroys the icons, and returns the position.
    int AppendIcons(platform::HICON large, platform::HICON small);

    FileTypeManager* fileTypes_;
    platform::HIMAGELIST* smallImages_;
    platform::HIMAGELIST* largeImages_;
    int iconDepth_ = -1;
    YMap<int, int> fixedImages_;
    YArray<unsigned> resourceNumbers_;
};
