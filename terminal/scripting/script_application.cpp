// The members of the script objects: requests to the session, and what the script thread
// answers itself.
#include "terminal/scripting/script_application.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/framework/message_box.h"
#include "terminal/scripting/script_thread.h"

namespace {

// The request routines: each hands a request to the session and takes its result from the
// reply (a reply of another type reads as zeros and empty texts).
HRESULT CallNone(ScriptThread* thread, int code, std::unique_ptr<ScriptRequest> request = {}) {
    std::unique_ptr<ScriptReply> reply;
    return thread->Call(code, std::move(request), reply);
}

HRESULT CallInteger(ScriptThread* thread, int code, LONG* out,
                    std::unique_ptr<ScriptRequest> request = {}) {
    std::unique_ptr<ScriptReply> reply;
    const HRESULT result = thread->Call(code, std::move(request), reply);
    *out = result == platform::S_OK ? reply->integer : 0;
    return result;
}

HRESULT CallBoolean(ScriptThread* thread, int code, LONG* out,
                    std::unique_ptr<ScriptRequest> request = {}) {
    std::unique_ptr<ScriptReply> reply;
    const HRESULT result = thread->Call(code, std::move(request), reply);
    *out = result == platform::S_OK && reply->boolean ? platform::VARIANT_TRUE
                                                      : platform::VARIANT_FALSE;
    return result;
}

HRESULT CallText(ScriptThread* thread, int code, BSTR* out,
                 std::unique_ptr<ScriptRequest> request = {}) {
    std::unique_ptr<ScriptReply> reply;
    const HRESULT result = thread->Call(code, std::move(request), reply);
    *out = platform::SysAllocString(result == platform::S_OK ? reply->text.c_str() : u"");
    return result;
}

std::u16string TextOf(BSTR text) {
    return text != nullptr ? std::u16string(text, platform::SysStringLen(text)) : std::u16string();
}

std::unique_ptr<ScriptRequest> Text(BSTR text) {
    return std::make_unique<SingleStringRequest>(TextOf(text));
}

std::unique_ptr<ScriptRequest> Number(LONG value) {
    return std::make_unique<IntegerRequest>(value);
}

// A script's flag as 0 or 1.
std::unique_ptr<ScriptRequest> Flag(LONG value) {
    return std::make_unique<IntegerRequest>(value != 0 ? 1 : 0);
}

LONG ClampSeconds(LONG seconds) {
    return std::clamp<LONG>(seconds, 0, kMaxWaitSeconds);
}

// The strings of a wait: one text, or an array of values read as texts.
HRESULT StringsOf(const VARIANT& value, std::vector<std::u16string>& strings) {
    const VARIANT* source = &value;
    if (value.vt == (platform::VT_VARIANT | platform::VT_BYREF) && value.pvarVal != nullptr) {
        source = value.pvarVal;
    }
    if ((source->vt & platform::VT_ARRAY) == 0) {
        VARIANT text;
        platform::VariantInit(&text);
        const HRESULT result = platform::VariantChangeType(&text, source, 0, platform::VT_BSTR);
        if (result != platform::S_OK) {
            return result;
        }
        strings.push_back(TextOf(text.bstrVal));
        platform::VariantClear(&text);
        return platform::S_OK;
    }
    platform::SAFEARRAY* array = (source->vt & platform::VT_BYREF) != 0
                                     ? *static_cast<platform::SAFEARRAY**>(source->byref)
                                     : source->parray;
    if (array == nullptr || platform::SafeArrayGetDim(array) != 1) {
        return platform::DISP_E_TYPEMISMATCH;
    }
    LONG lower = 0;
    LONG upper = -1;
    platform::SafeArrayGetLBound(array, 1, &lower);
    platform::SafeArrayGetUBound(array, 1, &upper);
    const platform::VARTYPE element = source->vt & platform::VT_TYPEMASK;
    for (LONG i = lower; i <= upper && strings.size() < kMaxWaitStrings; ++i) {
        VARIANT item;
        platform::VariantInit(&item);
        if (element == platform::VT_VARIANT) {
            platform::SafeArrayGetElement(array, &i, &item);
        } else if (element == platform::VT_BSTR) {
            item.vt = platform::VT_BSTR;
            platform::SafeArrayGetElement(array, &i, &item.bstrVal);
        } else {
            return platform::DISP_E_TYPEMISMATCH;
        }
        VARIANT text;
        platform::VariantInit(&text);
        const HRESULT result = platform::VariantChangeType(&text, &item, 0, platform::VT_BSTR);
        platform::VariantClear(&item);
        if (result != platform::S_OK) {
            return result;
        }
        strings.push_back(TextOf(text.bstrVal));
        platform::VariantClear(&text);
    }
    return platform::S_OK;
}

template <class Part>
HRESULT GivePart(Part& part, platform::REFIID iid, IDispatch** disp) {
    *disp = nullptr;
    return part.QueryInterface(iid, reinterpret_cast<void**>(disp));
}

HRESULT GiveText(BSTR* out, std::u16string_view text) {
    *out = platform::SysAllocStringLen(text.data(), static_cast<platform::UINT>(text.size()));
    return platform::S_OK;
}

HRESULT NotAvailable(IDispatch** out) {
    *out = nullptr;
    return platform::E_NOTIMPL;
}

}  // namespace

// --- Screen

HRESULT ScreenDisp::get_CurrentColumn(LONG* col) {
    return CallInteger(Owner(), kRequestCurrentColumn, col);
}
HRESULT ScreenDisp::get_CurrentRow(LONG* row) {
    return CallInteger(Owner(), kRequestCurrentRow, row);
}
HRESULT ScreenDisp::get_Columns(LONG* cols) {
    return CallInteger(Owner(), kRequestColumns, cols);
}
HRESULT ScreenDisp::get_Rows(LONG* rows) {
    return CallInteger(Owner(), kRequestRows, rows);
}
HRESULT ScreenDisp::get_Synchronous(LONG* synch) {
    return CallBoolean(Owner(), kRequestGetSynchronous, synch);
}
HRESULT ScreenDisp::put_Synchronous(LONG value) {
    return CallNone(Owner(), kRequestPutSynchronous, Flag(value));
}
HRESULT ScreenDisp::get_Selection(BSTR* chars) {
    return CallText(Owner(), kRequestSelection, chars);
}
HRESULT ScreenDisp::Clear() {
    return CallNone(Owner(), kRequestClear);
}
HRESULT ScreenDisp::Get(LONG r1, LONG c1, LONG r2, LONG c2, BSTR* chars) {
    return CallText(Owner(), kRequestGet, chars,
                    std::make_unique<ScreenGetRequest>(r1, c1, r2, c2));
}
HRESULT ScreenDisp::Get2(LONG r1, LONG c1, LONG r2, LONG c2, BSTR* chars) {
    return CallText(Owner(), kRequestGet2, chars,
                    std::make_unique<ScreenGetRequest>(r1, c1, r2, c2));
}
HRESULT ScreenDisp::Print() {
    return CallNone(Owner(), kRequestPrintScreen);
}
HRESULT ScreenDisp::Send(BSTR str) {
    return CallNone(Owner(), kRequestSend, Text(str));
}
HRESULT ScreenDisp::SendSpecial(BSTR str) {
    return CallNone(Owner(), kRequestSendSpecial, Text(str));
}
HRESULT ScreenDisp::WaitForCursor(LONG sec, LONG* ret) {
    return CallBoolean(Owner(), kRequestWaitForCursor, ret, Number(ClampSeconds(sec)));
}
HRESULT ScreenDisp::WaitForKey(LONG sec, LONG* ret) {
    return CallBoolean(Owner(), kRequestWaitForKey, ret, Number(ClampSeconds(sec)));
}
HRESULT ScreenDisp::WaitForString(BSTR str, LONG sec, LONG* ret) {
    return CallBoolean(Owner(), kRequestWaitForString, ret,
                       std::make_unique<WaitForStringsRequest>(
                           std::vector<std::u16string>{TextOf(str)}, ClampSeconds(sec), false));
}
HRESULT ScreenDisp::WaitForStrings(VARIANT strs, LONG sec, LONG* ret) {
    return WaitForList(strs, sec, false, ret, nullptr);
}
HRESULT ScreenDisp::ReadString(VARIANT strs, LONG sec, BSTR* chars) {
    return WaitForList(strs, sec, true, nullptr, chars);
}
HRESULT ScreenDisp::WaitForList(VARIANT strs, LONG sec, bool read, LONG* index, BSTR* text) {
    if (text != nullptr) {
        *text = platform::SysAllocString(u"");
    }
    std::vector<std::u16string> strings;
    if (const HRESULT result = StringsOf(strs, strings); result != platform::S_OK) {
        return result;
    }
    std::unique_ptr<ScriptReply> reply;
    const HRESULT result = Owner()->Call(
        kRequestWaitForStrings,
        std::make_unique<WaitForStringsRequest>(std::move(strings), ClampSeconds(sec), read),
        reply);
    if (result != platform::S_OK) {
        return result;
    }
    matchIndex_ = reply->integer;
    if (index != nullptr) {
        *index = reply->integer;
    }
    if (text != nullptr) {
        platform::SysFreeString(*text);
        *text = platform::SysAllocString(reply->text.c_str());
    }
    return platform::S_OK;
}
HRESULT ScreenDisp::get_MatchIndex(LONG* lastMatch) {
    *lastMatch = matchIndex_;
    return platform::S_OK;
}
HRESULT ScreenDisp::get_IgnoreEscape(LONG* ignore) {
    return CallBoolean(Owner(), kRequestGetIgnoreEscape, ignore);
}
HRESULT ScreenDisp::put_IgnoreEscape(LONG value) {
    return CallNone(Owner(), kRequestPutIgnoreEscape, Flag(value));
}
HRESULT ScreenDisp::SendKeys(BSTR str) {
    return CallNone(Owner(), kRequestSendKeys, Text(str));
}

// --- Session

HRESULT SessionDisp::get_Connected(LONG* connected) {
    return CallBoolean(Owner(), kRequestConnected, connected);
}
HRESULT SessionDisp::get_LocalAddress(BSTR* address) {
    return CallText(Owner(), kRequestLocalAddress, address);
}
HRESULT SessionDisp::get_LogFileName(BSTR* logFile) {
    return CallText(Owner(), kRequestGetLogFileName, logFile);
}
HRESULT SessionDisp::put_LogFileName(BSTR value) {
    return CallNone(Owner(), kRequestPutLogFileName, Text(value));
}
HRESULT SessionDisp::get_Logging(LONG* enabled) {
    return CallBoolean(Owner(), kRequestLogging, enabled);
}
HRESULT SessionDisp::get_RemoteAddress(BSTR* address) {
    return CallText(Owner(), kRequestRemoteAddress, address);
}
HRESULT SessionDisp::get_RemotePort(LONG* port) {
    return CallInteger(Owner(), kRequestRemotePort, port);
}
HRESULT SessionDisp::get_Path(BSTR* path) {
    return CallText(Owner(), kRequestSessionPath, path);
}
HRESULT SessionDisp::get_Config(IDispatch** config) {
    return NotAvailable(config);
}
HRESULT SessionDisp::Connect(BSTR args, LONG waitForFullConnection) {
    return CallNone(
        Owner(), kRequestConnect,
        std::make_unique<ConnectAndWaitRequest>(waitForFullConnection != 0, TextOf(args)));
}
HRESULT SessionDisp::Disconnect() {
    return CallNone(Owner(), kRequestDisconnect);
}
HRESULT SessionDisp::Log(LONG start, LONG append, LONG raw) {
    return CallNone(Owner(), kRequestLog,
                    std::make_unique<LogRequest>(start != 0, append != 0, raw != 0));
}
HRESULT SessionDisp::Print(LONG start) {
    return CallNone(Owner(), kRequestPrint, Flag(start));
}
HRESULT SessionDisp::ConnectInTab(BSTR, LONG, IDispatch** tab) {
    return NotAvailable(tab);
}
HRESULT SessionDisp::LogUsingSessionOptions() {
    return CallNone(Owner(), kRequestLogUsingSessionOptions);
}

// --- Window

HRESULT WindowDisp::get_Active(LONG* active) {
    return CallBoolean(Owner(), kRequestWindowActive, active);
}
HRESULT WindowDisp::get_Caption(BSTR* caption) {
    return CallText(Owner(), kRequestGetWindowCaption, caption);
}
HRESULT WindowDisp::put_Caption(BSTR value) {
    return CallNone(Owner(), kRequestPutWindowCaption, Text(value));
}
HRESULT WindowDisp::get_State(LONG* state) {
    return CallInteger(Owner(), kRequestWindowState, state);
}
HRESULT WindowDisp::Activate() {
    return CallNone(Owner(), kRequestWindowActivate);
}
HRESULT WindowDisp::Show(LONG) {
    return platform::E_NOTIMPL;
}

// --- Dialog

HRESULT DialogDisp::Prompt(BSTR prompt, BSTR title, BSTR def, LONG isPassword, BSTR* result) {
    auto request = std::make_unique<DlgPromptRequest>();
    request->prompt = TextOf(prompt);
    request->title = TextOf(title);
    request->defaultText = TextOf(def);
    request->password = isPassword != 0;
    return CallText(Owner(), kRequestPrompt, result, std::move(request));
}
HRESULT DialogDisp::MessageBox(BSTR prompt, BSTR title, LONG buttons, LONG* result) {
    auto request = std::make_unique<DlgMessageBoxRequest>();
    request->prompt = TextOf(prompt);
    request->title = TextOf(title);
    // Only the buttons, the icon and the default button: no system-modal or service bits.
    request->buttons =
        static_cast<LONG>(static_cast<platform::UINT>(buttons) &
                          (platform::MB_TYPEMASK | platform::MB_ICONMASK | platform::MB_DEFMASK));
    return CallInteger(Owner(), kRequestMessageBox, result, std::move(request));
}

// --- Arguments

HRESULT ArgumentsDisp::get_GetArg(LONG index, BSTR* value) {
    return CallText(Owner(), kRequestGetArg, value, Number(index));
}
HRESULT ArgumentsDisp::get_Count(LONG* count) {
    return CallInteger(Owner(), kRequestArgumentCount, count);
}

// --- FileTransfer

HRESULT FileTransferDisp::AddToZModemUploadList(BSTR filename) {
    return CallNone(Owner(), kRequestAddToZModemUploadList, Text(filename));
}
HRESULT FileTransferDisp::get_DownloadFolder(BSTR* folder) {
    return CallText(Owner(), kRequestDownloadFolder, folder);
}
HRESULT FileTransferDisp::SendXModem(BSTR path) {
    return CallNone(Owner(), kRequestSendXModem, Text(path));
}
HRESULT FileTransferDisp::ReceiveXModem(BSTR filename) {
    return CallNone(Owner(), kRequestReceiveXModem, Text(filename));
}
HRESULT FileTransferDisp::put_ZModemUploadAscii(LONG value) {
    return CallNone(Owner(), kRequestPutZModemUploadAscii, Flag(value));
}
HRESULT FileTransferDisp::get_ZModemUploadAscii(LONG* ascii) {
    return CallBoolean(Owner(), kRequestGetZModemUploadAscii, ascii);
}

// --- Clipboard

HRESULT ClipboardDisp::get_Text(BSTR* chars) {
    return CallText(Owner(), kRequestGetClipboardText, chars,
                    std::make_unique<SingleStringRequest>(format_));
}
HRESULT ClipboardDisp::put_Text(BSTR value) {
    return CallNone(Owner(), kRequestPutClipboardText, Text(value));
}
HRESULT ClipboardDisp::get_Format(BSTR* format) {
    return GiveText(format, format_);
}
HRESULT ClipboardDisp::put_Format(BSTR value) {
    format_ = TextOf(value);
    return platform::S_OK;
}
HRESULT ClipboardDisp::get_CF_TEXT(BSTR* format) {
    return GiveText(format, u"CF_TEXT");
}
HRESULT ClipboardDisp::get_YLT_TEXT(BSTR* format) {
    return GiveText(format, u"YLT_TEXT");
}
HRESULT ClipboardDisp::get_CF_OEMTEXT(BSTR* format) {
    return GiveText(format, u"CF_OEMTEXT");
}
HRESULT ClipboardDisp::get_CF_UNICODETEXT(BSTR* format) {
    return GiveText(format, u"CF_UNICODETEXT");
}
HRESULT ClipboardDisp::get_DEFAULTFORMAT(BSTR* format) {
    return GiveText(format, u"");
}

// --- Application

HRESULT ApplicationDisp::Quit() {
    return CallNone(Owner(), kRequestQuit);
}
HRESULT ApplicationDisp::Sleep(LONG milliseconds) {
    return Owner()->Sleep(std::max<LONG>(milliseconds, 0));
}
HRESULT ApplicationDisp::GetTabCount(LONG* count) {
    return CallInteger(Owner(), kRequestGetTabCount, count);
}
HRESULT ApplicationDisp::GetTab(LONG, IDispatch** tab) {
    return NotAvailable(tab);
}
HRESULT ApplicationDisp::GetScriptTab(IDispatch** tab) {
    return NotAvailable(tab);
}
HRESULT ApplicationDisp::GetLastError(LONG* error) {
    *error = static_cast<LONG>(Owner()->GetLastScriptError().code);
    return platform::S_OK;
}
HRESULT ApplicationDisp::GetLastErrorMessage(BSTR* message) {
    *message = platform::SysAllocString(Owner()->GetLastScriptError().text.c_str());
    return platform::S_OK;
}
HRESULT ApplicationDisp::ClearLastError() {
    Owner()->ClearLastScriptError();
    return platform::S_OK;
}
HRESULT ApplicationDisp::OpenSessionConfiguration(BSTR, IDispatch** config) {
    return NotAvailable(config);
}
HRESULT ApplicationDisp::get_Version(BSTR* version) {
    return CallText(Owner(), kRequestVersion, version);
}
HRESULT ApplicationDisp::get_ActivePrinter(BSTR* printer) {
    return CallText(Owner(), kRequestGetActivePrinter, printer);
}
HRESULT ApplicationDisp::put_ActivePrinter(BSTR value) {
    return CallNone(Owner(), kRequestPutActivePrinter, Text(value));
}
HRESULT ApplicationDisp::get_Screen(IDispatch** disp) {
    return GivePart(screen_, IID_IScreen, disp);
}
HRESULT ApplicationDisp::get_Session(IDispatch** disp) {
    return GivePart(session_, IID_ISession, disp);
}
HRESULT ApplicationDisp::get_Window(IDispatch** disp) {
    return GivePart(window_, IID_IWindow, disp);
}
HRESULT ApplicationDisp::get_Dialog(IDispatch** disp) {
    return GivePart(dialog_, IID_IDialog, disp);
}
HRESULT ApplicationDisp::get_Arguments(IDispatch** disp) {
    return GivePart(arguments_, IID_IArguments, disp);
}
HRESULT ApplicationDisp::get_FileTransfer(IDispatch** disp) {
    return GivePart(fileTransfer_, IID_IFileTransfer, disp);
}
HRESULT ApplicationDisp::get_Clipboard(IDispatch** disp) {
    return GivePart(clipboard_, IID_IClipboard, disp);
}

void ApplicationDisp::SetOwner(ScriptThread* owner) {
    ScriptObjectDispatchImpl::SetOwner(owner);
    ForEachPart([owner](IContainedType& part) {
        part.SetOwner(owner);
        return true;
    });
}

HRESULT ApplicationDisp::ConnectTypeLib(platform::ITypeLib* library) {
    HRESULT result = ScriptObjectDispatchImpl::ConnectTypeLib(library);
    if (result != platform::S_OK) {
        return result;
    }
    ForEachPart([&](IContainedType& part) {
        result = part.ConnectTypeLib(library);
        return result == platform::S_OK;
    });
    return result;
}

void ApplicationDisp::DisconnectTypeLib() {
    ScriptObjectDispatchImpl::DisconnectTypeLib();
    ForEachPart([](IContainedType& part) {
        part.DisconnectTypeLib();
        return true;
    });
}
