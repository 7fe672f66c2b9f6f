// Views: the child window of a frame that shows a document.
//
// A view is created by its frame from the creation context (the view's runtime class and
// the document), adds itself to the document, and removes itself when its window goes; it
// deletes itself after its window's end. Commands try the view and then its document.
// The frame's initial update sends WM_INITIALUPDATE, which calls OnInitialUpdate (by
// default OnUpdate, which invalidates the view).
#pragma once

#include "platform/framework/drag_drop.h"
#include "platform/framework/wnd.h"

namespace platform {

class Document;
class OleDataObject;

class View : public Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    Document* GetDocument() const { return document_; }
    // Set by the document as it adds or removes the view.
    void SetDocument(Document* document) { document_ = document; }

    virtual void OnInitialUpdate();
    virtual void OnUpdate(View* sender, LPARAM hint, CmdTarget* hintObject);
    // Called by the frame as the view becomes (or stops being) its active view.
    virtual void OnActivateView(bool activate, View* activated, View* deactivated);

    // A drag over the view, while an OleDropTarget is registered for its window (see
    // ole_drop_target.h; points in client coordinates). By default no drop is taken.
    virtual DROPEFFECT OnDragEnter(OleDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
    virtual DROPEFFECT OnDragOver(OleDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
    virtual void OnDragLeave() {}
    virtual bool OnDrop(OleDataObject*, DROPEFFECT, POINT) { return false; }
    virtual DROPEFFECT OnDropEx(OleDataObject*, DROPEFFECT, DROPEFFECT, POINT) {
        return static_cast<DROPEFFECT>(-1);
    }
    virtual DROPEFFECT OnDragScroll(DWORD, POINT) { return DROPEFFECT_NONE; }

    bool OnCmdMsg(CommandRequest& request) override;
    void PostNcDestroy() override;

protected:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

private:
    Document* document_ = nullptr;
};

}  // namespace platform
