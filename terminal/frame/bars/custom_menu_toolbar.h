// YCustomMenuToolbar: what a window's loaded definition file adds to the running program:
// the command ids handed to action items (10000 to 11999), a copy of each such item so
// that the window can run it and show its prompt, the accelerators the definitions
// declare (layered over the built-in accelerator table), and the definitions themselves.
//
// Each frame owns one registry and uses it on its own thread, so a window's ids always
// mean that window's items, whatever another window loads; nothing here is shared.
#pragma once

#include <map>
#include <vector>

#include "foundation/report.h"
#include "foundation/strings.h"
#include "platform/framework/resources.h"
#include "terminal/frame/bars/menu_toolbar_item.h"
#include "terminal/frame/bars/menu_toolbar_rep.h"

class YMenuResourceData;

class YCustomMenuToolbar {
public:
    static constexpr int kFirstCustomId = 10000;
    static constexpr int kLastCustomId = 11999;

    YCustomMenuToolbar() = default;
    YCustomMenuToolbar(const YCustomMenuToolbar&) = delete;
    YCustomMenuToolbar& operator=(const YCustomMenuToolbar&) = delete;

    static bool IsCustomCommandId(int id) { return id >= kFirstCustomId && id <= kLastCustomId; }

    // The next custom id, or 0 when they are used up (the next one is then not advanced).
    int AllocateCommandId();
    // A copy of the item under the id, replacing any item there.
    void SetItem(int id, const YMenuToolbarItem& item);
    // Copies the item under the id into `item`; false when there is none.
    bool LookupItem(int id, YMenuToolbarItem& item) const;
    // Appends the entry unless one for the same command is there (the first stays).
    void AddAccelerator(const platform::ACCEL& entry);
    // Appends the entry in any case.
    void AppendAccelerator(const platform::ACCEL& entry);
    const std::vector<platform::ACCEL>& GetAccelerators() const { return accelerators_; }

    // Empties the items and accelerators; ids start again at 10000.
    void Reset();
    // Reset, then the definition store emptied and the file loaded with the command table;
    // the load's result (YMenuToolbarRep::kLoaded, kFatal or kWarnings).
    int LoadDefinitions(const YUnicodeString& fileName, const YMenuResourceData* commandTable);
    const YMenuToolbarTextRep& GetDefinitions() const { return definitions_; }

    // The texts of the last load's warnings, one after the other (each ends with CR LF).
    YUnicodeString GetWarningsText() const;
    // The last load's fatal error (code 0 when it had none).
    YReportMessageParams GetFatalError() const;

private:
    int nextId_ = kFirstCustomId;
    std::map<int, YMenuToolbarItem> items_;
    std::vector<platform::ACCEL> accelerators_;
    YMenuToolbarTextRep definitions_;
};
