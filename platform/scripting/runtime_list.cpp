// The read-only collection and its enumerator.
#include "platform/scripting/runtime_list.h"

#include <memory>

#include "platform/automation/counted_interfaces.h"
#include "platform/automation/type_info_binding.h"
#include "platform/scripting/runtime_objects.h"

namespace platform {
namespace {

constexpr IID kListIid = {
    0x47D6A1B0, 0x93C5, 0x4E2A, {0x8B, 0x14, 0x6A, 0x0F, 0x52, 0xD9, 0x31, 0xC8}};

// The values, shared by the collection and its enumerators.
struct ListValues {
    // Each slot is initialised before VariantCopy, which clears its target first. The copies leave
    // the caller's variants with the caller.
    explicit ListValues(const std::vector<VARIANT>& given) : values(given.size()) {
        for (std::size_t i = 0; i < given.size(); ++i) {
            VariantInit(&values[i]);
            VariantCopy(&values[i], &given[i]);
        }
    }
    // Runs when the last collection or enumerator lets go. Users share one instance by pointer, as
    // a member-wise copy of the struct would clear the same variants twice.
    ~ListValues() {
        for (VARIANT& value : values) {
            VariantClear(&value);
        }
    }
    std::vector<VARIANT> values;
};

// Holds its own share of the values, so it keeps working after the collection has been released.
class ListEnumerator final : public CountedObject<IEnumVARIANT, IID_IEnumVARIANT> {
public:
    explicit ListEnumerator(std::shared_ptr<const ListValues> values)
        : values_(std::move(values)) {}

    // The elements must be initialised variants, since VariantCopy clears them. With five values,
    // Next(3) gives three and S_OK, and a second Next(3) gives two and S_FALSE.
    HRESULT Next(ULONG count, VARIANT* elements, ULONG* fetched) override {
        ULONG given = 0;
        while (given < count && next_ < values_->values.size()) {
            VariantCopy(&elements[given++], &values_->values[next_++]);
        }
        if (fetched != nullptr) {
            *fetched = given;
        }
        return given == count ? S_OK : S_FALSE;
    }
    // Reaching the end exactly is still S_OK: of five values, at position 3, Skip(2) succeeds and
    // Skip(3) returns S_FALSE. The position may then lie past the end, where Next gives nothing
    // until Reset.
    HRESULT Skip(ULONG count) override {
        next_ += count;
        return next_ <= values_->values.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        next_ = 0;
        return S_OK;
    }
    // The copy starts at the same position over the same values, and from then on each moves by
    // itself.
    HRESULT Clone(IEnumVARIANT** copy) override {
        auto* made = new ListEnumerator(values_);
        made->next_ = next_;
        *copy = made;
        return S_OK;
    }

private:
    ~ListEnumerator() override = default;

    std::shared_ptr<const ListValues> values_;
    std::size_t next_ = 0;
};

class List final : public TableDispatch<List, IDispatch> {
public:
    explicit List(const std::vector<VARIANT>& values)
        : TableDispatch(Table()), values_(std::make_shared<const ListValues>(values)) {}

    HRESULT get_Item(LONG index, VARIANT* value) {
        // Indexes run from 0 to the count less one; the negative test comes before the cast to an
        // unsigned size.
        if (index < 0 || static_cast<std::size_t>(index) >= values_->values.size()) {
            return RaiseRuntimeError(kRuntimeInvalidCall);
        }
        return VariantCopy(value, &values_->values[static_cast<std::size_t>(index)]);
    }
    HRESULT get_Count(LONG* count) {
        *count = static_cast<LONG>(values_->values.size());
        return S_OK;
    }
    // Each call makes a new enumerator at the first value, so nested loops over one collection do
    // not disturb each other. Its reference passes to the caller in the variant.
    HRESULT get_NewEnum(VARIANT* enumerator) {
        enumerator->vt = VT_UNKNOWN;
        enumerator->punkVal = new ListEnumerator(values_);
        return S_OK;
    }

private:
    ~List() override = default;

    static DispInterfaceDesc Table() {
        return {kListIid,
                u"Collection",
                {
                    DispPropertyGet<&List::get_Item>(DISPID_VALUE, u"Item", u"index"),
                    DispPropertyGet<&List::get_Count>(1, u"Count"),
                    DispPropertyGet<&List::get_NewEnum>(DISPID_NEWENUM, u"_NewEnum"),
                }};
    }

    std::shared_ptr<const ListValues> values_;
};

}  // namespace

// The values are copied, so the caller still has to clear its own; the new object's first
// reference belongs to the caller.
IDispatch* CreateRuntimeList(const std::vector<VARIANT>& values) {
    return new List(values);
}

}  // namespace platform
