// The pictures of a frame's commands, which its toolbar buttons show (a button's `iconId`
// names the command whose picture it shows).
//
// A picture is made from a bitmap (an image file a user gave, say) under a command id,
// replacing the one the id had; the pixels of the mask colour become transparent, as
// toolbar bitmaps paint their background in it (magenta, 0xFF00FF, unless set otherwise;
// CLR_NONE keeps every pixel). A picture larger than kMaxPictureSide either way is kept
// scaled down to that, keeping its proportions. GetIcon gives the picture of an id, else
// the program's icon resource of that id, else nothing: a button whose id has neither shows
// its caption.
//
// A button draws its picture in the picture area of its bar (the button size less 7 by 6
// pixels: 17 by 16 for 24 by 22 buttons) at the size FitPicture gives: its own size when it
// fits, else scaled down to fit, keeping its proportions.
#pragma once

#include <map>

#include "platform/framework/resource_images.h"
#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

namespace platform {

// The largest picture side kept; larger bitmaps are scaled down to it.
constexpr int kMaxPictureSide = 256;
constexpr COLORREF kDefaultPictureMask = 0x00FF00FF;

class ImageManager {
public:
    ImageManager() = default;
    ~ImageManager();
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    // The colour made transparent in the bitmaps added from now on (CLR_NONE: none).
    void SetMaskColor(COLORREF color) { maskColor_ = color; }
    COLORREF GetMaskColor() const { return maskColor_; }

    // Makes a picture of the bitmap (the caller keeps the bitmap) the one of the command;
    // false, leaving the command's picture as it was, for a handle that is no bitmap.
    bool SetIcon(HBITMAP bitmap, UINT id);
    // Forgets the picture of a command, or of all.
    void RemoveIcon(UINT id);
    void RemoveAll();
    // The picture added for the command, else its icon resource, else null. The handle
    // stays the manager's (or the program's).
    HICON GetIcon(UINT id) const;
    // Whether a picture was added for the command.
    bool HasOwnIcon(UINT id) const { return pictures_.contains(id); }

private:
    COLORREF maskColor_ = kDefaultPictureMask;
    std::map<UINT, HICON> pictures_;
};

// The size a picture of `picture` is drawn at in `area`: its own when it fits, else scaled
// down to fit, keeping its proportions (at least one pixel either way).
SIZE FitPicture(SIZE picture, SIZE area);

}  // namespace platform
