// Drag and drop between windows of the process, driven by injected mouse and keyboard
// input: the effects per key state, Escape, leaving a target, windows without a target,
// targets on another thread and the repeated drag over of a resting pointer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "clipboard_test_support.h"
#include "drag_drop_test_support.h"
#include "platform/framework/data_object_source.h"
#include "platform/framework/view.h"
#include "platform/window/tests/window_test_support.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

using test::EventLog;
using test::RecordingDropTarget;

// Popup windows (client area = window) far right of other tests' windows.
constexpr int kScreenX = 3000;

HWND MakeDragWindow(int x, int width, HWND parent = nullptr) {
    const DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    HWND window = test::MakeRecordingWindow("drag window", parent, style);
    MoveWindow(window, parent != nullptr ? x : kScreenX + x, parent != nullptr ? 20 : 0, width, 100,
               FALSE);
    return window;
}

void KeyInput(int key, bool down) {
    InjectKeyInput(GetCurrentThreadId(), key, down);
}

class DragDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = MakeDragWindow(0, 100);
        target_ = MakeDragWindow(200, 200);
        plain_ = MakeDragWindow(500, 100);
        targetObject_.Attach(target_);
        ASSERT_TRUE(dropTarget_.Register(&targetObject_));
        data_.CacheGlobalData(CF_TEXT, test::BlockOf(std::string("dragged")));
    }
    void TearDown() override {
        dropTarget_.Revoke();
        targetObject_.Detach();
        for (int key : {VK_CONTROL, VK_SHIFT, VK_MENU, VK_ESCAPE}) {
            if (GetAsyncKeyState(key) != 0) {
                KeyInput(key, false);
            }
        }
        if (GetAsyncKeyState(VK_LBUTTON) != 0) {
            InjectMouseInput(source_, WM_LBUTTONUP, 0, 0);
        }
        PumpUntilIdle();
        for (HWND window : {source_, target_, plain_}) {
            DestroyWindow(window);
        }
        PumpUntilIdle();
        test::MessageLog::Get().Clear();
    }

    // The left button goes down on the source and the thread takes the press.
    void PressOnSource() {
        InjectMouseInput(source_, WM_LBUTTONDOWN, 10, 10);
        PumpUntilIdle();
    }
    // Runs the drag over the input queued so far.
    HRESULT Drag(DROPEFFECT allowed, DWORD* effect) {
        return DoDragDrop(data_.GetDataObject(), allowed, effect);
    }

    HWND source_ = nullptr;
    HWND target_ = nullptr;
    HWND plain_ = nullptr;
    Wnd targetObject_;
    EventLog log_;
    RecordingDropTarget dropTarget_{log_};
    OleDataSource data_;
};

TEST_F(DragDropTest, TheTargetChoosesFromTheKeysWithinTheAllowedEffects) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        DROPEFFECT allowed;
        DROPEFFECT expected;
    };
    const Case cases[] = {
        {"no key copies", {}, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"Ctrl copies", {VK_CONTROL}, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"Alt moves", {VK_MENU}, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"Shift is refused", {VK_SHIFT}, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {"Ctrl and Shift are refused", {VK_CONTROL, VK_SHIFT}, DROPEFFECT_COPY, DROPEFFECT_NONE},
        {"a copy the source does not allow", {}, DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressOnSource();
        InjectMouseInput(target_, WM_MOUSEMOVE, 50, 60);
        for (int key : c.keys) {
            KeyInput(key, true);
        }
        InjectMouseInput(target_, WM_LBUTTONUP, 50, 60);
        DWORD effect = 0xFF;
        EXPECT_EQ(Drag(c.allowed, &effect), DRAGDROP_S_DROP);
        EXPECT_EQ(effect, c.expected);
        const std::vector<std::string> lines = log_.Take();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "enter L 50,60");
        EXPECT_EQ(lines.back(), c.expected != DROPEFFECT_NONE
                                    ? "drop " + test::EffectText(c.expected) + " 50,60"
                                    : "leave");
        for (int key : c.keys) {
            KeyInput(key, false);
        }
        PumpUntilIdle();
    }
}

TEST_F(DragDropTest, EveryKeyChangeAndMoveAsksTheTargetAgain) {
    PressOnSource();
    InjectMouseInput(target_, WM_MOUSEMOVE, 50, 60);
    InjectMouseInput(target_, WM_MOUSEMOVE, 51, 61);
    KeyInput(VK_CONTROL, true);
    KeyInput(VK_CONTROL, false);
    InjectMouseInput(target_, WM_LBUTTONUP, 52, 62);
    DWORD effect = 0;
    EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // The drag starts where the pointer is now: over the target at the release point.
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{
                               "enter L 52,62", "over L 50,60", "over L 51,61", "over LC 51,61",
                               "over L 51,61", "over - 52,62", "drop copy 52,62"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragDropTest, EscapeCancelsAndTheTargetHearsLeave) {
    PressOnSource();
    InjectMouseInput(target_, WM_MOUSEMOVE, 50, 60);
    KeyInput(VK_ESCAPE, true);
    InjectMouseInput(target_, WM_LBUTTONUP, 50, 60);  // after the cancel: not the drag's
    DWORD effect = 0xFF;
    EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{"enter L 50,60", "over L 50,60", "leave"}));
    MSG message{};
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
}

TEST_F(DragDropTest, APointerThatLeavesForAWindowWithoutATargetDropsNothing) {
    PressOnSource();
    InjectMouseInput(target_, WM_MOUSEMOVE, 50, 60);
    InjectMouseInput(plain_, WM_MOUSEMOVE, 10, 10);
    InjectMouseInput(plain_, WM_LBUTTONUP, 10, 10);
    DWORD effect = 0xFF;
    EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    // The pointer starts over the plain window (where the injection left it).
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{"enter L 50,60", "leave"}));

    PressOnSource();
    InjectMouseInput(plain_, WM_LBUTTONUP, 30, 30);
    EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_TRUE(log_.Take().empty());
}

TEST_F(DragDropTest, AChildWithoutATargetDropsOnItsRegisteredParent) {
    HWND child = MakeDragWindow(20, 50, target_);
    PressOnSource();
    InjectMouseInput(child, WM_LBUTTONUP, 5, 5);
    DWORD effect = 0;
    EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // In the parent's client coordinates.
    EXPECT_EQ(log_.Take(),
              (std::vector<std::string>{"enter L 25,25", "over - 25,25", "drop copy 25,25"}));

    // A revoked target takes nothing.
    dropTarget_.Revoke();
    PressOnSource();
    InjectMouseInput(child, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_TRUE(log_.Take().empty());
    DestroyWindow(child);
}

// Scrolls (and answers copy) near the top of the window; refuses every drop.
class ScrollingDropTarget : public RecordingDropTarget {
public:
    explicit ScrollingDropTarget(EventLog& log) : RecordingDropTarget(log), log_(log) {}
    DROPEFFECT OnDragScroll(Wnd*, DWORD, POINT point) override {
        if (point.y >= 10) {
            return DROPEFFECT_NONE;
        }
        log_.Add("scroll");
        return DROPEFFECT_SCROLL | DROPEFFECT_COPY;
    }
    bool OnDrop(Wnd*, OleDataObject*, DROPEFFECT, POINT) override {
        log_.Add("refuse");
        return false;
    }

private:
    EventLog& log_;
};

TEST_F(DragDropTest, AScrollAnswerStandsForDragOverAndARefusedDropTakesNothing) {
    dropTarget_.Revoke();
    ScrollingDropTarget scrolling(log_);
    ASSERT_TRUE(scrolling.Register(&targetObject_));
    PressOnSource();
    InjectMouseInput(target_, WM_MOUSEMOVE, 50, 5);
    InjectMouseInput(target_, WM_MOUSEMOVE, 50, 50);
    InjectMouseInput(target_, WM_LBUTTONUP, 50, 50);
    DWORD effect = 0xFF;
    EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{"enter L 50,50", "scroll", "over L 50,50",
                                                     "over - 50,50", "refuse"}));
}

// A view that takes every drag as a move and notes the text it was handed.
class DropView : public View {
public:
    explicit DropView(EventLog& log) : log_(log) {}
    DROPEFFECT OnDragEnter(OleDataObject* data, DWORD, POINT) override {
        log_.Add("view enter " + test::DataOf(*data, CF_TEXT));
        return DROPEFFECT_MOVE;
    }
    DROPEFFECT OnDragOver(OleDataObject*, DWORD, POINT) override { return DROPEFFECT_MOVE; }
    bool OnDrop(OleDataObject* data, DROPEFFECT effect, POINT) override {
        log_.Add("view drop " + test::EffectText(effect) + " " + test::DataOf(*data, CF_TEXT));
        return true;
    }

private:
    EventLog& log_;
};

TEST_F(DragDropTest, TheFrameworksTargetHandsTheDragToAView) {
    DropView view(log_);
    view.Attach(plain_);
    OleDropTarget target;
    ASSERT_TRUE(target.Register(&view));
    PressOnSource();
    InjectMouseInput(plain_, WM_LBUTTONUP, 10, 10);
    DWORD effect = 0;
    EXPECT_EQ(Drag(DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_EQ(log_.Take(),
              (std::vector<std::string>{"view enter dragged", "view drop move dragged"}));
    target.Revoke();
    view.Detach();
}

TEST_F(DragDropTest, RegistrationErrors) {
    RecordingDropTarget second(log_);
    EXPECT_FALSE(second.Register(&targetObject_));       // the window has a target
    EXPECT_FALSE(dropTarget_.Register(&targetObject_));  // this target is registered
    test::LoopThread other;
    HWND foreign = nullptr;
    other.Run([&] { foreign = test::MakeRecordingWindow("foreign"); });
    Wnd foreignObject;
    foreignObject.Attach(foreign);
    EXPECT_FALSE(second.Register(&foreignObject));  // a window of another thread
    foreignObject.Detach();
    EXPECT_EQ(RegisterDragDrop(plain_, nullptr), E_INVALIDARG);
    EXPECT_EQ(RevokeDragDrop(plain_), DRAGDROP_E_NOTREGISTERED);
    DWORD effect = 0;
    EXPECT_EQ(DoDragDrop(nullptr, DROPEFFECT_COPY, &effect), E_INVALIDARG);
    EXPECT_EQ(DoDragDrop(data_.GetDataObject(), DROPEFFECT_NONE, &effect), E_INVALIDARG);
    other.Run([&] { DestroyWindow(foreign); });
}

// A drop target on a thread of its own, and a drag run on another thread from a window
// pressed on there.
class DragDropThreadsTest : public ::testing::Test {
protected:
    DragDropThreadsTest()
        : dropTarget_(log_), targetThread_([this] {
              target_ = MakeDragWindow(1000, 200);
              targetObject_.Attach(target_);
              dropTarget_.Register(&targetObject_);
          }) {}

    ~DragDropThreadsTest() override {
        if (dragger_.joinable()) {
            EndDrag();
        }
        targetThread_.Run([this] {
            PumpUntilIdle();  // input the target's window heard
            dropTarget_.Revoke();
            targetObject_.Detach();
            DestroyWindow(target_);
        });
    }

    // Presses on the source window, moves the pointer to `x`,`y` of the target's window,
    // and starts the drag with the effects allowed; returns once it waits for input.
    void StartDrag(DWORD allowed, int x, int y) {
        std::promise<HWND> sourceMade;
        std::promise<void> start;
        dragger_ = std::thread([this, allowed, &sourceMade, &start] {
            draggerId_ = GetCurrentThreadId();
            HWND source = MakeDragWindow(0, 100);
            OleDataSource data;
            data.CacheGlobalData(CF_TEXT, test::BlockOf(std::string("moved")));
            sourceMade.set_value(source);
            start.get_future().wait();
            PumpUntilIdle();  // takes the press
            result_ = DoDragDrop(data.GetDataObject(), allowed, &effect_);
            captureAfter_ = GetCapture();
            DestroyWindow(source);
            dragEnded_.set_value();
        });
        source_ = sourceMade.get_future().get();
        InjectMouseInput(source_, WM_LBUTTONDOWN, 10, 10);
        InjectMouseInput(source_, WM_MOUSEMOVE, 1000 + x, y);
        start.set_value();
        Settle();
    }

    void Settle() { ASSERT_TRUE(WaitForThreadIdle(draggerId_, 5000)); }

    // Waits for the drag to end: false when it still went on after a while (it is then
    // cancelled with Escape).
    bool EndDrag() {
        const bool ended =
            dragEnded_.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!ended) {
            InjectKeyInput(draggerId_, VK_ESCAPE, true);
        }
        dragger_.join();
        return ended;
    }

    VirtualClock clock_;
    EventLog log_;
    RecordingDropTarget dropTarget_;
    Wnd targetObject_;
    HWND target_ = nullptr;
    test::LoopThread targetThread_;
    std::thread dragger_;
    DWORD draggerId_ = 0;
    HWND source_ = nullptr;
    HRESULT result_ = E_FAIL;
    DWORD effect_ = 0;
    HWND captureAfter_ = nullptr;
    std::promise<void> dragEnded_;
};

// The target is called on its own thread; a pointer resting on it is asked again at every
// interval of the message clock.
TEST_F(DragDropThreadsTest, ATargetOnAnotherThreadIsCalledThereAndAskedAgainWhileThePointerRests) {
    StartDrag(DROPEFFECT_MOVE, 50, 60);
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{"enter L 50,60"}));
    EXPECT_EQ(dropTarget_.CallThread(), targetThread_.Id());

    clock_.Advance(kDragOverInterval);
    Settle();
    clock_.Advance(kDragOverInterval);
    Settle();
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{"over L 50,60", "over L 50,60"}));

    InjectKeyInput(draggerId_, VK_MENU, true);
    InjectMouseInput(source_, WM_LBUTTONUP, 1000 + 50, 60);
    InjectKeyInput(draggerId_, VK_MENU, false);  // queued after the drop
    EXPECT_TRUE(EndDrag());
    EXPECT_EQ(result_, DRAGDROP_S_DROP);
    EXPECT_EQ(effect_, DROPEFFECT_MOVE);
    EXPECT_EQ(log_.Take(),
              (std::vector<std::string>{"over LA 50,60", "over A 50,60", "drop move 50,60"}));
    EXPECT_EQ(dropTarget_.CallThread(), targetThread_.Id());
}

// The window system could not give the drag's capture the whole screen: the release goes
// to the window under the pointer, another thread's. The drag still drops there and ends.
TEST_F(DragDropThreadsTest, AReleaseHeardOnlyByAnotherThreadStillEndsTheDrag) {
    StartDrag(DROPEFFECT_COPY, 40, 60);
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{"enter L 40,60"}));

    // Moved on and released over the target, as its own thread hears it.
    targetThread_.Run([&] {
        InjectMouseInput(target_, WM_MOUSEMOVE, 50, 60);
        InjectMouseInput(target_, WM_LBUTTONUP, 50, 60);
    });
    // The drag notices at its next look at the pointer (it asks the target again first).
    clock_.Advance(kDragOverInterval);
    EXPECT_TRUE(EndDrag()) << "the drag still waited for a release";
    EXPECT_EQ(result_, DRAGDROP_S_DROP);
    EXPECT_EQ(effect_, DROPEFFECT_COPY);
    EXPECT_EQ(log_.Take(),
              (std::vector<std::string>{"over L 40,60", "over L 50,60", "drop copy 50,60"}));
    EXPECT_EQ(captureAfter_, nullptr);
}

TEST(DragDetectTest, APressBecomesADragOnlyOnceThePointerLeavesTheDragRectangle) {
    HWND window = MakeDragWindow(0, 100);
    struct Case {
        const char* name;
        std::function<void()> input;
        BOOL expected;
    };
    const Case cases[] = {
        {"moving within the rectangle, then releasing",
         [&] {
             InjectMouseInput(window, WM_MOUSEMOVE, 12, 8);
             InjectMouseInput(window, WM_LBUTTONUP, 12, 8);
         },
         FALSE},
        {"moving out of it", [&] { InjectMouseInput(window, WM_MOUSEMOVE, 13, 10); }, TRUE},
        {"Escape", [&] { InjectKeyInput(GetCurrentThreadId(), VK_ESCAPE, true); }, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InjectMouseInput(window, WM_LBUTTONDOWN, 10, 10);
        PumpUntilIdle();
        c.input();
        EXPECT_EQ(DragDetect(window, POINT{kScreenX + 10, 10}), c.expected);
        EXPECT_EQ(GetCapture(), nullptr);
        InjectMouseInput(window, WM_LBUTTONUP, 10, 10);
        InjectKeyInput(GetCurrentThreadId(), VK_ESCAPE, false);
        PumpUntilIdle();
    }
    // Without the button down there is no drag to detect.
    EXPECT_FALSE(DragDetect(window, POINT{kScreenX + 10, 10}));
    DestroyWindow(window);
    test::MessageLog::Get().Clear();
}

// A source that brings what came while the thread was busy at its `deliverAt`-th read, as a
// display connection does; until then it says that input waits to be read.
class LateInputSource final : public MessageSource {
public:
    LateInputSource(int deliverAt, std::function<void()> deliver)
        : deliverAt_(deliverAt), deliver_(std::move(deliver)) {}
    void Fetch() override {
        if (++reads_ == deliverAt_) {
            deliver_();
        }
    }
    bool Idle() override { return reads_ < deliverAt_; }
    int Descriptor() const override { return -1; }

private:
    int reads_ = 0;
    int deliverAt_;
    std::function<void()> deliver_;
};

// The release and a key typed after it are read together, whichever look of the detection
// reads them: the detection ends at the release, and the key stays for the focus window.
TEST(DragDetectTest, AKeyReadWithTheReleaseIsLeftForTheFocusWindow) {
    HWND window = MakeDragWindow(0, 100);
    for (int read = 1; read <= 4; ++read) {
        SCOPED_TRACE(read);
        InjectMouseInput(window, WM_LBUTTONDOWN, 10, 10);
        PumpUntilIdle();
        SetThreadMessageSource(std::make_shared<LateInputSource>(read, [window] {
            InjectMouseInput(window, WM_LBUTTONUP, 10, 10);
            KeyInput('B', true);
        }));
        EXPECT_FALSE(DragDetect(window, POINT{kScreenX + 10, 10}));
        SetThreadMessageSource(nullptr);
        MSG key{};
        ASSERT_TRUE(PeekMessageW(&key, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
        EXPECT_EQ(key.wParam, static_cast<WPARAM>('B'));
        KeyInput('B', false);
        PumpUntilIdle();
    }
    DestroyWindow(window);
    test::MessageLog::Get().Clear();
}

// The release went to another thread's window (the capture did not hold the whole screen):
// the detection ends without a drag, and the keys typed after it stay for the focus window.
TEST(DragDetectTest, AReleaseHeardOnlyByAnotherThreadEndsTheDetectionAndLeavesTheKeys) {
    HWND window = MakeDragWindow(0, 100);
    HWND other = nullptr;
    test::LoopThread otherThread([&other] { other = MakeDragWindow(1000, 100); });
    InjectMouseInput(window, WM_LBUTTONDOWN, 10, 10);
    PumpUntilIdle();
    otherThread.Run([&other] { InjectMouseInput(other, WM_LBUTTONUP, 10, 10); });
    KeyInput('B', true);
    KeyInput(VK_ESCAPE, true);  // what would end a detection that took the keys

    EXPECT_FALSE(DragDetect(window, POINT{kScreenX + 10, 10}));
    EXPECT_EQ(GetCapture(), nullptr);
    MSG key{};
    ASSERT_TRUE(PeekMessageW(&key, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(key.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(key.wParam, static_cast<WPARAM>('B'));

    KeyInput('B', false);
    KeyInput(VK_ESCAPE, false);
    PumpUntilIdle();
    otherThread.Run([&other] {
        PumpUntilIdle();
        DestroyWindow(other);
    });
    DestroyWindow(window);
    test::MessageLog::Get().Clear();
}

}  // namespace
}  // namespace platform
