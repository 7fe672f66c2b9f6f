// Frames: the top-level window of a document's views.
//
// LoadFrame creates the frame window; when its creation context names a view class, the
// frame creates that view as its child AFX_IDW_PANE_FIRST, which fills its client area.
// The active view gets the focus when the frame does, and is the first stop of command
// routing: commands go to the active view (and on to its document and template), then to
// the frame, then to the application.
//
// InitialUpdateFrame makes a view active when none is, sends WM_INITIALUPDATE to the
// views, updates the caption and shows the frame with the application's show command.
// The caption, with FWS_ADDTOTITLE, is "<document title> - <application name>".
//
// Closing (WM_CLOSE) asks the active document (CanCloseFrame); the last frame of a
// document closes the document, any other frame only destroys itself. A frame deletes
// itself after its window's end.
//
// Bars: a frame hosts the bars it draws itself (SetFrameBars, frame_bars.h) and its control
// bars (control_bar.h). RecalcLayout (on every WM_SIZE) places the frame bars first, then
// the visible control bars among its children in their z-order, each along its edge inside
// what is left, and gives the rest to the view. The frame paints the frame bars, passes
// every message for itself or its descendants to them before its own shortcuts, and at idle
// time (WM_IDLEUPDATECMDUI) has the frame bars and the control bars update their items
// from its command route. The key indicators of a status bar take their state from the
// keyboard: ID_INDICATOR_CAPS is enabled while Caps Lock is on, ID_INDICATOR_NUM while Num
// Lock is on.
#pragma once

#include "platform/framework/runtime_class.h"
#include "platform/framework/wnd.h"

namespace platform {

class CmdUI;
class ControlBar;
class DocTemplate;
class FrameBars;
class Document;
class View;

// The id of the first (and usually only) view of a frame.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// Frame styles: the document's title goes into the caption.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// The status bar's key indicators.
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;

// What a frame is created with: the view class to create, the document it shows, its
// template.
struct CreateContext {
    const RuntimeClass* newViewClass = nullptr;
    Document* currentDoc = nullptr;
    DocTemplate* newDocTemplate = nullptr;
};

class FrameWnd : public Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // `resourceId` names the frame's resources (menu, accelerators, icon, title string).
    virtual bool LoadFrame(UINT resourceId, DWORD style, Wnd* parent, CreateContext* context);
    UINT GetResourceId() const { return resourceId_; }

    View* GetActiveView() const { return activeView_; }
    void SetActiveView(View* view);
    Document* GetActiveDocument() const;
    // The frame's view created from the context (null when the context names none).
    View* CreateView(CreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    virtual void InitialUpdateFrame(Document* document, bool makeVisible);
    virtual void ActivateFrame(int showCommand);
    virtual void OnUpdateFrameTitle();
    // Places the bars along the edges and the view over the rest (see the file comment).
    virtual void RecalcLayout();
    // The bars the frame draws itself (null: none).
    void SetFrameBars(FrameBars* bars);
    FrameBars* GetFrameBars() const { return frameBars_; }
    // Shows or hides a control bar and lays the frame out again (later, with `delay`, at
    // the next WM_SIZE or RecalcLayout).
    void ShowControlBar(ControlBar* bar, bool show, bool delay);

    bool IsFrameWnd() const override { return true; }
    // Key messages for the frame or its views pass the accelerator table of the frame's
    // resource id first.
    bool PreTranslateMessage(MSG* message) override;
    bool OnCmdMsg(CommandRequest& request) override;
    void PostNcDestroy() override;

protected:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnUpdateKeyIndicator(CmdUI* ui);

private:
    UINT resourceId_ = 0;
    View* activeView_ = nullptr;
    FrameBars* frameBars_ = nullptr;
};

}  // namespace platform
