// The customisation sheet's test frame.
#include "customize_test_frame.h"

#include "platform/controls/button.h"
#include "platform/controls/list_box.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/frame/tests/customize_test.h"

using namespace platform;

namespace {

// The 0 makes no control of its own: the bar is filled with three buttons from these four entries.
constexpr UINT kMainToolbarIds[] = {32816, 0, 57634, 57637};
constexpr UINT kToolsToolbarIds[] = {32849};

void RegisterCustomizeTestResources() {
    // The static is initialised once per process, so the resources are registered a single time
    // however many frames the tests create.
    static const bool registered = [] {
        RegisterResources(nullptr, &kCustomizeTestResources);
        return true;
    }();
    (void)registered;
}

void OutlineControls(const CommandBar& bar, std::string& outline) {
    for (int at = 0; at < bar.GetCount(); ++at) {
        const CommandBarControl& control = *bar.GetAt(at);
        // A popup's id comes before its bracket, so a popup with id 0 and one item reads " 0 [
        // 32849 ]", and an empty one " 0 [ ]".
        outline += " " + std::to_string(control.id);
        if (const CommandBar* popup = control.GetCommandBar()) {
            outline += " [";
            OutlineControls(*popup, outline);
            outline += " ]";
        }
    }
}

}  // namespace

CustomizeTestFrame::CustomizeTestFrame(DWORD style) {
    // The order matters: the bars need the window's handle, and filling them needs the menu
    // resource to be registered.
    RegisterCustomizeTestResources();
    CreateEx(0, nullptr, u"Customised frame", WS_OVERLAPPED | WS_CAPTION | style,
             RECT{40, 40, 40 + 400, 40 + 200}, nullptr, 0);
    bars_ = std::make_unique<CommandBars>(hwnd_);
    BuildDefaultBars(*bars_);
}

CustomizeTestFrame::~CustomizeTestFrame() {
    // The bars were made for this window, so they go while its handle is still valid.
    bars_.reset();
    DestroyWindow();
}

void CustomizeTestFrame::BuildDefaultBars(CommandBars& bars) {
    // Being static, this can be called with bars that belong to no frame, so it registers the
    // resources itself and does not count on the constructor.
    RegisterCustomizeTestResources();
    bars.SetMenu(u"Menu Bar", kTestMainMenu);
    bars.LoadToolbar(bars.AddToolbar(u"Main Toolbar", kTestMainToolbar), kMainToolbarIds,
                     static_cast<int>(std::size(kMainToolbarIds)));
    bars.LoadToolbar(bars.AddToolbar(u"Tools", kTestToolsToolbar), kToolsToolbarIds,
                     static_cast<int>(std::size(kToolsToolbarIds)));
}

void CustomizeTestFrame::ResetCommandBar(CommandBar& bar) {
    // Every request is recorded, but only the main toolbar is filled again; for another bar the
    // record is all that happens.
    resets.push_back(bar.GetTitle());
    if (bar.GetBarId() == kTestMainToolbar) {
        bars_->LoadToolbar(&bar, kMainToolbarIds, static_cast<int>(std::size(kMainToolbarIds)));
    }
}

void CustomizeTestFrame::OnToggleMenuBar() {
    commands.push_back(IDM_FRAME_VIEW_MENU_BAR);
    // A plain flip, so running the command twice restores the bar. Cancel in the sheet relies on
    // that for the main toolbar's toggle below.
    bars_->GetMenuBar()->visible = !bars_->GetMenuBar()->visible;
}

void CustomizeTestFrame::OnToggleToolbar() {
    commands.push_back(IDM_FRAME_VIEW_TOOLBAR);
    CommandBar* toolbar = bars_->FindCommandBar(kTestMainToolbar);
    toolbar->visible = !toolbar->visible;
}

const MessageMap* CustomizeTestFrame::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&CustomizeTestFrame::OnToggleMenuBar>(IDM_FRAME_VIEW_MENU_BAR),
        MapCommand<&CustomizeTestFrame::OnToggleToolbar>(IDM_FRAME_VIEW_TOOLBAR),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

std::string BarsOutline(const CommandBars& bars) {
    std::string outline;
    for (int at = 0; at < bars.GetCount(); ++at) {
        const CommandBar& bar = *bars.GetAt(at);
        // The menu bar's own controls are left out, so only its visibility shows up in a
        // comparison.
        if (bar.GetType() == CommandBarType::MenuBar) {
            outline += bar.visible ? "menu" : "menu hidden";
        } else {
            outline += std::to_string(bar.GetBarId()) + (bar.visible ? ":" : " hidden:");
            OutlineControls(bar, outline);
        }
        outline += "\n";
    }
    return outline;
}

HWND FindSheetItem(HWND sheet, UINT id) {
    // Two levels are searched: the sheet's own children, such as the tab control, and the direct
    // children of each, which are the controls on the pages. Hidden pages are walked too, so a
    // control is found whichever tab is in front.
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongPtrW(child, GWLP_ID) == static_cast<LONG_PTR>(id)) {
            return child;
        }
        if (const HWND item = GetDlgItem(child, static_cast<int>(id))) {
            return item;
        }
    }
    return nullptr;
}

void ResetSheetBar(HWND sheet, const std::u16string& name) {
    const HWND list = FindSheetItem(sheet, IDC_CUSTOMIZE_TOOLBAR_LIST);
    const HWND reset = FindSheetItem(sheet, IDC_CUSTOMIZE_RESET);
    const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name.c_str()));
    // LB_SETCURSEL sends the page no notification; the BN_CLICKED that follows, sent straight to
    // the button's parent, is all the page hears. No mouse input is involved.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(reset), WM_COMMAND, MAKEWPARAM(IDC_CUSTOMIZE_RESET, BN_CLICKED),
                 reinterpret_cast<LPARAM>(reset));
}
