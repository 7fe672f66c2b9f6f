// The user-interface resources of a module: dialog templates, string tables, menus,
// accelerator tables, and icons, cursors and bitmaps (PNG files kept as they are), compiled
// at build time from resource scripts in resources/ (the rescomp tool) into the records
// below, and registered with the module they belong to. The images are loaded as handles
// by resource_images.h.
//
// Lookups take a module; a null module means the current resource module
// (AfxGetResourceHandle), then every registered module in the order they registered, and
// last the framework's own resources (resources/framework: AFX_IDP_... strings).
// Dialog coordinates are dialog units (see dialog_units.h).
#pragma once

#include <cstddef>
#include <string>

#include "platform/module.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

struct DialogItemTemplate {
    const char16_t* className;  // "Button", "Edit", "Static"... or a registered class
    const char16_t* text;
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
};

struct DialogTemplate {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    const char16_t* caption;
    const char16_t* fontFace;
    WORD pointSize;
    const DialogItemTemplate* items;
    std::size_t itemCount;
};

struct StringTableEntry {
    UINT id;
    const char16_t* text;
};

// Menu item flags.
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_HELP = 0x00004000;

// A menu as its items in order; a pop-up (MF_POPUP) holds the items after it that are one
// level deeper.
struct MenuItemTemplate {
    const char16_t* text;
    UINT id;
    UINT flags;
    UINT depth;
};

struct MenuTemplate {
    UINT id;
    const MenuItemTemplate* items;
    std::size_t itemCount;
};

// Accelerator flags and entries, in the platform's record layout.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
static_assert(sizeof(ACCEL) == 6);

struct AcceleratorTable {
    UINT id;
    const ACCEL* entries;
    std::size_t count;
};

// An icon, cursor or bitmap: the bytes of its PNG file, decoded by the drawing back end,
// and the size in pixels that the file's header gives.
struct ImageTemplate {
    UINT id;
    const unsigned char* png;
    std::size_t size;
    LONG width;
    LONG height;
};

enum class ImageKind { Icon, Cursor, Bitmap };

// A module's compiled resources; each table sorted by id.
struct ResourceTables {
    const DialogTemplate* dialogs;
    std::size_t dialogCount;
    const StringTableEntry* strings;
    std::size_t stringCount;
    const MenuTemplate* menus;
    std::size_t menuCount;
    const AcceleratorTable* accelerators;
    std::size_t acceleratorCount;
    const ImageTemplate* icons;
    std::size_t iconCount;
    const ImageTemplate* cursors;
    std::size_t cursorCount;
    const ImageTemplate* bitmaps;
    std::size_t bitmapCount;
};

// Adds a module's resources (the tables live as long as the process). Any thread.
void RegisterResources(HMODULE module, const ResourceTables* tables);

const DialogTemplate* FindDialogTemplate(HMODULE module, UINT id);
const MenuTemplate* FindMenuTemplate(HMODULE module, UINT id);
const AcceleratorTable* FindAcceleratorTable(HMODULE module, UINT id);
const ImageTemplate* FindImageTemplate(HMODULE module, ImageKind kind, UINT id);
// The string, or null.
const char16_t* FindResourceString(HMODULE module, UINT id);
// The string of the current resource module (or of any module), empty when missing.
std::u16string LoadResourceString(UINT id);

// Copies at most count - 1 units and a terminating 0; returns the units copied, 0 when
// the string is missing (ERROR_RESOURCE_NAME_NOT_FOUND).
int LoadStringW(HMODULE module, UINT id, char16_t* buffer, int count);

}  // namespace platform
