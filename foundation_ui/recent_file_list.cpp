// The most-recently-used list of paths (see recent_file_list.h).
#include "foundation_ui/recent_file_list.h"

#include <string>

#include "foundation_ui/compact_path.h"
#include "profile/profile_store.h"

using platform::BarButtonStyle;
using platform::BarControlType;
using platform::CommandBar;
using platform::CommandBarControl;

namespace {

// Paths up to this many characters are shown whole.
constexpr int kLongestUncompactedPath = 64;

// Keeps the paths in order, newest first, and mirrors them to the store and to a run of menu
// controls. The constructor loads and builds the menu only when the control with the first command
// id exists. Changes then go to the array first, next to the store and last to the menu, whose
// captions are rewritten from the array. An entry's position alone decides its value name, command
// id and number, so moving one entry renumbers others.
std::u16string Number(int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// The caption of entry `index` (from 0): the number with its mnemonic mark, a blank and
// the path with its '&' doubled.
std::u16string EntryCaption(int index, const std::u16string& path) {
    // Index 0 gives "&1" and index 9 gives "1&0", so the keys 1 and 0 pick the first and tenth
    // entries. A path "R&D" at index 1 becomes "2 R&&D".
    std::u16string number = Number(index + 1);
    if (index == 0) {
        number = u"&" + number;
    } else if (index == 9) {
        number.insert(1, u"&");
    }
    std::u16string escaped;
    for (char16_t unit : path) {
        escaped += unit == u'&' ? u"&&" : std::u16string(1, unit);
    }
    return number + u" " + escaped;
}

}  // namespace

// A negative maximum becomes 0. When no control is found, the list stays empty and the store is
// not read. Load is virtual, but during construction this class's own version runs, not an
// override in a derived class.
YXTToolkitRecentFileList::YXTToolkitRecentFileList(
    platform::HWND measuringWindow, platform::CommandBars* owner, CommandBar* popupBar,
    platform::UINT firstCommandId, const YUnicodeString& emptyCaption,
    const YUnicodeString& section, const YUnicodeString& entryFormat,
    const YUnicodeString& description, int maxFiles, int maxControls)
    : maxFiles_(maxFiles < 0 ? 0 : maxFiles),
      maxControls_(maxControls),
      firstCommandId_(firstCommandId),
      emptyCaption_(emptyCaption),
      section_(section),
      entryFormat_(entryFormat),
      description_(description),
      owner_(owner),
      popupBar_(popupBar),
      measuringWindow_(measuringWindow) {
    CommandBar* bar = FindBar();
    const CommandBarControl* first =
        bar == nullptr ? nullptr : bar->FindControl(firstCommandId_, false);
    if (first != nullptr) {
        firstControlIndex_ = first->GetIndex();
        Load();
        ResetMenu();
    }
}

YXTToolkitRecentFileList::~YXTToolkitRecentFileList() = default;

// Only the first "%d" is replaced and nothing else in the format is interpreted: "File%d" with 3
// gives "File3". A format without "%d" would give one name to every entry.
YUnicodeString YXTToolkitRecentFileList::EntryName(int number) const {
    std::u16string name = ToU16String(entryFormat_);
    const std::size_t placeholder = name.find(u"%d");
    if (placeholder != std::u16string::npos) {
        name.replace(placeholder, 2, Number(number));
    }
    return ToYUnicodeString(name);
}

// Replaces the list but leaves the menu alone, so the caller has to refresh it. With File1, File2
// and File4 stored, only two paths are loaded, because the missing File3 ends the loop.
bool YXTToolkitRecentFileList::Load() {
    paths_.RemoveAll();
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), section_);
    for (int number = 1; number <= maxFiles_; ++number) {
        YUnicodeString path;
        if (!key.GetString(EntryName(number), path) || path.IsEmpty()) {
            break;
        }
        paths_.Add(path);
    }
    // The result tells whether there was a store, not whether it held any paths.
    return store.GetPrivateStore() != nullptr;
}

bool YXTToolkitRecentFileList::Save() {
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), section_);
    if (paths_.IsEmpty()) {
        // Blanking entry 1 is enough to empty the stored list, since Load stops there whatever
        // later values hold.
        return key.SetString(EntryName(1), YUnicodeString());
    }
    bool saved = true;
    for (int index = 0; index < paths_.GetSize(); ++index) {
        // The write stands before "&& saved" so that the remaining entries are still written after
        // one has failed.
        saved = key.SetString(EntryName(index + 1), paths_[index]) && saved;
    }
    // With 2 paths and a maximum of 4 this visits entries 3 and 4. Reading first avoids creating
    // empty values that never existed.
    for (int number = paths_.GetSize() + 1; number <= maxFiles_; ++number) {
        YUnicodeString stale;
        if (key.GetString(EntryName(number), stale)) {
            saved = key.SetString(EntryName(number), YUnicodeString()) && saved;
        }
    }
    return saved;
}

// With a maximum of 0 nothing is stored and only the menu is refreshed. Otherwise a path already
// listed moves to the front, so adding it again makes no duplicate.
void YXTToolkitRecentFileList::Add(const YUnicodeString& path) {
    if (maxFiles_ > 0) {
        int position = -1;
        for (int index = 0; index < paths_.GetSize() && position < 0; ++index) {
            position = paths_[index] == path ? index : -1;
        }
        // A new path gets an extra slot at the end while there is room. In a full list the last
        // slot is reused, which drops the oldest path.
        if (position < 0 && paths_.GetSize() < maxFiles_) {
            paths_.Add(YUnicodeString());
        }
        if (position < 0) {
            position = paths_.GetSize() - 1;
        }
        // Shifting runs from the back so that each path is copied before its slot is overwritten.
        // With a maximum of 3, adding D to A, B, C gives D, A, B; adding C instead gives C, A, B.
        for (int index = position; index > 0; --index) {
            paths_[index] = paths_[index - 1];
        }
        paths_[0] = path;
        Save();
    }
    UpdateMenu();
}

void YXTToolkitRecentFileList::Remove(const YUnicodeString& path) {
    int position = -1;
    for (int index = 0; index < paths_.GetSize() && position < 0; ++index) {
        position = paths_[index] == path ? index : -1;
    }
    if (position < 0) {
        return;
    }
    const int countBefore = paths_.GetSize();
    paths_.RemoveAt(position);
    Save();
    CommandBar* bar = FindBar();
    // The control taken away is the last one, not that of the removed path, because the later
    // paths move up one position. Removing the second of 5 entries deletes the control with the
    // first id + 4. A single remaining control is kept to show the empty caption.
    if (countBefore > 1 && bar != nullptr) {
        const CommandBarControl* last =
            bar->FindControl(firstCommandId_ + static_cast<platform::UINT>(countBefore - 1), false);
        if (last != nullptr && bar->Remove(last->GetIndex())) {
            --controlsPresent_;
        }
    }
    UpdateMenu();
}

void YXTToolkitRecentFileList::SetMaxCount(int maxFiles) {
    maxFiles = maxFiles < 0 ? 0 : maxFiles;
    // Shrinking happens while maxFiles_ still holds the old maximum, so that Save blanks the
    // values up to it. Going from 10 to 4 with 7 paths removes three from the end, and the limit
    // changes only afterwards.
    if (maxFiles < maxFiles_) {
        while (paths_.GetSize() > maxFiles) {
            // The copy keeps Remove's argument independent of the array element it deletes.
            Remove(YUnicodeString(paths_[paths_.GetSize() - 1]));
        }
        Save();
    }
    maxFiles_ = maxFiles;
    UpdateMenu();
}

YUnicodeString YXTToolkitRecentFileList::GetItem(int index) const {
    if (index < 0 || index >= paths_.GetSize()) {
        return YUnicodeString();
    }
    return paths_[index];
}

// A popup bar, when set, wins over the owner's bars. The lookup is repeated on each use, so no
// pointer to a bar found through the owner is kept across a rebuild. Callers take null as "no
// menu" and skip the controls.
CommandBar* YXTToolkitRecentFileList::FindBar() const {
    if (popupBar_ != nullptr) {
        return popupBar_;
    }
    const CommandBarControl* first =
        owner_ == nullptr ? nullptr : owner_->FindControl(firstCommandId_);
    return first == nullptr ? nullptr : first->GetParent();
}

void YXTToolkitRecentFileList::ResetMenu() {
    CommandBar* bar = FindBar();
    if (bar == nullptr) {
        return;
    }
    // Starts at 1 because the control with the first id is the anchor that FindBar and the
    // insertions below rely on. maxControls_ bounds the ids searched, so with 10 the offsets 1 to
    // 9 are cleared.
    for (int offset = 1; offset < maxControls_; ++offset) {
        const CommandBarControl* stale =
            bar->FindControl(firstCommandId_ + static_cast<platform::UINT>(offset), false);
        if (stale != nullptr) {
            bar->Remove(stale->GetIndex());
        }
    }
    CommandBarControl* first = bar->FindControl(firstCommandId_, false);
    if (first == nullptr) {
        return;
    }
    first->style = BarButtonStyle::Caption;
    // Taken after the removals, as these can shift the position of the first control.
    firstControlIndex_ = first->GetIndex();
    controlsPresent_ = 1;
    if (paths_.IsEmpty()) {
        first->caption = ToU16String(emptyCaption_);
        return;
    }
    for (int index = 1; index < paths_.GetSize(); ++index) {
        const platform::UINT id = firstCommandId_ + static_cast<platform::UINT>(index);
        // Puts the entries directly behind the first control: with that one at index 5, entry
        // index 2 goes to 7. The captions stay blank until UpdateMenu fills them.
        if (bar->Add(BarControlType::Button, id, u"", firstControlIndex_ + index) == nullptr) {
            break;
        }
        ++controlsPresent_;
    }
    UpdateMenu();
}

void YXTToolkitRecentFileList::UpdateMenu() {
    CommandBar* bar = FindBar();
    CommandBarControl* first = bar == nullptr ? nullptr : bar->FindControl(firstCommandId_, false);
    if (first == nullptr) {
        return;
    }
    first->style = BarButtonStyle::Caption;
    if (paths_.IsEmpty()) {
        first->caption = ToU16String(emptyCaption_);
        return;
    }
    CommandBarControl* previous = first;
    for (int index = 0; index < paths_.GetSize(); ++index) {
        const platform::UINT id = firstCommandId_ + static_cast<platform::UINT>(index);
        CommandBarControl* control = bar->FindControl(id, false);
        // Missing controls are created only while fewer than maxFiles_ are counted. Inserting
        // right after the previous entry keeps the run together even when other controls follow
        // it.
        if (control == nullptr && controlsPresent_ < maxFiles_) {
            control = bar->Add(BarControlType::Button, id, u"", previous->GetIndex() + 1);
            controlsPresent_ += control != nullptr ? 1 : 0;
        }
        if (control == nullptr) {
            break;
        }
        YUnicodeString path = paths_[index];
        // A control without height has not been laid out and gives no width to fit, so the full
        // path is shown until a later update. Only this local copy is shortened; paths_ keeps the
        // whole path.
        if (path.GetLength() > kLongestUncompactedPath &&
            control->rect.bottom > control->rect.top) {
            path = CompactPath(measuringWindow_, control->rect, path);
        }
        control->caption = EntryCaption(index, ToU16String(path));
        if (!description_.IsEmpty()) {
            control->description = ToU16String(description_);
        }
        previous = control;
    }
}
