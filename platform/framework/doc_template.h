// Document templates: what makes a document with its frame and view. A template is made
// with the frame's resource id and the runtime classes of the document, the frame and the
// view; the application (or a thread) keeps it.
//
// OpenDocumentFile makes (or, for a single-document template, reuses) the document, makes
// a frame around a new view of it (CreateNewFrame), starts the document (OnNewDocument
// without a path, OnOpenDocument with one) and runs the frame's initial update. A failure
// of any step removes what it made and returns null; when the document or its frame cannot
// be made, the framework's message AFX_IDP_FAILED_TO_CREATE_DOC is shown first. Commands
// that the document does not handle reach its template.
#pragma once

#include <string>

#include "platform/framework/cmd_target.h"
#include "platform/framework/runtime_class.h"

namespace platform {

class Document;
class FrameWnd;

class DocTemplate : public CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    DocTemplate(UINT resourceId, const RuntimeClass* documentClass, const RuntimeClass* frameClass,
                const RuntimeClass* viewClass);
    ~DocTemplate() override;

    UINT GetResourceId() const { return resourceId_; }

    virtual Document* OpenDocumentFile(const char16_t* path, bool makeVisible = true);
    virtual Document* CreateNewDocument();
    // Makes the frame, with style WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, no parent and a
    // context of the view class, the document and this template; null on failure.
    virtual FrameWnd* CreateNewFrame(Document* document, FrameWnd* other);
    virtual void InitialUpdateFrame(FrameWnd* frame, Document* document, bool makeVisible);
    // The title a new document gets.
    virtual void SetDefaultTitle(Document* document);

    virtual void AddDocument(Document* document);
    virtual void RemoveDocument(Document* document);
    Document* GetOnlyDocument() const { return document_; }

protected:
    UINT resourceId_;
    const RuntimeClass* documentClass_;
    const RuntimeClass* frameClass_;
    const RuntimeClass* viewClass_;
    Document* document_ = nullptr;
};

// A template of one document at a time: opening another reuses (re-initialises) it.
class SingleDocTemplate : public DocTemplate {
public:
    using DocTemplate::DocTemplate;
    Document* OpenDocumentFile(const char16_t* path, bool makeVisible = true) override;
};

}  // namespace platform
