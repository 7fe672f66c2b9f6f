// Documents: the data behind one or more views, created by a document template.
//
// A document keeps its views (views add and remove themselves), its title and path, and a
// modified flag. Commands reach it from its views; what it does not handle goes on to its
// template. Closing (OnCloseDocument) destroys the frames of all its views and then deletes
// the document when it deletes itself (`autoDelete`, the default).
#pragma once

#include <string>
#include <vector>

#include "platform/framework/cmd_target.h"

namespace platform {

class DocTemplate;
class FrameWnd;
class View;

class Document : public CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    Document() = default;
    ~Document() override;

    const std::u16string& GetTitle() const { return title_; }
    // Sets the title and updates the captions of the frames that show it.
    virtual void SetTitle(const std::u16string& title);
    const std::u16string& GetPathName() const { return pathName_; }
    void SetPathName(const std::u16string& path) { pathName_ = path; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    DocTemplate* GetDocTemplate() const { return docTemplate_; }
    void SetDocTemplate(DocTemplate* docTemplate) { docTemplate_ = docTemplate; }

    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& GetViews() const { return views_; }
    // Calls OnUpdate of every view but `sender`.
    void UpdateAllViews(View* sender, LPARAM hint = 0, CmdTarget* hintObject = nullptr);

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::u16string& path);
    virtual void OnCloseDocument();
    // Whether the frame may close: the document's last frame asks SaveModified.
    virtual bool CanCloseFrame(FrameWnd* frame);
    virtual bool SaveModified();
    // Called after a view was removed; the document closes when its last view went.
    virtual void OnChangedViewList();

    bool OnCmdMsg(CommandRequest& request) override;

    bool autoDelete = true;

private:
    std::u16string title_;
    std::u16string pathName_;
    bool modified_ = false;
    bool closing_ = false;
    DocTemplate* docTemplate_ = nullptr;
    std::vector<View*> views_;
};

}  // namespace platform
