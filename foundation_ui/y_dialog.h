// YDialog, the base of the program's dialogs; and YResourceHandleGuard, which makes the
// framework look for resources in one module for the length of a scope.
#pragma once

#include "platform/framework/dialog.h"
#include "platform/framework/win_app.h"

class YDialog : public platform::Dialog {
public:
    explicit YDialog(platform::UINT templateId = 0, platform::Wnd* parent = nullptr)
        : Dialog(templateId, parent) {}

    // The dialog that hosts this one, when a plug-in's page is placed inside it.
    void SetOwnerDialog(platform::Dialog* host) { ownerDialog_ = host; }
    platform::Dialog* GetOwnerDialog() const { return ownerDialog_; }

    // Sends WM_CANCELMODE to the window that has captured the mouse, if any (so that a
    // pressed button lets go), then runs the modal dialog.
    platform::LONG_PTR DoModal() override;

private:
    platform::Dialog* ownerDialog_ = nullptr;
};

class YResourceHandleGuard {
public:
    explicit YResourceHandleGuard(platform::HMODULE module)
        : saved_(platform::AfxGetResourceHandle()) {
        platform::AfxSetResourceHandle(module);
    }
    ~YResourceHandleGuard() { platform::AfxSetResourceHandle(saved_); }
    YResourceHandleGuard(const YResourceHandleGuard&) = delete;
    YResourceHandleGuard& operator=(const YResourceHandleGuard&) = delete;

private:
    platform::HMODULE saved_;
};

// YPluginDialog: a dialog of the shared library "Linkdesk", shown from inside the programs
// that load it. Its template, and the menus, strings and images it loads while it runs, are
// found in the library's own module first, so that a program's resource of the same number
// never takes their place. Its help id is its template id.
class YPluginDialog : public YDialog {
public:
    explicit YPluginDialog(platform::UINT templateId, platform::Wnd* parent = nullptr)
        : YDialog(templateId, parent) {}

    platform::UINT GetHelpId() const { return GetTemplateId(); }
    // The library's module (null until the library has registered it).
    static platform::HMODULE LibraryModule();

    platform::LONG_PTR DoModal() override;
    // The modeless form, made while the library's module is the resource module.
    bool Create(platform::UINT templateId, platform::Wnd* parent = nullptr);

protected:
    const platform::DialogTemplate* LoadTemplate() override;
};
