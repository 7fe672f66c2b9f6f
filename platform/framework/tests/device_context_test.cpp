// Device contexts: the back end chosen at run time, the state the framework sets, and
// handles that are no (longer) contexts.
#include <gtest/gtest.h>

#include "platform/framework/device_context.h"
#include "platform/framework/wnd.h"

namespace platform {
namespace {

// A back end that notes which window each context was made for.
class NotingContext : public DeviceContext {
public:
    explicit NotingContext(HWND window, std::vector<HWND>& made) { made.push_back(window); }
};

TEST(DeviceContextTest, GetDcUsesTheInstalledBackEndUntilReleased) {
    Wnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"", WS_OVERLAPPED, RECT{0, 0, 10, 10}, nullptr, 0));
    std::vector<HWND> made;
    SetDeviceContextFactory([&](HWND target, DeviceContextArea) -> std::unique_ptr<DeviceContext> {
        return std::make_unique<NotingContext>(target, made);
    });
    HDC dc = GetDC(window.GetSafeHwnd());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(made, std::vector<HWND>{window.GetSafeHwnd()});
    ASSERT_NE(dynamic_cast<NotingContext*>(DeviceContextFromHandle(dc)), nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(0, 0, 238)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(DeviceContextFromHandle(dc)->textColor, 0x00EE0000u);
    EXPECT_EQ(ReleaseDC(window.GetSafeHwnd(), dc), 1);
    EXPECT_EQ(ReleaseDC(window.GetSafeHwnd(), dc), 0);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);  // no longer a context

    SetDeviceContextFactory({});
    HDC plain = GetDC(window.GetSafeHwnd());
    const DeviceContext* base = DeviceContextFromHandle(plain);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(typeid(*base), typeid(DeviceContext));
    ReleaseDC(window.GetSafeHwnd(), plain);
    window.DestroyWindow();
    EXPECT_EQ(GetDC(window.GetSafeHwnd()), nullptr);
}

}  // namespace
}  // namespace platform
