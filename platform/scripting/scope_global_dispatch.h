// ScopeGlobalDispatch: what the dispatch of an engine's globals shares between engines. It
// keeps its script scope alive while it lives, answers E_UNEXPECTED once the scope has been
// reset (a new generation), and starts every name lookup the same way.
#pragma once

#include <cstdint>

#include "platform/automation/counted_interfaces.h"

namespace platform {

template <typename Scope>
class ScopeGlobalDispatch : public DynamicDispatch {
public:
    explicit ScopeGlobalDispatch(Scope& scope) : scope_(scope), generation_(scope.Generation()) {
        scope_.KeepAlive();
    }

protected:
    ~ScopeGlobalDispatch() override { scope_.LetGo(); }

    // S_OK when the scope is the one this dispatch was made for.
    HRESULT CheckGeneration() const {
        return scope_.Generation() != generation_ ? E_UNEXPECTED : S_OK;
    }
    // Checks a lookup's arguments and marks every id unknown; S_OK when the lookup may go on.
    HRESULT BeginLookup(OLECHAR** names, UINT count, DISPID* ids) const {
        if (names == nullptr || ids == nullptr || count == 0) {
            return E_INVALIDARG;
        }
        if (FAILED(CheckGeneration())) {
            return E_UNEXPECTED;
        }
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
        }
        return S_OK;
    }

    Scope& scope_;

private:
    const std::uint64_t generation_;
};

}  // namespace platform
