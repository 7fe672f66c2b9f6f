// The named colour schemes of the global configuration ("Color Schemes"), kept under the
// top-level key "Color Schemes" of the configuration store, one binary value per scheme.
//
// A scheme differs from its checkpoint by its record or its name.
//
// Loading supplies the built-in schemes when none are stored, and "Monochrome" when it is
// missing; a scheme named "Windows" shows the system's window colours. Names compare
// without regard to case. Saving deletes the stored schemes that are no longer in the
// list, then writes the schemes that changed. IsModified and Rollback compare with and
// return to the copy taken by the last Checkpoint; before any checkpoint the list counts
// as unmodified and Rollback does nothing.
//
// A new name that would not make a sound store name is refused (CheckStoreName); a scheme
// that keeps its name (the built-in names hold '/') can always be changed.
#pragma once

#include <memory>

#include "foundation/array.h"
#include "foundation/report.h"
#include "linkdesk/config/color_scheme.h"

class ProfileColorSchemeList : public YProfileData {
public:
    // The colours the "Windows" scheme shows: the system's window text on its window
    // background (black on white here, as the platform has no colour settings).
    static constexpr platform::COLORREF kWindowTextColor = 0x000000;
    static constexpr platform::COLORREF kWindowColor = 0xFFFFFF;

    ProfileColorSchemeList();
    ProfileColorSchemeList(const ProfileColorSchemeList&) = delete;
    ProfileColorSchemeList& operator=(const ProfileColorSchemeList&) = delete;
    ~ProfileColorSchemeList() override;

    // Reads the schemes from the top-level key "Color Schemes" of the default store.
    void Load();

    int GetCount() const { return schemes_.GetSize(); }
    // Index outside the list: YArray's OutOfRange.
    ProfileColorScheme GetAt(int index) const;
    // Replaces or appends a copy; false, with the report set, for a new name that cannot be
    // stored (CheckStoreName) or one that another scheme has already.
    bool SetAt(int index, const ProfileColorScheme& scheme, IReportMessageParams* report);
    bool Add(const ProfileColorScheme& scheme, IReportMessageParams* report);
    void RemoveAt(int index);

    bool Exists(const char16_t* name) const;
    // The first scheme of that name, else "Monochrome" (its built-in colours when the
    // user removed it).
    ProfileColorScheme Find(const char16_t* name) const;
    // Copies of the other list's schemes, and its name.
    void Assign(const ProfileColorSchemeList& other);

    bool Save(YProfileKey* key, bool force) override;
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    void ApplyDelta(const YProfileData* source) override;
    YProfileData* Lookup(int) override { return this; }

private:
    // The index of the scheme of that name, or -1.
    int IndexOf(const char16_t* name) const;
    void Append(ProfileColorScheme* scheme);
    void Clear();
    void AddBuiltInSchemes();

    YArray<ProfileColorScheme*> schemes_{20, 2, 0};
    std::unique_ptr<ProfileColorSchemeList> checkpoint_;
};
