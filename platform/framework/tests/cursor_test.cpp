// The wait cursor of a scope: shown while it lasts, the previous cursor back after it.
#include <gtest/gtest.h>

#include "platform/framework/cursor.h"
#include "platform/framework/resource_images.h"

namespace platform {
namespace {

TEST(WaitCursorTest, ShowsTheWaitCursorUntilItEndsNestedOrNot) {
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    SetCursor(arrow);
    {
        const WaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            const WaitCursor inner;
            EXPECT_EQ(GetCursor(), wait);
        }
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);

    // A hidden cursor stays hidden after.
    SetCursor(nullptr);
    {
        const WaitCursor waiting;
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), nullptr);
}

}  // namespace
}  // namespace platform
