// Image lists: numbered images of one size kept in one bitmap, drawn onto device contexts
// (the tree and list views draw their item images from them).
//
// An image list is made for images of cx by cy pixels. Add takes a bitmap as wide as any
// number of images and adds each cx-wide part; a mask bitmap (optional, and only for a list
// made with ILC_MASK) makes its non-black pixels transparent; AddMasked makes the pixels of
// one colour transparent. Images keep the alpha of their bitmaps (resource bitmaps and
// icons are PNG images). Remove(-1) empties the list; removing shifts later images down.
// Draw with ILD_NORMAL or ILD_TRANSPARENT blends the image over the context;
// ILD_SELECTED (ILD_BLEND50) blends it half with the highlight colour, ILD_FOCUS
// (ILD_BLEND25) a quarter.
#pragma once

#include "platform/framework/device_context.h"
#include "platform/framework/resource_images.h"
#include "platform/types.h"

namespace platform {

struct IMAGELIST__;
using HIMAGELIST = IMAGELIST__*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Null for a size below 1 or above 256.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// The index of the first image added, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
// index -1 adds the icon; otherwise it replaces that image. The index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
BOOL ImageList_Remove(HIMAGELIST list, int index);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

}  // namespace platform
