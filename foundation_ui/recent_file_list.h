// A most-recently-used list of paths, kept in the configuration store and shown as
// numbered entries of a menu (or drop-down) of the frame's command bars.
//
// The list's controls follow one another in one bar: the first has the first command id
// and always exists (it shows the empty caption while the list is empty); entry n uses the
// first id + n - 1. Captions are "&1 path", "2 path" ... "9 path", "1&0 path", "11 path"
// ...; an '&' in a path is doubled so that it shows as itself. A path longer than 64
// characters is shortened (CompactPath) to its control's width once the control has been
// laid out.
//
// The store: the section key under the root of the application's current store, one
// string value per entry named by the entry format ("File%d": File1, File2...). Loading
// stops at the first missing or empty value. Saving writes entries 1..count and blanks the
// values after them that exist, up to the maximum; an empty list writes entry 1 empty.
#pragma once

#include "foundation/array.h"
#include "foundation/strings.h"
#include "platform/commandbars/command_bars.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

class YXTToolkitRecentFileList {
public:
    // Finds the control with the first command id in the popup bar (when given) or in the
    // owner's bars; when it exists, loads the list and makes its controls.
    YXTToolkitRecentFileList(platform::HWND measuringWindow, platform::CommandBars* owner,
                             platform::CommandBar* popupBar, platform::UINT firstCommandId,
                             const YUnicodeString& emptyCaption, const YUnicodeString& section,
                             const YUnicodeString& entryFormat, const YUnicodeString& description,
                             int maxFiles, int maxControls);
    virtual ~YXTToolkitRecentFileList();
    YXTToolkitRecentFileList(const YXTToolkitRecentFileList&) = delete;
    YXTToolkitRecentFileList& operator=(const YXTToolkitRecentFileList&) = delete;

    // False when the store could not be read (the list is then empty).
    virtual bool Load();
    // False when a value could not be written.
    virtual bool Save();

    // Puts the path first (moving it, or dropping the oldest entry of a full list), saves
    // and updates the menu.
    void Add(const YUnicodeString& path);
    // Removes the path (exact match; nothing when absent), saves and updates the menu.
    void Remove(const YUnicodeString& path);
    // A smaller maximum removes the entries beyond it.
    void SetMaxCount(int maxFiles);
    int GetCount() const { return paths_.GetSize(); }
    // A copy of entry `index` (from 0); empty out of range.
    YUnicodeString GetItem(int index) const;

    void SetOwner(platform::CommandBars* owner) { owner_ = owner; }
    void SetCommandBars(platform::CommandBars* owner) { SetOwner(owner); }
    void SetPopupBar(platform::CommandBar* popupBar) { popupBar_ = popupBar; }

    // Makes the list's controls afresh (after the bars were rebuilt) and captions them.
    void ResetMenu();
    // Captions the controls from the list, adding those that are missing.
    void UpdateMenu();

private:
    platform::CommandBar* FindBar() const;
    YUnicodeString EntryName(int number) const;

    int firstControlIndex_ = -1;
    int controlsPresent_ = 0;
    int maxFiles_;
    int maxControls_;
    platform::UINT firstCommandId_;
    YUnicodeString emptyCaption_;
    YUnicodeString section_;
    YUnicodeString entryFormat_;
    YUnicodeString description_;
    platform::CommandBars* owner_;
    platform::CommandBar* popupBar_;
    platform::HWND measuringWindow_;
    YArray<YUnicodeString> paths_;
};
