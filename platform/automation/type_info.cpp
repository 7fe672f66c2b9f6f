// Type infos and type libraries made from tables: checking a table, looking names up,
// naming members, and the library that finds a type info by interface identifier.
#include <algorithm>
#include <new>

#include "platform/automation/type_info_table.h"
#include "platform/text.h"

namespace platform {

namespace type_info_internal {

namespace {

// Checks that the kind is supported and that the default fits both the kind and the optional flag.
// A required parameter may not carry a default.
bool CheckParam(const DispParamDesc& param) {
    if (!IsDispParamKind(param.type)) {
        return false;
    }
    using Default = DispParamDesc::Default;
    switch (param.defaultKind) {
        case Default::kNone:
            // An optional parameter may lack a default only if it is VT_DISPATCH or VT_VARIANT. An
            // optional VT_I4, for example, has to name a number.
            return param.type == VT_DISPATCH || param.type == VT_VARIANT || !param.optional;
        case Default::kNumber:
            // Of the supported kinds this leaves VT_I4, VT_BOOL, VT_R8 and VT_VARIANT.
            return param.optional && param.type != VT_BSTR && param.type != VT_DISPATCH;
        case Default::kText:
            return param.optional && (param.type == VT_BSTR || param.type == VT_VARIANT);
    }
    // Reached only by a value outside the enumeration, which is refused.
    return false;
}

// Checks one member by itself; how members relate to each other is left to CheckTable. VT_EMPTY as
// the result means that the member returns nothing.
bool CheckMember(const DispMemberDesc& member) {
    if (member.name.empty() || member.call == nullptr) {
        return false;
    }
    if (member.result != VT_EMPTY && !IsDispParamKind(member.result)) {
        return false;
    }
    bool optionalSeen = false;
    for (const DispParamDesc& param : member.params) {
        // Once a parameter is optional, those after it must be too: (required, optional, optional)
        // passes and (optional, required) is refused.
        if (!CheckParam(param) || (optionalSeen && !param.optional)) {
            return false;
        }
        // Plain assignment is enough, as the check above has already refused a required parameter
        // after an optional one.
        optionalSeen = param.optional;
    }
    switch (member.kind) {
        case INVOKE_FUNC:
            return true;
        case INVOKE_PROPERTYGET:
            // A property read without a result would have nothing to give the caller.
            return member.result != VT_EMPTY;
        case INVOKE_PROPERTYPUT:
        case INVOKE_PROPERTYPUTREF:
            // A property write takes exactly one required parameter, the new value, and returns
            // nothing, so properties with extra index parameters are refused.
            return member.params.size() == 1 && !member.params[0].optional &&
                   member.result == VT_EMPTY;
    }
    return false;
}

// The caller owns the string. It is null when the allocation fails, which GetDocumentation reports
// as E_OUTOFMEMORY.
BSTR NewText(std::u16string_view text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace

// Checks each member and then each pair of members, so the work grows with the square of the
// table. The lookups below rely on the result: a name and a number determine each other, and a
// number has at most one member of each kind.
HRESULT CheckTable(const DispInterfaceDesc& table) {
    for (std::size_t i = 0; i < table.members.size(); ++i) {
        const DispMemberDesc& member = table.members[i];
        if (!CheckMember(member)) {
            return E_INVALIDARG;
        }
        // Comparing only with earlier members visits each pair once.
        for (std::size_t j = 0; j < i; ++j) {
            const DispMemberDesc& other = table.members[j];
            const bool sameName = CompareNoCase(member.name, other.name) == 0;
            // Two members may share a number only if they share the name, ignoring case, and
            // differ in kind. A read and a write of "Value", both numbered 1, pass; "Value" as 1
            // and "value" as 2 do not, nor do two names for one number.
            if ((member.id == other.id && member.kind == other.kind) ||
                (sameName != (member.id == other.id))) {
                return E_INVALIDARG;
            }
        }
    }
    return S_OK;
}

HRESULT TableTypeInfo::GetGuid(GUID* guid) {
    if (guid == nullptr) {
        return E_INVALIDARG;
    }
    *guid = table_.iid;
    return S_OK;
}

// Number and kind are both needed, since the read and the write of a property share a number. The
// pointer leads into this object's own table and is valid only as long as that is.
const DispMemberDesc* TableTypeInfo::Find(MEMBERID id, INVOKEKIND kind) const {
    for (const DispMemberDesc& member : table_.members) {
        if (member.id == id && member.kind == kind) {
            return &member;
        }
    }
    return nullptr;
}

// The first name is a member, the others are names of its parameters. A parameter's identifier is
// its zero-based position in the table, so the second parameter gets 1.
HRESULT TableTypeInfo::GetIDsOfNames(OLECHAR** names, UINT count, MEMBERID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) {
        return E_INVALIDARG;
    }
    // Every slot starts as unknown, so the caller can see which names failed. The parameter search
    // below also uses this value to tell that a name is still open.
    std::fill(ids, ids + count, DISPID_UNKNOWN);
    const DispMemberDesc* named = nullptr;
    for (const DispMemberDesc& member : table_.members) {
        if (names[0] != nullptr && CompareNoCase(member.name, names[0]) == 0) {
            named = &member;
            // The first match is enough: members with the same name have the same number, which
            // CheckTable ensures.
            break;
        }
    }
    if (named == nullptr) {
        return DISP_E_UNKNOWNNAME;
    }
    ids[0] = named->id;
    HRESULT result = S_OK;
    for (UINT i = 1; i < count; ++i) {
        // A parameter of any member of that number.
        for (const DispMemberDesc& member : table_.members) {
            // The read and the write of a property may name different parameters, so all members
            // with this number are searched and the first match wins.
            if (member.id != named->id) {
                continue;
            }
            for (std::size_t p = 0; p < member.params.size() && ids[i] == DISPID_UNKNOWN; ++p) {
                if (names[i] != nullptr && CompareNoCase(member.params[p].name, names[i]) == 0) {
                    ids[i] = static_cast<MEMBERID>(p);
                }
            }
        }
        if (ids[i] == DISPID_UNKNOWN) {
            // An unknown parameter name does not stop the loop; the remaining names are still
            // resolved and the call reports the failure at the end.
            result = DISP_E_UNKNOWNNAME;
        }
    }
    return result;
}

HRESULT TableTypeInfo::GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString,
                                        DWORD* helpContext, BSTR* helpFile) {
    std::u16string_view found;
    if (id == MEMBERID_NIL) {
        found = table_.name;
    } else {
        // Any member with this number will do, as they share one name apart from case; the table's
        // first spelling is given.
        const auto member = std::find_if(table_.members.begin(), table_.members.end(),
                                         [id](const DispMemberDesc& m) { return m.id == id; });
        if (member == table_.members.end()) {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        found = member->name;
    }
    // Each output is optional, and the caller frees the name. The name is made first, so a failed
    // allocation returns before the other outputs are touched.
    if (name != nullptr && (*name = NewText(found)) == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (docString != nullptr) {
        *docString = nullptr;
    }
    if (helpContext != nullptr) {
        *helpContext = 0;
    }
    if (helpFile != nullptr) {
        *helpFile = nullptr;
    }
    return S_OK;
}

namespace {

// Holds one reference on each type info from Add until its own destruction; the lookups hand out a
// further reference that the caller releases.
class TableTypeLib final : public CountedObject<ITypeLib, IID_ITypeLib> {
public:
    UINT GetTypeInfoCount() override { return static_cast<UINT>(infos_.size()); }
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override {
        if (info == nullptr) {
            return E_INVALIDARG;
        }
        *info = nullptr;
        if (index >= infos_.size()) {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        *info = infos_[index];
        (*info)->AddRef();
        return S_OK;
    }
    HRESULT GetTypeInfoOfGuid(REFIID iid, ITypeInfo** info) override {
        if (info == nullptr) {
            return E_INVALIDARG;
        }
        *info = nullptr;
        // A linear search in table order: if two tables had the same identifier, the first would
        // be found.
        for (ITypeInfo* candidate : infos_) {
            GUID guid{};
            candidate->GetGuid(&guid);
            if (guid == iid) {
                *info = candidate;
                candidate->AddRef();
                return S_OK;
            }
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    // Takes the caller's reference.
    void Add(ITypeInfo* info) { infos_.push_back(info); }

private:
    // Private, so the library cannot be put on the stack or deleted from outside; it ends through
    // its reference count.
    ~TableTypeLib() override {
        for (ITypeInfo* info : infos_) {
            info->Release();
        }
    }

    // In the order of the tables, which is the index that GetTypeInfo takes.
    std::vector<ITypeInfo*> infos_;
};

}  // namespace

}  // namespace type_info_internal

// The kinds that tables may use for parameters and results. Others, such as VT_I2 or VT_DATE, make
// CheckTable refuse the table.
bool IsDispParamKind(VARTYPE type) {
    switch (type) {
        case VT_I4:
        case VT_BOOL:
        case VT_R8:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_VARIANT:
            return true;
        default:
            return false;
    }
}

// The table is checked before the object is made, so the methods of a type info can count on a
// consistent table. On failure the output is null; on success the caller owns the reference.
HRESULT CreateTypeInfoFromTable(const DispInterfaceDesc& table, ITypeInfo** info) {
    if (info == nullptr) {
        return E_INVALIDARG;
    }
    *info = nullptr;
    const HRESULT checked = type_info_internal::CheckTable(table);
    if (FAILED(checked)) {
        return checked;
    }
    *info = new (std::nothrow) type_info_internal::TableTypeInfo(table);
    return *info != nullptr ? S_OK : E_OUTOFMEMORY;
}

// All or nothing: the output is set only after each table has been accepted. An empty list of
// tables gives a library without type infos.
HRESULT CreateTypeLibFromTables(const std::vector<DispInterfaceDesc>& tables, ITypeLib** library) {
    if (library == nullptr) {
        return E_INVALIDARG;
    }
    *library = nullptr;
    auto* made = new (std::nothrow) type_info_internal::TableTypeLib;
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    for (const DispInterfaceDesc& table : tables) {
        ITypeInfo* info = nullptr;
        const HRESULT created = CreateTypeInfoFromTable(table, &info);
        if (FAILED(created)) {
            // Releasing the unfinished library also gives back the type infos added so far,
            // through its destructor.
            made->Release();
            return created;
        }
        // The reference from the creation passes to the library, so it is not released here.
        made->Add(info);
    }
    *library = made;
    return S_OK;
}

// Only a null type info is handled here; the names and identifiers are checked by the type info
// itself.
HRESULT DispGetIDsOfNames(ITypeInfo* info, OLECHAR** names, UINT count, DISPID* ids) {
    return info != nullptr ? info->GetIDsOfNames(names, count, ids) : E_INVALIDARG;
}

HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID member, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
    // The type info finds the member and calls it on the instance, which is passed on as an
    // untyped pointer and so must be of the type that the table describes.
    return info != nullptr
               ? info->Invoke(instance, member, flags, params, result, excepInfo, argErr)
               : E_INVALIDARG;
}

}  // namespace platform
