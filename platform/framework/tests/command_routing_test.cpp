// Command routing through view, document, frame and application; update handlers; control
// notifications and their reflection to the control.
#include <gtest/gtest.h>

#include <memory>

#include "framework_test_support.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/window/window_test_hooks.h"
#include "test_registration.h"

namespace platform {
namespace {

// Builds a small application, document, view and frame whose command handlers only add a line to
// this log, then sends commands to the frame and reads from the log who answered. Each class lists
// its entries in a static table and names its base class when it makes the map. The fixture opens
// a document through a template and works with the frame and view that come with it. The log is
// shared by all tests, and Take empties it as it returns the lines, so each check sees only what
// came since the last one. Further tests cover a frame that refuses creation, accelerator keys,
// and messages that a parent gives back to its control.
test::EventLog routeLog;

constexpr UINT kViewCommand = 40001;
constexpr UINT kDocCommand = 40002;
constexpr UINT kFrameCommand = 40003;
constexpr UINT kAppCommand = 40004;
constexpr UINT kSharedCommand = 40005;  // handled by all four: the view wins
constexpr UINT kDisabledCommand = 40006;
// No class here has an entry for it, so it shows what happens at the end of the route.
constexpr UINT kUnhandledCommand = 40007;
constexpr UINT kRangeFirst = 40100;
constexpr UINT kRangeLast = 40109;
constexpr UINT kPassedOnCommand = 40008;  // the view's update handler passes it on

class RouteApp : public WinApp {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The name appears in the frame's title, as in "Untitled - Route".
    RouteApp() : WinApp(u"Route") {}
    void OnApp() { routeLog.Add("app app"); }
    void OnShared() { routeLog.Add("app shared"); }
};

// The table and the map are static because the address of the map is returned and must outlast the
// call.
const MessageMap* RouteApp::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&RouteApp::OnApp>(kAppCommand),
        MapCommand<&RouteApp::OnShared>(kSharedCommand),
    };
    static const MessageMap map = MessageMap::Of<WinApp>(entries);
    return &map;
}

class RouteDoc : public Document {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    void OnDoc() { routeLog.Add("doc doc"); }
    void OnShared() { routeLog.Add("doc shared"); }
    // Sets the check mark alone; the item stays enabled without a call to Enable.
    void OnUpdatePassedOn(CmdUI* ui) { ui->SetCheck(1); }
};

const MessageMap* RouteDoc::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&RouteDoc::OnDoc>(kDocCommand),
        MapCommand<&RouteDoc::OnShared>(kSharedCommand),
        MapUpdateCommand<&RouteDoc::OnUpdatePassedOn>(kPassedOnCommand),
    };
    static const MessageMap map = MessageMap::Of<Document>(entries);
    return &map;
}

class RouteView : public View {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    void OnView() { routeLog.Add("view view"); }
    void OnShared() { routeLog.Add("view shared"); }
    // Its line must not appear in the log: the update handler disables the command, and the route
    // has to honour that when the command is sent.
    void OnDisabled() { routeLog.Add("view disabled"); }
    // Logs the offset in the range, so 40103 gives "view range 3".
    void OnRange(UINT id) { routeLog.Add("view range " + std::to_string(id - kRangeFirst)); }
    void OnUpdateView(CmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(1);
    }
    void OnUpdateDisabled(CmdUI* ui) { ui->Enable(false); }
    // True for 40102 alone, so that item gets check 1 and its neighbour 40101 gets 0.
    void OnUpdateRange(CmdUI* ui) { ui->SetRadio(ui->id == kRangeFirst + 2); }
    // Sets nothing itself, so the check mark seen by the test can only come from the document's
    // handler.
    void OnUpdatePassedOn(CmdUI* ui) { ui->ContinueRouting(); }
    // The view is first in the route, so the command made from Ctrl+N ends here and leaves a line
    // in the log.
    void OnFileNew() { routeLog.Add("view new"); }
};

// Commands and their update handlers are separate entries under the same id. An id may have only
// one of the two: kSharedCommand has no update entry, and kPassedOnCommand no command entry.
const MessageMap* RouteView::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&RouteView::OnView>(kViewCommand),
        MapCommand<&RouteView::OnShared>(kSharedCommand),
        MapCommand<&RouteView::OnDisabled>(kDisabledCommand),
        MapCommandRange<&RouteView::OnRange>(kRangeFirst, kRangeLast),
        MapUpdateCommand<&RouteView::OnUpdateView>(kViewCommand),
        MapUpdateCommand<&RouteView::OnUpdateDisabled>(kDisabledCommand),
        MapUpdateCommandRange<&RouteView::OnUpdateRange>(kRangeFirst, kRangeLast),
        MapUpdateCommand<&RouteView::OnUpdatePassedOn>(kPassedOnCommand),
        MapCommand<&RouteView::OnFileNew>(ID_FILE_NEW),
    };
    static const MessageMap map = MessageMap::Of<View>(entries);
    return &map;
}

class RouteFrame : public FrameWnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    void OnFrame() { routeLog.Add("frame frame"); }
    void OnShared() { routeLog.Add("frame shared"); }
};

const MessageMap* RouteFrame::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&RouteFrame::OnFrame>(kFrameCommand),
        MapCommand<&RouteFrame::OnShared>(kSharedCommand),
    };
    static const MessageMap map = MessageMap::Of<FrameWnd>(entries);
    return &map;
}

class CommandRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTestResources();
        auto docTemplate = std::make_unique<SingleDocTemplate>(
            IDR_MAIN, RuntimeClass::Of<RouteDoc>(), RuntimeClass::Of<RouteFrame>(),
            RuntimeClass::Of<RouteView>());
        // The plain pointer is taken before the move hands the template to the application, which
        // owns it from then on.
        docTemplate_ = docTemplate.get();
        app_.AddDocTemplate(std::move(docTemplate));
        // A null path asks for a new untitled document and not for a file.
        document_ = docTemplate_->OpenDocumentFile(nullptr);
        ASSERT_NE(document_, nullptr);
        view_ = document_->GetViews().front();
        frame_ = view_->GetParentFrame();
        frameWindow_ = frame_->GetSafeHwnd();
        // Drops whatever was logged while the frame was being built.
        routeLog.Take();
    }
    void TearDown() override {
        // A test may have closed the frame itself. A live one is destroyed here, while app_ and
        // its template still exist, because members go only after TearDown.
        if (IsWindow(frameWindow_)) {
            DestroyWindow(frameWindow_);
        }
        PumpUntilIdle();
    }
    HWND frameWindow() const { return frameWindow_; }

    // Made anew for each test, as GoogleTest builds a fixture object per test. The pointers below
    // are borrowed and not deleted by the fixture.
    RouteApp app_;
    DocTemplate* docTemplate_ = nullptr;
    Document* document_ = nullptr;
    View* view_ = nullptr;
    FrameWnd* frame_ = nullptr;
    HWND frameWindow_ = nullptr;
};

TEST_F(CommandRoutingTest, TheTemplateBuildsAFrameAroundAViewOfTheDocument) {
    EXPECT_EQ(frame_->GetActiveView(), view_);
    EXPECT_EQ(frame_->GetActiveDocument(), document_);
    EXPECT_EQ(docTemplate_->GetOnlyDocument(), document_);
    EXPECT_TRUE(IsWindowVisible(frameWindow()));
    EXPECT_EQ(frame_->GetWindowText(), u"Untitled - Route");
    document_->SetTitle(u"host");
    EXPECT_EQ(frame_->GetWindowText(), u"host - Route");
    EXPECT_EQ(GetFocus(), view_->GetSafeHwnd());
    // The view fills the frame's client area.
    RECT client{};
    // Client rectangles start at 0,0, so comparing right and bottom compares the sizes.
    RECT pane{};
    GetClientRect(frameWindow(), &client);
    GetClientRect(view_->GetSafeHwnd(), &pane);
    EXPECT_EQ(pane.right, client.right);
    EXPECT_EQ(pane.bottom, client.bottom);
}

TEST_F(CommandRoutingTest, CommandsGoFromTheViewToTheDocumentTheFrameAndTheApplication) {
    // An empty list means that no handler ran.
    const struct {
        UINT id;
        std::vector<std::string> handled;
    } cases[] = {
        {kViewCommand, {"view view"}},
        {kDocCommand, {"doc doc"}},
        {kFrameCommand, {"frame frame"}},
        {kAppCommand, {"app app"}},
        {kSharedCommand, {"view shared"}},
        {kRangeFirst + 3, {"view range 3"}},
        {kDisabledCommand, {}},  // its update handler disables it
        {kUnhandledCommand, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.id);
        // Only the id is given. With a zero high word and no control handle, the message looks
        // like one from a menu.
        SendMessageW(frameWindow(), WM_COMMAND, testCase.id, 0);
        EXPECT_EQ(routeLog.Take(), testCase.handled);
    }
}

TEST_F(CommandRoutingTest, UpdateHandlersEnableCheckAndDisableItems) {
    // The flag is passed to DoUpdate, handled is the result expected from it, and the last two
    // fields are the state afterwards.
    const struct {
        UINT id;
        bool disableIfNoHandler;
        bool handled;
        bool enabled;
        int check;
    } cases[] = {
        {kViewCommand, true, true, true, 1},        {kDisabledCommand, true, true, false, 0},
        {kRangeFirst + 2, true, true, true, 1},     {kRangeFirst + 1, true, true, true, 0},
        {kPassedOnCommand, true, true, true, 1},  // the view passes it on to the document
        {kDocCommand, true, false, true, 0},      // no update handler, but a command handler
        {kUnhandledCommand, true, false, false, 0}, {kUnhandledCommand, false, false, true, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.id);
        // A new object starts enabled and unchecked, as the last case shows, so nothing carries
        // over between cases.
        CmdUI ui(testCase.id);
        // kDocCommand returns false, since it has no update handler, yet stays enabled because the
        // document handles the command. kUnhandledCommand has neither, so the flag alone decides:
        // true disables it, false leaves it enabled.
        EXPECT_EQ(ui.DoUpdate(*frame_, testCase.disableIfNoHandler), testCase.handled);
        EXPECT_EQ(ui.enabled, testCase.enabled);
        EXPECT_EQ(ui.check, testCase.check);
    }
    // Asking for the state must not run any command handler.
    EXPECT_TRUE(routeLog.Take().empty());
}

TEST_F(CommandRoutingTest, ClosingTheLastFrameClosesTheDocument) {
    // Sending, unlike posting, returns only after the close has been handled, so the checks need
    // no message loop.
    SendMessageW(frameWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frameWindow()));
    EXPECT_EQ(docTemplate_->GetOnlyDocument(), nullptr);
    // The template opens a new one.
    Document* next = docTemplate_->OpenDocumentFile(nullptr);
    ASSERT_NE(next, nullptr);
    // Hands the new frame's window to TearDown. The other members still point to what was closed
    // and must not be used after this.
    frameWindow_ = next->GetViews().front()->GetParentFrame()->GetSafeHwnd();
}

// A frame that refuses its creation.
class RefusingFrame : public FrameWnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // A result of -1 from WM_CREATE makes Windows give up creating the window.
    LRESULT OnCreateRefused(WPARAM, LPARAM) { return -1; }
};

const MessageMap* RefusingFrame::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&RefusingFrame::OnCreateRefused>(WM_CREATE),
    };
    static const MessageMap map = MessageMap::Of<FrameWnd>(entries);
    return &map;
}

TEST(DocTemplateTest, AFrameThatCannotBeMadeIsReportedAndLeavesNothing) {
    RouteApp app;
    SingleDocTemplate refusing(IDR_MAIN, RuntimeClass::Of<RouteDoc>(),
                               RuntimeClass::Of<RefusingFrame>(), RuntimeClass::Of<RouteView>());
    std::vector<std::u16string> boxes;
    // Answers the prompt in code, so that no box waits for a user, and keeps its text for the
    // check below.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        boxes.push_back(prompt.text);
        return IDOK;
    });
    EXPECT_EQ(refusing.OpenDocumentFile(nullptr), nullptr);
    // The responder refers to the local list, so it is removed before the test ends.
    SetModalResponder({});
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"The document could not be created."});
    EXPECT_EQ(refusing.GetOnlyDocument(), nullptr);
}

// Dispatches what the thread can retrieve now, with the framework's pre-translation.
void PumpRoutedMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Accelerators are tried first. A key taken as one must not be dispatched too, or the view
        // would also get it as ordinary input.
        if (!AfxPreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Presses the keys in order and releases them in reverse, so modifiers listed first are held
// around the rest: Ctrl down, N down, N up, Ctrl up. Injected keys wait as input of this thread
// until the pump at the end retrieves them.
void TypeKeys(std::initializer_list<int> keys) {
    for (int key : keys) {
        InjectKeyInput(GetCurrentThreadId(), key, true);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        InjectKeyInput(GetCurrentThreadId(), *key, false);
    }
    PumpRoutedMessages();
}

TEST_F(CommandRoutingTest, TheFramesAcceleratorsTurnKeysIntoRoutedCommands) {
    // Keys go to the window with the focus, so the rest means nothing unless that is the view.
    ASSERT_EQ(GetFocus(), view_->GetSafeHwnd());
    TypeKeys({VK_CONTROL, 'N'});
    EXPECT_EQ(routeLog.Take(), std::vector<std::string>{"view new"});
    TypeKeys({'N'});  // without Ctrl: an ordinary key of the view
    // The extra Shift makes this a different combination from Ctrl+N, so no command may follow.
    // One check covers this and the plain key before it.
    TypeKeys({VK_SHIFT, VK_CONTROL, 'N'});
    EXPECT_TRUE(routeLog.Take().empty());
}

// A control that handles its own click and colour request, inside a parent that also
// listens for the click and for notifications.
constexpr UINT kControlId = 1001;
// The control has an entry for the first code only; the second finds none there and goes on to the
// parent.
constexpr UINT kNotifyCode = 0xFFFFFFF0;
constexpr UINT kOtherCode = 0xFFFFFFF1;

class ReflectingControl : public Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    void OnReflectedClick() { routeLog.Add("control click"); }
    // The value stored in the result becomes what the sender of WM_NOTIFY gets back, here 5.
    void OnReflectedNotify(NMHDR*, LRESULT* result) {
        routeLog.Add("control notify");
        *result = 5;
    }
    // The return value travels back through the parent to whoever sent the colour request.
    LRESULT OnColor(WPARAM, LPARAM) { return 0x1234; }
};

// Reflected entries name a code or message but no control id, since the control only gets back
// what concerns itself.
const MessageMap* ReflectingControl::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapReflectedCommand<&ReflectingControl::OnReflectedClick>(BN_CLICKED),
        MapReflectedNotify<&ReflectingControl::OnReflectedNotify>(kNotifyCode),
        MapReflectedMessage<&ReflectingControl::OnColor>(WM_CTLCOLORSTATIC),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

class NotifiedParent : public Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Has the same id as the control's click, so a line from here shows that the control did not
    // take the command.
    void OnClick() { routeLog.Add("parent click"); }
    void OnOther(NMHDR* header, LRESULT* result) {
        routeLog.Add("parent notify " + std::to_string(header->idFrom));
        *result = 9;
    }
};

const MessageMap* NotifiedParent::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&NotifiedParent::OnClick>(kControlId),
        MapNotify<&NotifiedParent::OnOther>(kOtherCode, kControlId),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

TEST(CommandReflectionTest, TheControlHandlesWhatItsParentReflectsBeforeTheParent) {
    NotifiedParent parent;
    ReflectingControl control;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_OVERLAPPED, RECT{0, 0, 100, 100}, nullptr, 0));
    // For a child window the last argument is its control id, the one the parent's entries are
    // matched against.
    ASSERT_TRUE(
        control.CreateEx(0, nullptr, u"", WS_CHILD, RECT{0, 0, 10, 10}, &parent, kControlId));
    // The handle in lParam marks a command as coming from a control. BN_CLICKED is 0, so the click
    // below and the later menu command have the same wParam and differ only in this.
    const LPARAM controlWindow = reinterpret_cast<LPARAM>(control.GetSafeHwnd());

    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kControlId, BN_CLICKED), controlWindow);
    NMHDR reflected{control.GetSafeHwnd(), kControlId, kNotifyCode};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&reflected)), 5);
    NMHDR other{control.GetSafeHwnd(), kControlId, kOtherCode};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&other)), 9);
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, 0, controlWindow), 0x1234);
    // A click that comes from a menu (no control) reaches the parent's command entry.
    parent.SendMessage(WM_COMMAND, kControlId, 0);
    // Five messages give four lines, because the colour handler logs nothing. The single "parent
    // click" belongs to the menu command, so the control's own click stopped at the control.
    EXPECT_EQ(routeLog.Take(), (std::vector<std::string>{"control click", "control notify",
                                                         "parent notify 1001", "parent click"}));
    EXPECT_EQ(Wnd::FromHandle(control.GetSafeHwnd()), &control);
    // Destroying the parent takes its child window along, and both objects must let go of their
    // handles.
    parent.DestroyWindow();
    EXPECT_EQ(control.GetSafeHwnd(), nullptr);
    EXPECT_EQ(parent.GetSafeHwnd(), nullptr);
}

}  // namespace
}  // namespace platform
