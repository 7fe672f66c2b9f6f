// The type info made from a table (type_info.h), shared by the files that implement it:
// name lookup and documentation in type_info.cpp, Invoke in type_info_invoke.cpp.
#pragma once

#include "platform/automation/counted_interfaces.h"

namespace platform::type_info_internal {

class TableTypeInfo final : public CountedObject<ITypeInfo, IID_ITypeInfo> {
public:
    // The table must have passed CheckTable.
    explicit TableTypeInfo(DispInterfaceDesc table) : table_(std::move(table)) {}

    HRESULT GetGuid(GUID* guid) override;
    HRESULT GetIDsOfNames(OLECHAR** names, UINT count, MEMBERID* ids) override;
    HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;
    HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override;

private:
    ~TableTypeInfo() override = default;

    // The member of that number answering the access the flags ask for, or null.
    const DispMemberDesc* Select(MEMBERID id, WORD flags) const;
    const DispMemberDesc* Find(MEMBERID id, INVOKEKIND kind) const;

    const DispInterfaceDesc table_;
};

// S_OK when the table is sound (see CreateTypeInfoFromTable), else E_INVALIDARG.
HRESULT CheckTable(const DispInterfaceDesc& table);

}  // namespace platform::type_info_internal
