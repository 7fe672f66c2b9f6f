// Scripting.Dictionary over a table of its members.
#include "platform/scripting/runtime_dictionary.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/automation/counted_interfaces.h"
#include "platform/automation/type_info_binding.h"
#include "platform/automation/variant.h"
#include "platform/scripting/runtime_objects.h"
#include "platform/text.h"

namespace platform {
namespace {

// Identifies the interface this table describes; it goes into the description that Table() builds.
constexpr IID kDictionaryIid = {
    0x3A1C52E4, 0x7B20, 0x4C61, {0x8E, 0x19, 0x2D, 0x44, 0x6F, 0x10, 0x5B, 0x73}};

// The value behind a reference a script passed.
const VARIANT& Plain(const VARIANT& value) {
    // Only a VT_BYREF | VT_VARIANT is followed, and by one step; other values, including one whose
    // pvarVal is null, come back as they are. The result refers to the argument or to what it
    // points at, so it must not outlive the call.
    return value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal != nullptr ? *value.pvarVal : value;
}

// Entries lie in entries_ in the order they were added, and positions_ maps each entry's index
// text to its place there. The two must agree after every change: Append extends both, Remove
// rebuilds the map, RemoveAll empties both. IndexOf decides which keys count as equal, so each
// lookup has to go through it.
class Dictionary final : public TableDispatch<Dictionary, IDispatch> {
public:
    Dictionary() : TableDispatch(Table()) {}

    // An array key is an invalid call and a held key raises an error before anything changes.
    // References are unwrapped here, so the stored copies do not depend on the script's variable.
    HRESULT Add(VARIANT key, VARIANT item) {
        std::u16string index;
        if (!IndexOf(key, &index)) {
            return RaiseRuntimeError(kRuntimeInvalidCall);
        }
        if (positions_.count(index) != 0) {
            return RaiseRuntimeError(kRuntimeKeyExists);
        }
        Append(index, Plain(key), Plain(item));
        return S_OK;
    }
    // An array key answers false instead of raising an error, and unlike get_Item a lookup here
    // never adds the key.
    HRESULT Exists(VARIANT key, VARIANT_BOOL* found) {
        std::u16string index;
        *found =
            IndexOf(key, &index) && positions_.count(index) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_Item(VARIANT key, VARIANT* item) {
        std::u16string index;
        if (!IndexOf(key, &index)) {
            return RaiseRuntimeError(kRuntimeInvalidCall);
        }
        auto found = positions_.find(index);
        // Reading a missing key stores it with an empty item, so the count grows by one. The
        // lookup is repeated afterwards because `found` still marks the end of the map.
        if (found == positions_.end()) {
            VARIANT empty;
            VariantInit(&empty);
            Append(index, Plain(key), empty);
            found = positions_.find(index);
        }
        return VariantCopy(item, &entries_[found->second].item);
    }
    HRESULT put_Item(VARIANT key, VARIANT item) {
        std::u16string index;
        if (!IndexOf(key, &index)) {
            return RaiseRuntimeError(kRuntimeInvalidCall);
        }
        const auto found = positions_.find(index);
        if (found == positions_.end()) {
            Append(index, Plain(key), Plain(item));
            return S_OK;
        }
        // A held key keeps its place and the key value first given; VariantCopy releases the old
        // item before it copies the new one.
        return VariantCopy(&entries_[found->second].item, &Plain(item));
    }
    // Item(key) = item, which a table of members cannot describe (a set with an index).
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override {
        if (member == DISPID_VALUE &&
            (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0 && params != nullptr &&
            params->cArgs == 2) {
            // DISPPARAMS holds arguments in reverse, so for Item("a") = 5 rgvarg[0] is the 5 and
            // rgvarg[1] is the "a".
            return put_Item(params->rgvarg[1], params->rgvarg[0]);
        }
        return TableDispatch::Invoke(member, iid, locale, flags, params, result, excepInfo, argErr);
    }
    HRESULT Items(VARIANT* list) { return List(false, list); }
    HRESULT Keys(VARIANT* list) { return List(true, list); }
    HRESULT Remove(VARIANT key) {
        std::u16string index;
        // IndexOf must run first, as it fills `index` for the search. An array key ends up as "not
        // found" here, not as an invalid call.
        const auto found = IndexOf(key, &index) ? positions_.find(index) : positions_.end();
        if (found == positions_.end()) {
            return RaiseRuntimeError(kRuntimeElementNotFound);
        }
        const std::size_t position = found->second;
        // Entry has no destructor that releases its variants, so they must be cleared before erase
        // drops them.
        Clear(entries_[position]);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        // Erasing moves later entries down by one: with three entries, removing position 1 brings
        // the one at 2 to 1, and its old number in positions_ would point past the end.
        Reindex();
        return S_OK;
    }
    HRESULT RemoveAll() {
        for (Entry& entry : entries_) {
            Clear(entry);
        }
        entries_.clear();
        positions_.clear();
        return S_OK;
    }
    HRESULT get_Count(LONG* count) {
        *count = static_cast<LONG>(entries_.size());
        return S_OK;
    }
    HRESULT get_CompareMode(LONG* mode) {
        *mode = compareMode_;
        return S_OK;
    }
    // Set only while the dictionary is empty, as the keys' index depends on it.
    HRESULT put_CompareMode(LONG mode) {
        if (!entries_.empty() || mode < 0) {
            return RaiseRuntimeError(kRuntimeInvalidCall);
        }
        // 0 compares texts exactly and any positive mode ignores case, since IndexOf only tests
        // for nonzero.
        compareMode_ = mode;
        return S_OK;
    }

private:
    // Plain variants copied bit by bit when the vector moves or copies an Entry. The copy in
    // entries_ is the owner, and Clear is what releases it.
    struct Entry {
        std::u16string index;
        VARIANT key;
        VARIANT item;
    };

    ~Dictionary() override { RemoveAll(); }

    // Item is listed for reading only; Invoke takes its assignment before the table is consulted.
    // CompareMode's getter and setter share the number 8 and are told apart by the call's flags.
    static DispInterfaceDesc Table() {
        return {kDictionaryIid,
                u"Dictionary",
                {
                    DispPropertyGet<&Dictionary::get_Item>(DISPID_VALUE, u"Item", u"key"),
                    DispMethod<&Dictionary::Add>(1, u"Add", u"key", u"item"),
                    DispMethod<&Dictionary::Exists>(2, u"Exists", u"key"),
                    DispMethod<&Dictionary::Items>(3, u"Items"),
                    DispMethod<&Dictionary::Keys>(4, u"Keys"),
                    DispMethod<&Dictionary::Remove>(5, u"Remove", u"key"),
                    DispMethod<&Dictionary::RemoveAll>(6, u"RemoveAll"),
                    DispPropertyGet<&Dictionary::get_Count>(7, u"Count"),
                    DispPropertyGet<&Dictionary::get_CompareMode>(8, u"CompareMode"),
                    DispPropertyPut<&Dictionary::put_CompareMode>(8, u"CompareMode"),
                }};
    }

    // The index text of a key; false for a key of no kind a dictionary takes (an array).
    bool IndexOf(const VARIANT& given, std::u16string* index) const {
        const VARIANT& key = Plain(given);
        // Testing the bit rather than the whole type catches arrays of each element type.
        if ((key.vt & VT_ARRAY) != 0) {
            return false;
        }
        // The address serves as identity. The entry's copy of the key holds a reference, so the
        // address cannot pass to another object while the key is stored.
        if (key.vt == VT_DISPATCH || key.vt == VT_UNKNOWN) {
            char pointer[32];
            std::snprintf(pointer, sizeof pointer, "o:%p", static_cast<void*>(key.punkVal));
            *index = ToUtf16(pointer, CP_UTF8);
            return true;
        }
        if (key.vt == VT_BSTR) {
            std::u16string text(key.bstrVal != nullptr ? key.bstrVal : u"");
            // Folding touches ASCII letters only: "Key" and "KEY" both become "s:key", while units
            // from 0x80 up stay as they are. The stored key keeps its own spelling, as only the
            // index is folded.
            if (compareMode_ != 0) {
                for (char16_t& unit : text) {
                    if (unit < 0x80) {
                        unit = static_cast<char16_t>(std::tolower(unit));
                    }
                }
            }
            *index = u"s:" + text;
            return true;
        }
        VARIANT number;
        VariantInit(&number);
        // Seventeen significant digits tell any two different doubles apart, so 1 and 1.0 both
        // give "n:1". The "s:" and "n:" prefixes keep the text "1" and the number 1 as separate
        // keys.
        if (SUCCEEDED(VariantChangeType(&number, &key, 0, VT_R8))) {
            char text[40];
            std::snprintf(text, sizeof text, "n:%.17g", number.dblVal);
            *index = ToUtf16(text, CP_UTF8);
            return true;
        }
        *index = u"v:" + std::u16string(1, static_cast<char16_t>(key.vt));
        return true;
    }

    // The index must not be in the map yet. The variants are initialised first because VariantCopy
    // clears its target, and the local entry is not cleared at the end because push_back hands its
    // contents to the vector.
    void Append(const std::u16string& index, const VARIANT& key, const VARIANT& item) {
        Entry entry{index, {}, {}};
        VariantInit(&entry.key);
        VariantInit(&entry.item);
        VariantCopy(&entry.key, &key);
        VariantCopy(&entry.item, &item);
        // The size before push_back is the position the new entry is about to take.
        positions_[index] = entries_.size();
        entries_.push_back(entry);
    }

    static void Clear(Entry& entry) {
        VariantClear(&entry.key);
        VariantClear(&entry.item);
    }

    void Reindex() {
        positions_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            positions_[entries_[i].index] = i;
        }
    }

    // The keys or the items as an array of variants from 0.
    HRESULT List(bool keys, VARIANT* list) {
        SAFEARRAY* array =
            SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(entries_.size()));
        if (array == nullptr) {
            return E_OUTOFMEMORY;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            LONG position = static_cast<LONG>(i);
            // SafeArrayPutElement stores a copy, so the script can change or free the list without
            // touching the dictionary. An empty dictionary yields an array of no elements.
            SafeArrayPutElement(array, &position, keys ? &entries_[i].key : &entries_[i].item);
        }
        list->vt = VT_ARRAY | VT_VARIANT;
        list->parray = array;
        return S_OK;
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::u16string, std::size_t> positions_;
    LONG compareMode_ = 0;
};

}  // namespace

IDispatch* CreateRuntimeDictionary() {
    return new Dictionary;
}

}  // namespace platform
