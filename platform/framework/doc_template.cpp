// Document templates: making documents and frames.
#include "platform/framework/doc_template.h"

#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/framework_resources.h"
#include "platform/framework/message_box.h"

namespace platform {

// Builds a document, then a frame around a view of it, then starts the document and updates the
// frame, each step through a virtual method. The template remembers one document, and AddDocument
// and RemoveDocument keep that pointer and the document's pointer back in step. Until a frame
// exists a failure deletes the document directly; after that the document goes by way of its
// frame's window.
const MessageMap* DocTemplate::ThisMessageMap() {
    static const MessageMap map{&CmdTarget::ThisMessageMap, nullptr, 0};
    return &map;
}

DocTemplate::DocTemplate(UINT resourceId, const RuntimeClass* documentClass,
                         const RuntimeClass* frameClass, const RuntimeClass* viewClass)
    : resourceId_(resourceId),
      documentClass_(documentClass),
      frameClass_(frameClass),
      viewClass_(viewClass) {}

// A document may outlive its template; without this it would still pass commands to the template
// and call RemoveDocument on it.
DocTemplate::~DocTemplate() {
    if (document_ != nullptr) {
        document_->SetDocTemplate(nullptr);
    }
}

void DocTemplate::AddDocument(Document* document) {
    document_ = document;
    document->SetDocTemplate(this);
}

void DocTemplate::RemoveDocument(Document* document) {
    // AddDocument overwrites the pointer, so an earlier document can still be linked here; its
    // removal must not forget the newer one.
    if (document_ == document) {
        document_ = nullptr;
    }
    document->SetDocTemplate(nullptr);
}

Document* DocTemplate::CreateNewDocument() {
    if (documentClass_ == nullptr) {
        return nullptr;
    }
    CmdTarget* object = documentClass_->createObject();
    auto* document = dynamic_cast<Document*>(object);
    if (document == nullptr) {
        // Reached with an object of another class or with null, for which delete does nothing.
        delete object;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

FrameWnd* DocTemplate::CreateNewFrame(Document* document, FrameWnd*) {
    if (frameClass_ == nullptr) {
        return nullptr;
    }
    CmdTarget* object = frameClass_->createObject();
    auto* frame = dynamic_cast<FrameWnd*>(object);
    if (frame == nullptr) {
        delete object;
        return nullptr;
    }
    CreateContext context{viewClass_, document, this};
    // A frame whose creation was refused has deleted itself at its window's end.
    if (!frame->LoadFrame(resourceId_, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        return nullptr;
    }
    return frame;
}

void DocTemplate::InitialUpdateFrame(FrameWnd* frame, Document* document, bool makeVisible) {
    frame->InitialUpdateFrame(document, makeVisible);
}

void DocTemplate::SetDefaultTitle(Document* document) {
    document->SetTitle(u"Untitled");
}

Document* DocTemplate::OpenDocumentFile(const char16_t* path, bool makeVisible) {
    Document* document = CreateNewDocument();
    if (document == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // The document stays while a failed frame takes its views away again.
    const bool autoDelete = document->autoDelete;
    // With the flag on, removing the last view would close and delete the document inside
    // CreateNewFrame, and the delete below would be a second one.
    document->autoDelete = false;
    FrameWnd* frame = CreateNewFrame(document, nullptr);
    // Restored before the result is checked, so that a document with a frame again goes with its
    // last view.
    document->autoDelete = autoDelete;
    if (frame == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete document;
        return nullptr;
    }
    // Set once the frame exists, so that its caption follows, and before the start, which may then
    // choose another title.
    SetDefaultTitle(document);
    const bool started =
        path == nullptr ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!started) {
        frame->DestroyWindow();  // closes the document with its last view
        return nullptr;
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

Document* SingleDocTemplate::OpenDocumentFile(const char16_t* path, bool makeVisible) {
    // The remembered document is started again in its present frame, with no new view or initial
    // update. A failed restart returns null but leaves document and frame standing.
    Document* document = GetOnlyDocument();
    if (document == nullptr) {
        return DocTemplate::OpenDocumentFile(path, makeVisible);
    }
    const bool started =
        path == nullptr ? document->OnNewDocument() : document->OnOpenDocument(path);
    return started ? document : nullptr;
}

}  // namespace platform
