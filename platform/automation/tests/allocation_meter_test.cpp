// The allocation meter: strings and array data made under a meter are bounded by it and
// give their bytes back when freed, on any thread and after the meter's owner let it go.
#include "platform/automation/allocation_meter.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/automation/variant.h"

namespace {

using namespace platform;

TEST(AllocationMeter, BoundsStringsAndArraysMadeWhileInstalled) {
    auto* meter = new AllocationMeter(3000);
    BSTR kept = nullptr;
    SAFEARRAY* array = nullptr;
    {
        const ScopedAllocationMeter installed(meter);
        kept = SysAllocStringLen(nullptr, 1000);  // 2 KB
        ASSERT_NE(kept, nullptr);
        EXPECT_GT(meter->Used(), 2000u);
        // Past the bound: not made, nothing more counted.
        const std::size_t used = meter->Used();
        EXPECT_EQ(SysAllocStringLen(nullptr, 1000), nullptr);
        EXPECT_EQ(SafeArrayCreateVector(VT_VARIANT, 0, 100), nullptr);  // 2.4 KB of VARIANTs
        EXPECT_EQ(meter->Used(), used);
        array = SafeArrayCreateVector(VT_VARIANT, 0, 10);
        ASSERT_NE(array, nullptr);
        SAFEARRAYBOUND bigger{1000, 0};
        EXPECT_EQ(SafeArrayRedim(array, &bigger), E_OUTOFMEMORY);
    }
    // Without the meter installed nothing is counted or refused.
    const std::size_t used = meter->Used();
    BSTR outside = SysAllocStringLen(nullptr, 5000);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(meter->Used(), used);
    SysFreeString(outside);

    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    EXPECT_LT(meter->Used(), used);
    EXPECT_GT(meter->Used(), 2000u);  // the string is still held

    // The owner lets go while the string is held: freed later on another thread, the
    // string gives its bytes back to the meter, which then goes (the sanitizers would see
    // a use after free or a leak).
    meter->Release();
    std::thread([kept] { SysFreeString(kept); }).join();
}

}  // namespace
