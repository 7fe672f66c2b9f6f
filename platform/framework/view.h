// Views: the child window of a frame that shows a document.
//
// A view is created by its frame from the creation context (the view's runtime class and
// the document), adds itself to the document, and removes itself when its window goes; it
// deletes itself after its window's end. Commands try the view and then its document.
// The frame's initial update sends WM_INITIALUPDATE, which calls OnInitialUpdate (by
// default OnUpdate, which invalidates the view).
#pragma once

#include "platform/framework/wnd.h"

namespace platform {

class Document;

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
