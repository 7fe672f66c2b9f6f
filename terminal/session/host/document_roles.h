// IDocumentRoles: a window's document that plays its callers' roles through parts it owns
// hands out the part for each role: the callers' roles (the view's, the frame's, its tab
// strip's...) and the narrow roles each played by the part that owns their work (closing
// tabs, selecting them, the settings in the window, saving, opening sessions, reconnecting,
// printing, the recent lists, the command line's script). FindDocumentRole finds a role on a
// framework document either way: played by the document itself (a test's document) or by
// one of its parts; and from a role a caller holds (IDocumentPart), the document's others.
//
// Every call comes on the window's thread.
#pragma once

class IChatDocument;
class IFindDocument;
class IFrameCommandsDocument;
class IFrameDocument;
class IFrameToolsDocument;
class IReconnecting;
class IRecentListsHolder;
class IScreenPrinting;
class IScriptCommandLine;
class IScriptWindow;
class ISessionOpening;
class ISettingsInWindow;
class ISettingsSaving;
class ITabClosing;
class ITabSelection;
class ITabStripDocument;
class IViewDocument;

class IDocumentRoles {
public:
    // The part that plays the role (null: none).
    virtual void FindRole(IViewDocument*& role) = 0;
    virtual void FindRole(IScriptWindow*& role) = 0;
    virtual void FindRole(ITabStripDocument*& role) = 0;
    virtual void FindRole(IFrameDocument*& role) = 0;
    virtual void FindRole(IFrameCommandsDocument*& role) = 0;
    virtual void FindRole(IChatDocument*& role) = 0;
    virtual void FindRole(IFindDocument*& role) = 0;
    virtual void FindRole(IFrameToolsDocument*& role) = 0;
    virtual void FindRole(ITabClosing*& role) = 0;
    virtual void FindRole(ISettingsInWindow*& role) = 0;
    virtual void FindRole(ISettingsSaving*& role) = 0;
    virtual void FindRole(ISessionOpening*& role) = 0;
    virtual void FindRole(IReconnecting*& role) = 0;
    virtual void FindRole(IScreenPrinting*& role) = 0;
    virtual void FindRole(IRecentListsHolder*& role) = 0;
    virtual void FindRole(ITabSelection*& role) = 0;
    virtual void FindRole(IScriptCommandLine*& role) = 0;

protected:
    ~IDocumentRoles() = default;
};

// A part that plays one of its document's roles: a caller that holds the role finds the
// document's other roles from it.
class IDocumentPart {
public:
    virtual IDocumentRoles& GetDocumentRoles() = 0;

protected:
    ~IDocumentPart() = default;
};

// The role the document plays, itself or through its part; null when it plays none (or
// there is no document). `document` may also be a role the caller holds: the role is then
// found on the document that plays it.
template <class Role, class Document>
Role* FindDocumentRole(Document* document) {
    if (auto* role = dynamic_cast<Role*>(document)) {
        return role;
    }
    IDocumentRoles* roles = dynamic_cast<IDocumentRoles*>(document);
    if (auto* part = dynamic_cast<IDocumentPart*>(document); roles == nullptr && part != nullptr) {
        roles = &part->GetDocumentRoles();
    }
    Role* role = nullptr;
    if (roles != nullptr) {
        roles->FindRole(role);
    }
    return role;
}
