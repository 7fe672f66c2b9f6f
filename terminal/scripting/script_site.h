// ScriptSite: what a script engine asks of the script thread: the object of the named item
// "ondrel" (the application object), the window that owns the script's own dialogs (the
// frame the session has now), and the showing of a script's errors with the file and the
// line they happened on. It lives inside its ScriptThread and counts nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/scripting/active_script.h"

class ApplicationDisp;
class ScriptThread;

class ScriptSite final : public platform::IActiveScriptSite,
                         public platform::IActiveScriptSiteWindow {
public:
    // The name under which scripts see the application object.
    static constexpr const char16_t* kItemName = u"ondrel";

    void Attach(ScriptThread* thread, ApplicationDisp* application) {
        thread_ = thread;
        application_ = application;
    }

    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override;
    platform::ULONG AddRef() override { return 2; }
    platform::ULONG Release() override { return 1; }

    platform::HRESULT GetLCID(platform::LCID* locale) override;
    platform::HRESULT GetItemInfo(const platform::OLECHAR* name, platform::DWORD returnMask,
                                  platform::IUnknown** item,
                                  platform::ITypeInfo** typeInfo) override;
    platform::HRESULT GetDocVersionString(platform::BSTR* version) override;
    platform::HRESULT OnScriptTerminate(const platform::VARIANT* result,
                                        const platform::EXCEPINFO* info) override;
    platform::HRESULT OnStateChange(platform::SCRIPTSTATE state) override;
    // Shows the error, with the line counted in the script file, unless the script was
    // stopped (0xE11D0015).
    platform::HRESULT OnScriptError(platform::IActiveScriptError* error) override;
    platform::HRESULT OnEnterScript() override;
    platform::HRESULT OnLeaveScript() override;

    // IActiveScriptSiteWindow: the frame window of the session that holds the script now
    // (after a move, the new one), else the one the thread was made for.
    platform::HRESULT GetWindow(platform::HWND* window) override;
    platform::HRESULT EnableModeless(platform::BOOL enable) override;

    // The text of an error's box: `scode`, its source and description, the script's path,
    // its line in the file and that line's text (null when unknown).
    static std::u16string ErrorText(platform::SCODE scode, std::u16string_view source,
                                    std::u16string_view description, std::u16string_view path,
                                    long line, const std::u16string* lineText);

private:
    ScriptThread* thread_ = nullptr;
    ApplicationDisp* application_ = nullptr;
};
