// The script engine's site: the named item "ondrel" and the boxes of script errors.
#include "terminal/scripting/script_site.h"

#include <string>

#include "platform/text.h"
#include "terminal/scripting/script_application.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_thread.h"

// Answers what a script engine asks while it runs a script for one ScriptThread. PrepareEngine
// hands the site to the engine, which then asks GetItemInfo for the object behind the named item
// and GetWindow for a dialog owner, and reports faults to OnScriptError, which words them with
// ErrorText and shows them through the thread. Attach must have set both pointers before the
// engine sees the site. QueryInterface counts nothing, since AddRef and Release return fixed
// numbers and the site's life is not governed by them.
platform::HRESULT ScriptSite::QueryInterface(platform::REFIID iid, void** object) {
    if (object == nullptr) {
        return platform::E_POINTER;
    }
    if (iid == platform::IID_IUnknown || iid == platform::IID_IActiveScriptSite) {
        *object = static_cast<platform::IActiveScriptSite*>(this);
        return platform::S_OK;
    }
    if (iid == platform::IID_IActiveScriptSiteWindow) {
        *object = static_cast<platform::IActiveScriptSiteWindow*>(this);
        return platform::S_OK;
    }
    *object = nullptr;
    return platform::E_NOINTERFACE;
}

platform::HRESULT ScriptSite::GetWindow(platform::HWND* window) {
    if (window == nullptr) {
        return platform::E_FAIL;
    }
    *window = thread_->GetDialogOwner();
    return platform::S_OK;
}

platform::HRESULT ScriptSite::EnableModeless(platform::BOOL) {
    return platform::S_OK;
}

// E_NOTIMPL is an accepted answer here: the engine then uses the system's locale.
platform::HRESULT ScriptSite::GetLCID(platform::LCID*) {
    return platform::E_NOTIMPL;
}

platform::HRESULT ScriptSite::GetItemInfo(const platform::OLECHAR* name, platform::DWORD returnMask,
                                          platform::IUnknown** item,
                                          platform::ITypeInfo** typeInfo) {
    // The comparison ignores case, so "ONDREL" finds the object as well.
    if (name == nullptr || platform::CompareNoCase(name, kItemName) != 0) {
        return platform::TYPE_E_ELEMENTNOTFOUND;
    }
    platform::HRESULT result = platform::S_OK;
    if ((returnMask & platform::SCRIPTINFO_IUNKNOWN) != 0) {
        if (item == nullptr) {
            return platform::E_POINTER;
        }
        result = application_->QueryInterface(IID_IApplication, reinterpret_cast<void**>(item));
    }
    if ((returnMask & platform::SCRIPTINFO_ITYPEINFO) != 0) {
        // The objects describe themselves through IDispatch; no type info is handed out.
        if (typeInfo != nullptr) {
            *typeInfo = nullptr;
        }
        return platform::TYPE_E_ELEMENTNOTFOUND;
    }
    return result;
}

platform::HRESULT ScriptSite::GetDocVersionString(platform::BSTR*) {
    return platform::E_NOTIMPL;
}

platform::HRESULT ScriptSite::OnScriptTerminate(const platform::VARIANT*,
                                                const platform::EXCEPINFO*) {
    return platform::S_OK;
}

platform::HRESULT ScriptSite::OnStateChange(platform::SCRIPTSTATE) {
    return platform::S_OK;
}

platform::HRESULT ScriptSite::OnEnterScript() {
    return platform::S_OK;
}

platform::HRESULT ScriptSite::OnLeaveScript() {
    return platform::S_OK;
}

platform::HRESULT ScriptSite::OnScriptError(platform::IActiveScriptError* error) {
    platform::EXCEPINFO info{};
    if (const platform::HRESULT result = error->GetExceptionInfo(&info); result != platform::S_OK) {
        // Eight hex digits and the terminator fit with room to spare; E_FAIL, for one, prints as
        // 80004005.
        char code[16];
        std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(result));
        thread_->ShowMessage(u"Script Failed\r\nFailed to get script error information: 0x" +
                             platform::ToUtf16(code, platform::CP_UTF8));
        return platform::E_FAIL;
    }
    // A BSTR may be null to mean an empty string, and building a u16string from a null pointer is
    // undefined.
    const auto text = [](platform::BSTR value) {
        return value != nullptr ? std::u16string(value) : std::u16string();
    };
    // Everything needed is copied out first, because ClearExcepInfo frees the strings and zeroes
    // the structure.
    const platform::SCODE scode = info.scode;
    const std::u16string source = text(info.bstrSource);
    const std::u16string description = text(info.bstrDescription);
    platform::ClearExcepInfo(&info);
    platform::ULONG line = 0;
    if (error->GetSourcePosition(nullptr, &line, nullptr) != platform::S_OK) {
        char code[16];
        std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(scode));
        thread_->ShowMessage(u"Script Failed with error: 0x" +
                             platform::ToUtf16(code, platform::CP_UTF8) +
                             u"\r\nOther error information unavailable.");
        return platform::E_FAIL;
    }
    // Stop interrupts with this code, so ending the thread brings up no error box. The cast
    // compares the bits as unsigned, since an SCODE with its top bit set is negative.
    if (static_cast<platform::DWORD>(scode) == kScriptErrorStopped) {
        return platform::S_OK;
    }
    platform::BSTR lineText = nullptr;
    std::u16string sourceLine;
    // The text of the line is optional: without it the box is still shown, and the null passed
    // below makes ErrorText leave that part out.
    const bool hasLine = error->GetSourceLineText(&lineText) == platform::S_OK;
    if (hasLine) {
        sourceLine = text(lineText);
        platform::SysFreeString(lineText);
    }
    thread_->ShowMessage(ErrorText(scode, source, description, thread_->GetScriptPath(),
                                   static_cast<long>(line) + thread_->GetLineOffset(),
                                   hasLine ? &sourceLine : nullptr));
    return platform::S_OK;
}

std::u16string ScriptSite::ErrorText(platform::SCODE scode, std::u16string_view source,
                                     std::u16string_view description, std::u16string_view path,
                                     long line, const std::u16string* lineText) {
    const std::u16string number = platform::ToUtf16(std::to_string(line), platform::CP_UTF8);
    // A cancelled script gets only its file and line; source, description and line text are
    // ignored.
    if (static_cast<platform::DWORD>(scode) == kScriptErrorCancelled) {
        return u"Script Cancelled\n\nFile: " + std::u16string(path) + u"\nLine: " + number;
    }
    std::u16string text =
        source.empty() ? std::u16string(u"Scripting error") : std::u16string(source);
    text += u"\n\nError: ";
    text += description.empty() ? std::u16string(u"Unknown error") : std::u16string(description);
    text += u"\nFile: " + std::u16string(path) + u"\nLine: " + number;
    if (lineText != nullptr) {
        text += u"\n\n" + *lineText;
    }
    return text;
}
