// The members of the script objects: requests to the session, and what the script thread
// answers itself.
#include "terminal/scripting/script_application.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "linkdesk/config/session_database.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"
#include "terminal/scripting/script_object_calls.h"
#include "terminal/scripting/script_session.h"
#include "terminal/scripting/script_session_configuration.h"
#include "terminal/scripting/script_tab.h"
#include "terminal/scripting/script_thread.h"

namespace {

// A negative time-out becomes 0. The upper bound is the last whole second whose milliseconds fit
// 31 bits: 2147483 s is 2147483000 ms, still under 2147483647, while one second more would
// overflow.
LONG ClampSeconds(LONG seconds) {
    return std::clamp<LONG>(seconds, 0, kMaxWaitSeconds);
}

// The list of a wait as the type library passes it: a one-dimensional array of variants
// (also by reference, or inside a variant reference); null for anything else.
platform::SAFEARRAY* WaitArrayOf(const VARIANT& value) {
    // Only one level of variant reference is followed, which covers a script variable passed by
    // reference.
    const VARIANT* source = &value;
    if (value.vt == (platform::VT_VARIANT | platform::VT_BYREF) && value.pvarVal != nullptr) {
        source = value.pvarVal;
    }
    platform::SAFEARRAY* array = nullptr;
    // Only arrays whose elements are variants qualify; an array of another element type, such as
    // VT_ARRAY | VT_BSTR, falls through both tests and gives null.
    if (source->vt == (platform::VT_ARRAY | platform::VT_VARIANT)) {
        array = source->parray;
    } else if (source->vt == (platform::VT_ARRAY | platform::VT_VARIANT | platform::VT_BYREF) &&
               source->byref != nullptr) {
        // The by-reference form holds the address of the array pointer, so it takes one more
        // dereference than the plain form.
        array = *static_cast<platform::SAFEARRAY**>(source->byref);
    }
    // The result is borrowed from the argument: callers read it while the variant lives and must
    // not destroy it.
    return array != nullptr && platform::SafeArrayGetDim(array) == 1 ? array : nullptr;
}

// A value of a wait's list as text.
HRESULT WaitStringOf(const VARIANT& value, std::u16string& text) {
    VARIANT converted;
    platform::VariantInit(&converted);
    // The conversion lets a script list values that are not strings: the number 42 is waited for
    // as the text "42". A value that has no text form, such as Null, fails here and ends the whole
    // wait call before a request is sent.
    const HRESULT result = platform::VariantChangeType(&converted, &value, 0, platform::VT_BSTR);
    if (result == platform::S_OK) {
        text = TextOf(converted.bstrVal);
    }
    // This runs on both paths. After a success it frees the converted string, which the copy in
    // text no longer needs; after a failure the variant is still empty from VariantInit and
    // clearing it does nothing.
    platform::VariantClear(&converted);
    return result;
}

// The strings of the array form, in index order.
HRESULT StringsOf(const VARIANT& value, std::vector<std::u16string>& strings) {
    platform::SAFEARRAY* array = WaitArrayOf(value);
    if (array == nullptr) {
        return platform::E_INVALIDARG;
    }
    // The starting bounds describe an empty array, so if the bound calls do not fill them in, the
    // loop below runs zero times.
    LONG lower = 0;
    LONG upper = -1;
    platform::SafeArrayGetLBound(array, 1, &lower);
    platform::SafeArrayGetUBound(array, 1, &upper);
    // Both bounds are inclusive: a list of two strings has the bounds 0 and 1 and gives two
    // passes. An array without elements has an upper bound below its lower one, and the result is
    // S_OK with no strings. Elements past kMaxWaitStrings are neither read nor converted, so a bad
    // value there goes unnoticed.
    for (LONG i = lower; i <= upper && strings.size() < kMaxWaitStrings; ++i) {
        VARIANT item;
        platform::VariantInit(&item);
        // SafeArrayGetElement puts a copy of the element into item, so each pass has to clear it,
        // also before the early return.
        platform::SafeArrayGetElement(array, &i, &item);
        std::u16string text;
        const HRESULT result = WaitStringOf(item, text);
        platform::VariantClear(&item);
        if (result != platform::S_OK) {
            // Whatever the conversion reported, the caller sees E_INVALIDARG. Strings from earlier
            // elements stay in the vector, so it may only be used after S_OK.
            return platform::E_INVALIDARG;
        }
        strings.push_back(std::move(text));
    }
    return platform::S_OK;
}

// Screen.WaitForStrings and ReadString called with the strings as separate arguments.
constexpr platform::DISPID kWaitForStringsId = 0xF;
// Invoke compares both ids with the member that a script calls, so they have to equal the dispatch
// ids of the two methods in the type library.
constexpr platform::DISPID kReadStringId = 0x10;

// Decides whether Invoke handles a call itself or leaves it to the base class. DISPPARAMS stores
// arguments last to first, so the script's first argument is at index cArgs - 1, and its type
// tells the array form from the variadic one.
bool IsVariadicWait(platform::DISPID member, const platform::DISPPARAMS& params) {
    const bool firstIsArray =
        params.cArgs > 0 && WaitArrayOf(params.rgvarg[params.cArgs - 1]) != nullptr;
    // WaitForStrings("a", 5) is variadic because its first argument is no array, and so is ("a",
    // "b", 5). An array followed by 5 has two arguments and stays with the base class, as does a
    // call without arguments.
    if (member == kWaitForStringsId) {
        return params.cArgs > 2 || (params.cArgs > 0 && !firstIsArray);
    }
    // Unlike WaitForStrings, ReadString without arguments counts as variadic: it becomes a wait
    // with no strings and a time-out of 0.
    if (member == kReadStringId) {
        return params.cArgs == 0 || params.cArgs > 3 || !firstIsArray;
    }
    return false;
}

// The arguments of the variadic form: a trailing whole number is the time-out in seconds,
// every other argument a string to wait for, in the script's order.
HRESULT VariadicWaitOf(const platform::DISPPARAMS& params, std::vector<std::u16string>& strings,
                       LONG& seconds) {
    // This value stands when the script gives no trailing number.
    seconds = 0;
    std::vector<std::u16string> reversed;
    // The loop walks the arguments as DISPPARAMS stores them, so i == 0 is the script's last
    // argument and the strings are collected back to front. For ("a", "b", 5) the first pass sets
    // seconds to 5 and the next two push "b" and then "a"; the reversed copy at the end restores
    // "a", "b".
    for (platform::UINT i = 0; i < params.cArgs; ++i) {
        const VARIANT* argument = &params.rgvarg[i];
        if (argument->vt == (platform::VT_VARIANT | platform::VT_BYREF) &&
            argument->pvarVal != nullptr) {
            argument = argument->pvarVal;
        }
        // Only the last argument can be the time-out, and only as a 16-bit or 32-bit integer. A
        // number in another place, or a last one of another type such as a double, is turned into
        // text and waited for. The value is not clamped here; WaitFor does that.
        if (i == 0 && (argument->vt == platform::VT_I2 || argument->vt == platform::VT_I4)) {
            seconds = argument->vt == platform::VT_I2 ? argument->iVal : argument->lVal;
            continue;
        }
        std::u16string text;
        if (const HRESULT result = WaitStringOf(*argument, text); result != platform::S_OK) {
            return result;
        }
        reversed.push_back(std::move(text));
    }
    // Copying from rbegin starts at the script's first string, so the limit drops strings from the
    // end of the script's list and keeps the order on which the match index depends.
    const std::size_t count = std::min(reversed.size(), kMaxWaitStrings);
    strings.assign(reversed.rbegin(), reversed.rbegin() + static_cast<std::ptrdiff_t>(count));
    return platform::S_OK;
}

// The thread's error information of a failed call, copied into the caller's record.
HRESULT FailWithExcepInfo(HRESULT failure, platform::EXCEPINFO* excepInfo) {
    // GetErrorInfo hands over the thread's error object and clears it from the thread, so the
    // reference is owned here and must be released after the copy. Without a record to fill, or
    // without an error object, the plain failure code is all the caller gets.
    platform::IErrorInfo* info = nullptr;
    if (excepInfo == nullptr || platform::GetErrorInfo(0, &info) != platform::S_OK ||
        info == nullptr) {
        return failure;
    }
    *excepInfo = platform::EXCEPINFO{};
    // The strings fetched here become the property of the caller's record, and whoever receives
    // the EXCEPINFO frees them.
    info->GetSource(&excepInfo->bstrSource);
    info->GetDescription(&excepInfo->bstrDescription);
    info->GetHelpFile(&excepInfo->bstrHelpFile);
    info->GetHelpContext(&excepInfo->dwHelpContext);
    excepInfo->scode = failure;
    info->Release();
    // DISP_E_EXCEPTION tells the script engine to look into the record; the code that really
    // failed travels in scode.
    return platform::DISP_E_EXCEPTION;
}

// Shared by the getters of ApplicationDisp's parts. The out parameter is null before the query, so
// a failed query leaves nothing to call.
template <class Part>
HRESULT GivePart(Part& part, platform::REFIID iid, IDispatch** disp) {
    *disp = nullptr;
    // The pointer that QueryInterface stores is read back as an IDispatch, so iid has to name an
    // interface derived from IDispatch.
    return part.QueryInterface(iid, reinterpret_cast<void**>(disp));
}

}  // namespace

// --- Screen

HRESULT ScreenDisp::get_CurrentColumn(LONG* col) {
    // Members that only forward choose their helper by what the script gets back: CallInteger for
    // a number, CallBoolean for a flag, CallText for a string and CallNone for nothing. A new
    // forwarding member needs a request id and the helper that fits its out parameter.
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
    return CallNone(Owner(), kRequestPutSynchronous, FlagRequest(value));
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
    // Get2 sends the same coordinates as Get and differs only in the request id, so any difference
    // between the two results is made by the side that answers.
    return CallText(Owner(), kRequestGet2, chars,
                    std::make_unique<ScreenGetRequest>(r1, c1, r2, c2));
}
HRESULT ScreenDisp::Print() {
    return CallNone(Owner(), kRequestPrintScreen);
}
HRESULT ScreenDisp::Send(BSTR str) {
    return CallNone(Owner(), kRequestSend, TextRequest(str));
}
HRESULT ScreenDisp::SendSpecial(BSTR str) {
    return CallNone(Owner(), kRequestSendSpecial, TextRequest(str));
}
HRESULT ScreenDisp::WaitForCursor(LONG sec, LONG* ret) {
    return CallBoolean(Owner(), kRequestWaitForCursor, ret, NumberRequest(ClampSeconds(sec)));
}
HRESULT ScreenDisp::WaitForKey(LONG sec, LONG* ret) {
    return CallBoolean(Owner(), kRequestWaitForKey, ret, NumberRequest(ClampSeconds(sec)));
}
HRESULT ScreenDisp::WaitForString(BSTR str, LONG sec, LONG* ret) {
    // A single string travels as a list of one in the request type that the list waits use, but
    // under its own id and not through WaitFor. matchIndex_ therefore keeps the value of the last
    // list wait.
    return CallBoolean(Owner(), kRequestWaitForString, ret,
                       std::make_unique<WaitForStringsRequest>(
                           std::vector<std::u16string>{TextOf(str)}, ClampSeconds(sec), false));
}
HRESULT ScreenDisp::WaitForStrings(VARIANT strs, LONG sec, LONG* ret) {
    // The array form asks for the index only; ReadString below asks for the text only. WaitForList
    // takes null for the part that is not wanted.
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
    // The list is checked before anything is sent, so a bad one returns without a wait and leaves
    // matchIndex_ as it was. The string allocated above is what ReadString's caller then receives.
    if (const HRESULT result = StringsOf(strs, strings); result != platform::S_OK) {
        return result;
    }
    if (text != nullptr) {
        // WaitFor allocates its own string into the same place, so the first one has to be freed
        // here or it would leak.
        platform::SysFreeString(*text);
        *text = nullptr;
    }
    // WaitFor always writes through its index pointer, so it gets a local even when the caller
    // passed none.
    LONG match = 0;
    const HRESULT result = WaitFor(std::move(strings), sec, read, &match, text);
    if (index != nullptr) {
        *index = match;
    }
    return result;
}
HRESULT ScreenDisp::WaitFor(std::vector<std::u16string> strings, LONG sec, bool read, LONG* index,
                            BSTR* text) {
    // Both the array form and the variadic form end here, which makes this the one place where the
    // time-out of a list wait is clamped and the match index is stored.
    std::unique_ptr<ScriptReply> reply;
    const HRESULT result = Owner()->Call(
        kRequestWaitForStrings,
        std::make_unique<WaitForStringsRequest>(std::move(strings), ClampSeconds(sec), read),
        reply);
    // The reply is read only after S_OK. Resetting the index on failure keeps get_MatchIndex from
    // reporting the match of an earlier wait.
    matchIndex_ = result == platform::S_OK ? reply->integer : 0;
    *index = matchIndex_;
    // When text is wanted, a string is allocated on failure too, so the caller has one to free
    // either way.
    if (text != nullptr) {
        *text = platform::SysAllocString(result == platform::S_OK ? reply->text.c_str() : u"");
    }
    return result;
}
HRESULT ScreenDisp::Invoke(platform::DISPID member, platform::REFIID iid, platform::LCID locale,
                           platform::WORD flags, platform::DISPPARAMS* params, VARIANT* result,
                           platform::EXCEPINFO* excepInfo, platform::UINT* argErr) {
    // The variadic route uses the owner without passing through the base class, so the connection
    // is checked before the routes part.
    if (!IsConnected()) {
        return platform::E_FAIL;
    }
    // Only calls: a script engine that reads a member as a property to learn what it is
    // must not start a wait.
    if (params == nullptr || (flags & platform::DISPATCH_METHOD) == 0 ||
        !IsVariadicWait(member, *params)) {
        // Everything else goes to the base class, including both waits when they are called with
        // an array in the form the type library declares.
        return ScriptObjectDispatchImpl::Invoke(member, iid, locale, flags, params, result,
                                                excepInfo, argErr);
    }
    const bool read = member == kReadStringId;
    std::vector<std::u16string> strings;
    LONG seconds = 0;
    if (const HRESULT failed = VariadicWaitOf(*params, strings, seconds);
        failed != platform::S_OK) {
        // No request has been made at this point, so the conversion's code is returned as it is,
        // without filling the exception record.
        return failed;
    }
    LONG index = 0;
    BSTR text = nullptr;
    const HRESULT outcome =
        WaitFor(std::move(strings), seconds, read, &index, read ? &text : nullptr);
    if (outcome != platform::S_OK) {
        // WaitFor supplies a string to a read even when it fails, and nobody receives it here. For
        // WaitForStrings the pointer is still null, which SysFreeString accepts.
        platform::SysFreeString(text);
        return FailWithExcepInfo(outcome, excepInfo);
    }
    // A script that ignores the return value may pass no result variant; the string then has no
    // taker and is freed.
    if (result == nullptr) {
        platform::SysFreeString(text);
    } else if (read) {
        result->vt = platform::VT_BSTR;
        // Ownership of the string moves to the result variant, so it must not be freed here.
        result->bstrVal = text;
    } else {
        result->vt = platform::VT_I4;
        result->lVal = index;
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
    return CallNone(Owner(), kRequestPutIgnoreEscape, FlagRequest(value));
}
HRESULT ScreenDisp::SendKeys(BSTR str) {
    return CallNone(Owner(), kRequestSendKeys, TextRequest(str));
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
    return CallNone(Owner(), kRequestPutLogFileName, TextRequest(value));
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
    *config = nullptr;
    ScriptSessionPointer session;
    // The reply to this request is a session object, not a plain value; the configuration is then
    // asked of that object directly.
    if (const HRESULT result = CallSession(Owner(), kRequestSessionConfig, session);
        result != platform::S_OK) {
        return result;
    }
    IScriptSession* script = nullptr;
    ISessionConfig* current = nullptr;
    // The call can succeed and still give no session. Then, or when the object lacks
    // IScriptSession, current stays null and the object below is made from a null configuration.
    if (session.Get() != nullptr &&
        session->QueryInterface(IID_IScriptSession, reinterpret_cast<void**>(&script)) ==
            platform::S_OK) {
        script->GetScriptSessionConfig(&current);
        // This releases the reference that QueryInterface added; the configuration has been
        // fetched by then.
        script->Release();
    }
    const YUnknownPointer<ISessionConfig> held(current, true);
    return MakeSessionConfigurationObject(held.Get(), session.Get(), Library(), Owner(), config);
}
HRESULT SessionDisp::Connect(BSTR args, LONG waitForFullConnection) {
    // Script flags are compared with zero and not with 1, because VBScript passes True as -1.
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
    return CallNone(Owner(), kRequestPrint, FlagRequest(start));
}
HRESULT SessionDisp::ConnectInTab(BSTR args, LONG waitForFullConnection, IDispatch** tab) {
    *tab = nullptr;
    ScriptSessionPointer session;
    // The payload is the same as for Connect, but the reply carries the session of the new tab,
    // which is wrapped in a tab object for the script. On failure the script's tab stays null.
    const HRESULT result = CallSession(
        Owner(), kRequestConnectInTab, session,
        std::make_unique<ConnectAndWaitRequest>(waitForFullConnection != 0, TextOf(args)));
    if (result != platform::S_OK) {
        return result;
    }
    return MakeTabObject(session.Get(), Library(), Owner(), tab);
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
    return CallNone(Owner(), kRequestPutWindowCaption, TextRequest(value));
}
HRESULT WindowDisp::get_State(LONG* state) {
    return CallInteger(Owner(), kRequestWindowState, state);
}
HRESULT WindowDisp::Activate() {
    return CallNone(Owner(), kRequestWindowActivate);
}
HRESULT WindowDisp::Show(LONG state) {
    // The accepted states run from SW_HIDE (0) to SW_SHOWMAXIMIZED (3), so -1 and 4 are both
    // refused before the window is looked up.
    if (state < platform::SW_HIDE || state > platform::SW_SHOWMAXIMIZED) {
        return RaiseLocalError(Owner(), kScriptErrorCallFailed,
                               {u"Window.Show", u"invalid argument"});
    }
    // Unlike the other members of this object, Show sends no request: it fetches the frame's
    // handle and changes the window from here.
    const platform::HWND frame = Owner()->GetSessionFrameWindow();
    // A modal dialog of the window holds the change up until it closes; a window that
    // went away meanwhile has nothing to show.
    HRESULT result = platform::S_OK;
    // The null test comes first, so WaitUntilEnabled is never given a missing window; result is
    // then still S_OK and E_FAIL is returned instead. If the wait itself sets a failure, that code
    // is passed on.
    if (frame == nullptr || !Owner()->WaitUntilEnabled(frame, result)) {
        return result != platform::S_OK ? result : platform::E_FAIL;
    }
    // ShowWindow returns whether the window was visible before, not whether the call worked, so
    // its result says nothing about success.
    platform::ShowWindow(frame, static_cast<int>(state));
    return platform::S_OK;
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
    // The mask below keeps the low twelve bits of the button flags. For example 0x1124, which is
    // yes/no (0x4), question icon (0x20), second button as default (0x100) and system-modal
    // (0x1000), is sent as 0x124.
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
    return CallText(Owner(), kRequestGetArg, value, NumberRequest(index));
}
HRESULT ArgumentsDisp::get_Count(LONG* count) {
    return CallInteger(Owner(), kRequestArgumentCount, count);
}

// --- FileTransfer

HRESULT FileTransferDisp::AddToZModemUploadList(BSTR filename) {
    return CallNone(Owner(), kRequestAddToZModemUploadList, TextRequest(filename));
}
HRESULT FileTransferDisp::get_DownloadFolder(BSTR* folder) {
    return CallText(Owner(), kRequestDownloadFolder, folder);
}
HRESULT FileTransferDisp::SendXModem(BSTR path) {
    return CallNone(Owner(), kRequestSendXModem, TextRequest(path));
}
HRESULT FileTransferDisp::ReceiveXModem(BSTR filename) {
    return CallNone(Owner(), kRequestReceiveXModem, TextRequest(filename));
}
HRESULT FileTransferDisp::put_ZModemUploadAscii(LONG value) {
    return CallNone(Owner(), kRequestPutZModemUploadAscii, FlagRequest(value));
}
HRESULT FileTransferDisp::get_ZModemUploadAscii(LONG* ascii) {
    return CallBoolean(Owner(), kRequestGetZModemUploadAscii, ascii);
}

// --- Clipboard

HRESULT ClipboardDisp::get_Text(BSTR* chars) {
    // The format name is sent with each read, so a change through put_Format takes effect at the
    // next get_Text. put_Text sends only the text.
    return CallText(Owner(), kRequestGetClipboardText, chars,
                    std::make_unique<SingleStringRequest>(format_));
}
HRESULT ClipboardDisp::put_Text(BSTR value) {
    return CallNone(Owner(), kRequestPutClipboardText, TextRequest(value));
}
HRESULT ClipboardDisp::get_Format(BSTR* format) {
    return GiveText(format, format_);
}
HRESULT ClipboardDisp::put_Format(BSTR value) {
    // Names are compared exactly, so "cf_text" is refused. format_ changes only on a match; after
    // a refusal the earlier format stays in force.
    std::u16string format = TextOf(value);
    for (const char16_t* known : {u"", u"CF_TEXT", u"YLT_TEXT", u"CF_OEMTEXT", u"CF_UNICODETEXT"}) {
        if (format == known) {
            format_ = std::move(format);
            return platform::S_OK;
        }
    }
    // The refused name comes first and the accepted names follow as values for the error text. The
    // script gets E_FAIL whatever this call returns.
    RaiseLocalError(Owner(), kScriptErrorClipboardFormat,
                    {format, u"CF_TEXT", u"YLT_TEXT", u"CF_OEMTEXT", u"CF_UNICODETEXT"});
    return platform::E_FAIL;
}
HRESULT ClipboardDisp::get_CF_TEXT(BSTR* format) {
    // This getter and those below let a script write Clipboard.Format = Clipboard.CF_TEXT. Each
    // string has to stay identical to its entry in put_Format's list, or the object would refuse
    // its own constant.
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
    // The pause is carried out by the script thread object itself and is not sent as a request.
    return Owner()->Sleep(milliseconds);
}
HRESULT ApplicationDisp::GetTabCount(LONG* count) {
    return CallInteger(Owner(), kRequestGetTabCount, count);
}
HRESULT ApplicationDisp::GetTab(LONG index, IDispatch** tab) {
    *tab = nullptr;
    ScriptSessionPointer session;
    // Finding the tab's session is left to redirect_, here and in GetScriptTab. A failure is
    // passed on unchanged, with the script's tab already null.
    if (const HRESULT result = redirect_.GetTab(index, session); result != platform::S_OK) {
        return result;
    }
    return MakeTabObject(session.Get(), Library(), Owner(), tab);
}
HRESULT ApplicationDisp::GetScriptTab(IDispatch** tab) {
    *tab = nullptr;
    ScriptSessionPointer session;
    if (const HRESULT result = redirect_.GetScriptTab(session); result != platform::S_OK) {
        return result;
    }
    return MakeTabObject(session.Get(), Library(), Owner(), tab);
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
HRESULT ApplicationDisp::OpenSessionConfiguration(BSTR sessionPath, IDispatch** config) {
    *config = nullptr;
    // path keeps the script's own spelling for the error message, while lookup may be replaced by
    // the canonical name below.
    const std::u16string path = TextOf(sessionPath);
    YUnicodeString lookup(path.data(), static_cast<int>(path.size()));
    // Session names are found without regard to case; so is the Default session that the
    // database makes when none is stored ("default" is the member's own default).
    if (lookup.CompareNoCase(u"Default") == 0) {
        lookup = u"Default";
    }
    const YUnknownPointer<ISessionConfig> found(SessionDatabase().Lookup(lookup), true);
    // A name that finds nothing raises a script error that carries the name as the script wrote
    // it, and config stays null.
    if (found.Get() == nullptr) {
        return RaiseLocalError(Owner(), kScriptErrorSessionNotFound, {path});
    }
    // The configuration was looked up in the database and belongs to no open session, so the
    // session argument is null; SessionDisp::get_Config passes its session there.
    return MakeSessionConfigurationObject(found.Get(), nullptr, Library(), Owner(), config);
}
HRESULT ApplicationDisp::get_Version(BSTR* version) {
    return CallText(Owner(), kRequestVersion, version);
}
HRESULT ApplicationDisp::get_ActivePrinter(BSTR* printer) {
    return CallText(Owner(), kRequestGetActivePrinter, printer);
}
HRESULT ApplicationDisp::put_ActivePrinter(BSTR value) {
    return CallNone(Owner(), kRequestPutActivePrinter, TextRequest(value));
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

// Each part keeps its own owner and sends its requests through it, so all of them have to be told.
// redirect_ is not in ForEachPart's list and is set separately. A new part must be added to that
// list, or it gets neither owner nor type library.
void ApplicationDisp::SetOwner(ScriptThread* owner) {
    ScriptObjectDispatchImpl::SetOwner(owner);
    redirect_.SetOwner(owner);
    ForEachPart([owner](IContainedType& part) {
        part.SetOwner(owner);
        return true;
    });
}

// The object itself connects first, then the parts in ForEachPart's order. The callback stores
// each result and returns false on a failure, which stops the walk: if window_ fails, dialog_ and
// the parts after it are not tried and window_'s code is returned. Parts already connected stay so
// until DisconnectTypeLib.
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

// The callback always returns true, so the walk reaches every part, including those that a failed
// ConnectTypeLib never got to. A part's DisconnectTypeLib must therefore cope with not being
// connected.
void ApplicationDisp::DisconnectTypeLib() {
    ScriptObjectDispatchImpl::DisconnectTypeLib();
    ForEachPart([](IContainedType& part) {
        part.DisconnectTypeLib();
        return true;
    });
}
