// IDocumentRoles: a window's document that plays its callers' roles through parts it owns
// hands out the part for each role: the callers' roles (the view's, the frame's, its tab
// strip's...) and the narrow roles each played by the part that owns their work (closing
// tabs, the settings in the window, saving, opening sessions, reconnecting, printing, the
// recent lists). FindDocumentRole finds a role on a framework document either way: played by
// the document itself (a test's document) or by one of its parts.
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
class IScriptWindow;
class ISessionOpening;
class ISettingsInWindow;
class ISettingsSaving;
class ITabClosing;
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

protected:
    ~IDocumentRoles() = default;
};

// The role the document plays, itself or through its part; null when it plays none (or
// there is no document).
template <class Role, class Document>
Role* FindDocumentRole(Document* document) {
    if (auto* role = dynamic_cast<Role*>(document)) {
        return role;
    }
    Role* role = nullptr;
    if (auto* roles = dynamic_cast<IDocumentRoles*>(document)) {
        roles->FindRole(role);
    }
    return role;
}
