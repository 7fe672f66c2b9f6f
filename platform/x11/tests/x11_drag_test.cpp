// Drag and drop between two top-level X windows of the process, each on its own thread: a
// drag started with XTest on one window (after DragDetect, as views start theirs) follows
// the pointer onto the other, whose drop target takes the data on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "platform/framework/clipboard.h"
#include "platform/framework/data_object_source.h"
#include "platform/framework/drag_drop.h"
#include "platform/threads.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

// A drop target that takes copies of text and keeps what it saw.
class DragTextTarget : public IDropTarget {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = this;
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT DragEnter(IDataObject*, DWORD, POINT, DWORD* effect) override {
        entered = true;
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragOver(DWORD, POINT, DWORD* effect) override {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(IDataObject* data, DWORD, POINT point, DWORD* effect) override {
        dropThread = GetCurrentThreadId();
        dropPoint = point;
        const FORMATETC format = ContentFormat(CF_UNICODETEXT);
        STGMEDIUM medium{};
        if (SUCCEEDED(data->GetData(&format, &medium))) {
            const auto* text = static_cast<const char16_t*>(GlobalLock(medium.hGlobal));
            dropped = text != nullptr ? text : u"";
            GlobalUnlock(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }

    std::atomic<bool> entered{false};
    DWORD dropThread = 0;
    POINT dropPoint{};
    std::u16string dropped;
};

TEST(X11DragTest, ADragCarriesDataToAWindowOfAnotherThread) {
    ONDREL_REQUIRE_XSERVER();
    DragTextTarget dropTarget;
    std::promise<HWND> targetMade;
    DWORD targetThreadId = 0;
    std::thread targetThread([&] {
        targetThreadId = GetCurrentThreadId();
        const HWND window = x11test::MakeRecordingWindow(
            u"drop here", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 100, 200, 150);
        EXPECT_EQ(RegisterDragDrop(window, &dropTarget), S_OK);
        targetMade.set_value(window);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
        RevokeDragDrop(window);
        DestroyWindow(window);
    });
    const HWND target = targetMade.get_future().get();
    const HWND source = x11test::MakeRecordingWindow(
        u"drag from here", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    ASSERT_TRUE(x11test::PumpUntil([&] {
        return x11test::IsMappedOnServer(X11WindowOf(source)) &&
               x11test::IsMappedOnServer(X11WindowOf(target));
    }));
    const RECT from = x11test::ServerGeometry(X11WindowOf(source));
    const RECT to = x11test::ServerGeometry(X11WindowOf(target));
    const POINT press{from.left + 50, from.top + 50};
    x11test::MovePointer(press.x, press.y);
    x11test::PressButton(1, true);
    ASSERT_TRUE(x11test::PumpUntil([] { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; }));

    // The user: out of the drag rectangle, then, once the drag runs, across to the target
    // in steps, and the button up over it.
    std::atomic<bool> dragging{false};
    const POINT drop{to.left + 70, to.top + 40};
    const DWORD sourceThreadId = GetCurrentThreadId();
    std::thread user([&] {
        x11test::MovePointer(press.x + 10, press.y);
        for (int wait = 0; wait < 500 && !dragging; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int x = press.x + 10; x < drop.x; x += 60) {
            x11test::MovePointer(x, drop.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        x11test::MovePointer(drop.x, drop.y);
        for (int wait = 0; wait < 500 && !dropTarget.entered; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!dropTarget.entered) {
            // A drag that lost the pointer would wait for a release it never hears.
            InjectKeyInput(sourceThreadId, VK_ESCAPE, true);
            InjectKeyInput(sourceThreadId, VK_ESCAPE, false);
        }
        x11test::PressButton(1, false);
    });
    EXPECT_TRUE(DragDetect(source, press));
    OleDataSource data;
    const std::u16string text = u"dragged across";
    data.CacheGlobalData(CF_UNICODETEXT,
                         GlobalFromBytes(text.c_str(), (text.size() + 1) * sizeof(char16_t)));
    dragging = true;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data.GetDataObject(), DROPEFFECT_COPY, &effect);
    user.join();

    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_TRUE(dropTarget.entered);
    EXPECT_EQ(dropTarget.dropped, text);
    EXPECT_EQ(dropTarget.dropThread, targetThreadId);
    EXPECT_EQ(dropTarget.dropPoint.x, drop.x);
    EXPECT_EQ(dropTarget.dropPoint.y, drop.y);
    PostThreadMessageW(targetThreadId, WM_QUIT, 0, 0);
    targetThread.join();
    DestroyWindow(source);
}

}  // namespace
}  // namespace platform
