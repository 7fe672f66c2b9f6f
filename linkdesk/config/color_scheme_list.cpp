// The colour-scheme list: load with its built-in schemes, lookups, editing and saving.
#include "linkdesk/config/color_scheme_list.h"

#include <vector>

#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/store_names.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

// Holds the schemes as owned heap objects in an array and keeps that array in step with one key of
// the store. Load rebuilds the array from the stored names and adds built-in schemes where needed;
// SetAt and Add check the name and then store a copy marked modified; Save removes stale values
// before it writes the schemes. Checkpoint keeps a second list of copies, which IsModified
// compares position by position and Rollback copies back. Name lookups go through IndexOf, a
// linear search in which the first match wins.
constexpr char16_t kSchemesKey[] = u"Color Schemes";
constexpr char16_t kMonochrome[] = u"Monochrome";
constexpr char16_t kWindows[] = u"Windows";

ColorScheme WindowsColors() {
    return ColorScheme(ProfileColorSchemeList::kWindowTextColor,
                       ProfileColorSchemeList::kWindowColor);
}

ColorScheme BlackOnCyan() {
    // A COLORREF is 0x00BBGGRR, so 0xFFFF00 is cyan and 0xFF0000 is blue: foregrounds 1, 3, 5 and
    // 7 become blue, while 0, 2, 4 and 6 stay black.
    ColorScheme scheme(0x000000, 0xFFFF00);
    for (int i = 1; i < 8; i += 2) {
        scheme.foreground[i] = 0xFF0000;
    }
    return scheme;
}

// The names of the schemes stored under the key, in the store's order.
std::vector<YUnicodeString> StoredSchemeNames(YProfileKey& key) {
    // The names are gathered first and the iterator is gone on return, so Save can delete values
    // of the same key while it walks the result.
    std::vector<YUnicodeString> names;
    YProfileKeyIterator values(key, true);
    YUnicodeString name;
    YProfileValueKind kind = YProfileValueOther;
    while (values.Next(name, kind)) {
        names.push_back(name);
    }
    return names;
}

}  // namespace

ProfileColorSchemeList::ProfileColorSchemeList() {
    SetName(kSchemesKey);
}

ProfileColorSchemeList::~ProfileColorSchemeList() {
    Clear();
}

void ProfileColorSchemeList::Clear() {
    for (int i = 0; i < schemes_.GetSize(); ++i) {
        delete schemes_[i];
    }
    schemes_.RemoveAll();
}

void ProfileColorSchemeList::Append(ProfileColorScheme* scheme) {
    // Ownership passes to the list even on failure: when the array cannot grow, the scheme is
    // deleted here, so callers may hand over a new object directly.
    try {
        schemes_.Add(scheme);
    } catch (...) {
        delete scheme;
        throw;
    }
}

void ProfileColorSchemeList::Load() {
    Clear();
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), kSchemesKey);
    for (const YUnicodeString& name : StoredSchemeNames(key)) {
        auto* scheme = new ProfileColorScheme();
        // Appended before it is loaded, so the list already owns the scheme if Load throws.
        Append(scheme);
        scheme->Load(key, name);
        if (name == kWindows) {
            scheme->ShowColors(WindowsColors());
        }
    }
    // The full set comes back only for an empty store. With just "Traditional" stored, the list
    // becomes "Traditional" followed by "Monochrome".
    if (schemes_.IsEmpty()) {
        AddBuiltInSchemes();
    } else if (IndexOf(kMonochrome) < 0) {
        Append(new ProfileColorScheme(kMonochrome, ColorScheme(0x000000, 0xFFFFFF)));
    }
}

void ProfileColorSchemeList::AddBuiltInSchemes() {
    const struct {
        const char16_t* name;
        ColorScheme scheme;
    } builtIn[] = {
        {kMonochrome, ColorScheme(0x000000, 0xFFFFFF)},
        {u"Black / Floral White", ColorScheme(0x000000, 0xF0FBFF)},
        {u"Yellow / Black", ColorScheme(0x00FFFF, 0x000000)},
        {u"Traditional", ColorScheme(0x00FF00, 0x000000)},
        {kWindows, WindowsColors()},
        {u"Black / Cyan", BlackOnCyan()},
        {u"Floral White / Dark Cyan", ColorScheme(0xF0FBFF, 0x808000)},
        {u"White / Black", ColorScheme(0xFFFFFF, 0x000000)},
    };
    for (const auto& entry : builtIn) {
        Append(new ProfileColorScheme(entry.name, entry.scheme));
    }
}

int ProfileColorSchemeList::IndexOf(const char16_t* name) const {
    for (int i = 0; i < schemes_.GetSize(); ++i) {
        if (schemes_[i]->GetName().CompareNoCase(name) == 0) {
            return i;
        }
    }
    return -1;
}

ProfileColorScheme ProfileColorSchemeList::GetAt(int index) const {
    return *schemes_[index];
}

bool ProfileColorSchemeList::SetAt(int index, const ProfileColorScheme& scheme,
                                   IReportMessageParams* report) {
    ProfileColorScheme*& slot = schemes_[index];
    // A scheme keeps its name (the built-in names hold '/'); a new name must be sound.
    const bool renamed = slot->GetName().CompareNoCase(scheme.GetName()) != 0;
    if (renamed && !CheckStoreName(scheme.GetName(), report)) {
        return false;
    }
    // A match at the index itself is no duplicate, so a change of case alone, "Traditional" to
    // "traditional", is accepted.
    const int existing = IndexOf(scheme.GetName());
    if (existing >= 0 && existing != index) {
        FillLinkdeskReport(report, LDK_E_DUPLICATE_COLOR_SCHEME, scheme.GetName());
        return false;
    }
    // The copy is finished before the old scheme is deleted; if copying throws, the slot still
    // holds a valid object.
    auto* copy = new ProfileColorScheme(scheme);
    copy->SetModified(true);  // written at the next save, also under a new name
    delete slot;
    slot = copy;
    return true;
}

bool ProfileColorSchemeList::Add(const ProfileColorScheme& scheme, IReportMessageParams* report) {
    // Unlike in SetAt, there is no old name to keep, so the name is checked in every case.
    if (!CheckStoreName(scheme.GetName(), report)) {
        return false;
    }
    if (IndexOf(scheme.GetName()) >= 0) {
        FillLinkdeskReport(report, LDK_E_DUPLICATE_COLOR_SCHEME, scheme.GetName());
        return false;
    }
    auto* copy = new ProfileColorScheme(scheme);
    copy->SetModified(true);
    Append(copy);
    return true;
}

void ProfileColorSchemeList::RemoveAt(int index) {
    ProfileColorScheme* scheme = schemes_[index];
    schemes_.RemoveAt(index);
    delete scheme;
}

bool ProfileColorSchemeList::Exists(const char16_t* name) const {
    return IndexOf(name) >= 0;
}

ProfileColorScheme ProfileColorSchemeList::Find(const char16_t* name) const {
    int index = IndexOf(name);
    if (index < 0) {
        index = IndexOf(kMonochrome);
    }
    if (index < 0) {
        return ProfileColorScheme(kMonochrome, ColorScheme(0x000000, 0xFFFFFF));
    }
    return *schemes_[index];
}

void ProfileColorSchemeList::Assign(const ProfileColorSchemeList& other) {
    // Without this test, Clear would delete the very schemes that are to be copied.
    if (&other == this) {
        return;
    }
    // checkpoint_ is neither copied nor cleared, which lets Rollback assign from it and still have
    // it for the next time.
    Clear();
    SetName(other.GetName());
    for (int i = 0; i < other.schemes_.GetSize(); ++i) {
        Append(new ProfileColorScheme(*other.schemes_[i]));
    }
}

// The key passed in is ignored; the list opens its own top-level key, as Load does.
bool ProfileColorSchemeList::Save(YProfileKey*, bool force) {
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), kSchemesKey);
    bool saved = true;
    for (const YUnicodeString& name : StoredSchemeNames(key)) {
        if (IndexOf(name) < 0) {
            // The call stands to the left of &&, so one failed deletion does not keep the others
            // from being tried, and the result still ends up false. The writes below work the same
            // way.
            saved = key.DeleteValue(name) && saved;
        }
    }
    for (int i = 0; i < schemes_.GetSize(); ++i) {
        saved = schemes_[i]->Save(&key, force) && saved;
    }
    return FinishProfileSave(key, saved);
}

bool ProfileColorSchemeList::IsModified() const {
    if (!checkpoint_) {
        return false;
    }
    // Besides detecting additions and removals, equal counts keep the index into the checkpoint's
    // array in range below.
    if (checkpoint_->GetCount() != GetCount()) {
        return true;
    }
    for (int i = 0; i < schemes_.GetSize(); ++i) {
        const ProfileColorScheme& scheme = *schemes_[i];
        const ProfileColorScheme& saved = *checkpoint_->schemes_[i];
        // A renamed scheme counts too: its old name leaves the store at the next save.
        if (!(scheme.GetValue() == saved.GetValue()) || !(scheme.GetName() == saved.GetName())) {
            return true;
        }
    }
    return false;
}

void ProfileColorSchemeList::Checkpoint() {
    // The new copy is complete before it replaces the old checkpoint, so an exception leaves the
    // old one in force. The copy has no checkpoint of its own, so they do not nest.
    auto copy = std::make_unique<ProfileColorSchemeList>();
    copy->Assign(*this);
    checkpoint_ = std::move(copy);
}

void ProfileColorSchemeList::Rollback() {
    if (checkpoint_) {
        Assign(*checkpoint_);
    }
}

void ProfileColorSchemeList::ApplyDelta(const YProfileData* source) {
    // A null source or one of another type gives a null cast and changes nothing.
    if (const auto* other = dynamic_cast<const ProfileColorSchemeList*>(source)) {
        Assign(*other);
    }
}
