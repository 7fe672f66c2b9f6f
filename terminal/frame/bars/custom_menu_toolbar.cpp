// A window's custom commands: id allocation, item copies, accelerators and the load of its
// definition file.
#include "terminal/frame/bars/custom_menu_toolbar.h"

#include <algorithm>

// Hands out 10000 first and 11999 last; nextId_ then rests at 12000, so each further call returns
// 0 until Reset. No id is reused before that.
int YCustomMenuToolbar::AllocateCommandId() {
    if (nextId_ > kLastCustomId) {
        return 0;
    }
    return nextId_++;
}

void YCustomMenuToolbar::SetItem(int id, const YMenuToolbarItem& item) {
    items_.insert_or_assign(id, item);
}

bool YCustomMenuToolbar::LookupItem(int id, YMenuToolbarItem& item) const {
    const auto found = items_.find(id);
    if (found == items_.end()) {
        return false;
    }
    item = found->second;
    return true;
}

// Only cmd is compared, so a second entry for a command is dropped even when its key differs.
void YCustomMenuToolbar::AddAccelerator(const platform::ACCEL& entry) {
    const bool known =
        std::any_of(accelerators_.begin(), accelerators_.end(),
                    [&](const platform::ACCEL& held) { return held.cmd == entry.cmd; });
    if (!known) {
        accelerators_.push_back(entry);
    }
}

void YCustomMenuToolbar::AppendAccelerator(const platform::ACCEL& entry) {
    accelerators_.push_back(entry);
}

// Leaves definitions_ alone, so the definitions and messages of the last load can still be read
// afterwards. As ids restart, a control built earlier would run whichever new item gets its id, so
// the bars have to be rebuilt.
void YCustomMenuToolbar::Reset() {
    items_.clear();
    accelerators_.clear();
    nextId_ = kFirstCustomId;
}

int YCustomMenuToolbar::LoadDefinitions(const YUnicodeString& fileName,
                                        const YMenuResourceData* commandTable) {
    // Old items go before the new file is read, so none outlives the definitions it came from.
    Reset();
    definitions_.Clear();
    return definitions_.Load(fileName, commandTable);
}

YUnicodeString YCustomMenuToolbar::GetWarningsText() const {
    YUnicodeString text;
    for (const YReportMessageParams& warning : definitions_.GetWarnings()) {
        text += YUnicodeString(warning.GetText());
    }
    return text;
}

YReportMessageParams YCustomMenuToolbar::GetFatalError() const {
    const std::optional<YReportMessageParams>& fatal = definitions_.GetFatalError();
    return fatal ? *fatal : YReportMessageParams();
}
