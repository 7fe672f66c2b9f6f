// The object tree a script sees as "ondrel": ApplicationDisp and the seven objects it holds
// (Screen, Session, Window, Dialog, Arguments, FileTransfer, Clipboard). Each member that
// needs a session becomes a request to the session that holds the script (ScriptThread::
// Call); what the script thread knows itself (the last error, the screen's match index, the
// clipboard's format name) is answered on the spot. Scripts always get the same object for
// each part. The objects live inside their ScriptThread and count nothing.
//
// Values from a script are made safe before they leave: flags become 0 or 1, time-outs are
// clamped to what a timer can count, and a list of strings to wait for is cut at
// kMaxWaitStrings. Tab objects (script_tab.h) and session configurations
// (script_session_configuration.h) are made for each call that asks for one.
#pragma once

#include <string>
#include <vector>

#include "terminal/scripting/script_object_dispatch.h"
#include "terminal/scripting/script_objects.h"
#include "terminal/scripting/script_redirect.h"

using platform::BSTR;
using platform::HRESULT;
using platform::IDispatch;
using platform::LONG;
using platform::VARIANT;

// The most strings one wait takes, and the longest time-out in seconds (a millisecond timer
// of 31 bits).
inline constexpr std::size_t kMaxWaitStrings = 1024;
inline constexpr LONG kMaxWaitSeconds = 2147483;

class ScreenDisp : public ScriptObjectDispatchImpl<IScreen, IID_IScreen> {
public:
    HRESULT get_CurrentColumn(LONG* col) override;
    HRESULT get_CurrentRow(LONG* row) override;
    HRESULT get_Columns(LONG* cols) override;
    HRESULT get_Rows(LONG* rows) override;
    HRESULT get_Synchronous(LONG* synch) override;
    HRESULT put_Synchronous(LONG value) override;
    HRESULT get_Selection(BSTR* chars) override;
    HRESULT Clear() override;
    HRESULT Get(LONG r1, LONG c1, LONG r2, LONG c2, BSTR* chars) override;
    HRESULT Get2(LONG r1, LONG c1, LONG r2, LONG c2, BSTR* chars) override;
    HRESULT Print() override;
    HRESULT Send(BSTR str) override;
    HRESULT SendSpecial(BSTR str) override;
    HRESULT WaitForCursor(LONG sec, LONG* ret) override;
    HRESULT WaitForKey(LONG sec, LONG* ret) override;
    HRESULT WaitForString(BSTR str, LONG sec, LONG* ret) override;
    HRESULT WaitForStrings(VARIANT strs, LONG sec, LONG* ret) override;
    HRESULT ReadString(VARIANT strs, LONG sec, BSTR* chars) override;
    HRESULT get_MatchIndex(LONG* lastMatch) override;
    HRESULT get_IgnoreEscape(LONG* ignore) override;
    HRESULT put_IgnoreEscape(LONG value) override;
    HRESULT SendKeys(BSTR str) override;

    // WaitForStrings and ReadString also take their strings as separate arguments, with
    // an optional whole number of seconds last.
    HRESULT Invoke(platform::DISPID member, platform::REFIID iid, platform::LCID locale,
                   platform::WORD flags, platform::DISPPARAMS* params, VARIANT* result,
                   platform::EXCEPINFO* excepInfo, platform::UINT* argErr) override;

private:
    HRESULT WaitForList(VARIANT strs, LONG sec, bool read, LONG* index, BSTR* text);
    // Request 61; the reply's integer becomes the match index (0 when the wait failed).
    HRESULT WaitFor(std::vector<std::u16string> strings, LONG sec, bool read, LONG* index,
                    BSTR* text);

    LONG matchIndex_ = 0;
};

class SessionDisp : public ScriptObjectDispatchImpl<ISession, IID_ISession> {
public:
    HRESULT get_Connected(LONG* connected) override;
    HRESULT get_LocalAddress(BSTR* address) override;
    HRESULT get_LogFileName(BSTR* logFile) override;
    HRESULT put_LogFileName(BSTR value) override;
    HRESULT get_Logging(LONG* enabled) override;
    HRESULT get_RemoteAddress(BSTR* address) override;
    HRESULT get_RemotePort(LONG* port) override;
    HRESULT get_Path(BSTR* path) override;
    HRESULT get_Config(IDispatch** config) override;
    HRESULT Connect(BSTR args, LONG waitForFullConnection) override;
    HRESULT Disconnect() override;
    HRESULT Log(LONG start, LONG append, LONG raw) override;
    HRESULT Print(LONG start) override;
    HRESULT ConnectInTab(BSTR args, LONG waitForFullConnection, IDispatch** tab) override;
    HRESULT LogUsingSessionOptions() override;
};

class WindowDisp final : public ScriptObjectDispatchImpl<IWindow, IID_IWindow> {
public:
    HRESULT get_Active(LONG* active) override;
    HRESULT get_Caption(BSTR* caption) override;
    HRESULT put_Caption(BSTR value) override;
    HRESULT get_State(LONG* state) override;
    HRESULT Activate() override;
    HRESULT Show(LONG state) override;
};

class DialogDisp final : public ScriptObjectDispatchImpl<IDialog, IID_IDialog> {
public:
    HRESULT Prompt(BSTR prompt, BSTR title, BSTR def, LONG isPassword, BSTR* result) override;
    HRESULT MessageBox(BSTR prompt, BSTR title, LONG buttons, LONG* result) override;
};

class ArgumentsDisp final : public ScriptObjectDispatchImpl<IArguments, IID_IArguments> {
public:
    HRESULT get_GetArg(LONG index, BSTR* value) override;
    HRESULT get_Count(LONG* count) override;
};

class FileTransferDisp final : public ScriptObjectDispatchImpl<IFileTransfer, IID_IFileTransfer> {
public:
    HRESULT AddToZModemUploadList(BSTR filename) override;
    HRESULT get_DownloadFolder(BSTR* folder) override;
    HRESULT SendXModem(BSTR path) override;
    HRESULT ReceiveXModem(BSTR filename) override;
    HRESULT put_ZModemUploadAscii(LONG value) override;
    HRESULT get_ZModemUploadAscii(LONG* ascii) override;
};

class ClipboardDisp final : public ScriptObjectDispatchImpl<IClipboard, IID_IClipboard> {
public:
    HRESULT get_Text(BSTR* chars) override;
    HRESULT put_Text(BSTR value) override;
    HRESULT get_Format(BSTR* format) override;
    HRESULT put_Format(BSTR value) override;
    HRESULT get_CF_TEXT(BSTR* format) override;
    HRESULT get_YLT_TEXT(BSTR* format) override;
    HRESULT get_CF_OEMTEXT(BSTR* format) override;
    HRESULT get_CF_UNICODETEXT(BSTR* format) override;
    HRESULT get_DEFAULTFORMAT(BSTR* format) override;

private:
    std::u16string format_;
};

class ApplicationDisp final : public ScriptObjectDispatchImpl<IApplication, IID_IApplication> {
public:
    HRESULT Quit() override;
    HRESULT Sleep(LONG milliseconds) override;
    HRESULT GetTabCount(LONG* count) override;
    HRESULT GetTab(LONG index, IDispatch** tab) override;
    HRESULT GetScriptTab(IDispatch** tab) override;
    HRESULT GetLastError(LONG* error) override;
    HRESULT GetLastErrorMessage(BSTR* message) override;
    HRESULT ClearLastError() override;
    HRESULT OpenSessionConfiguration(BSTR sessionPath, IDispatch** config) override;
    HRESULT get_Version(BSTR* version) override;
    HRESULT get_ActivePrinter(BSTR* printer) override;
    HRESULT put_ActivePrinter(BSTR value) override;
    HRESULT get_Screen(IDispatch** disp) override;
    HRESULT get_Session(IDispatch** disp) override;
    HRESULT get_Window(IDispatch** disp) override;
    HRESULT get_Dialog(IDispatch** disp) override;
    HRESULT get_Arguments(IDispatch** disp) override;
    HRESULT get_FileTransfer(IDispatch** disp) override;
    HRESULT get_Clipboard(IDispatch** disp) override;

    // The owner and the type library reach every part; the first part that cannot connect
    // ends the connection with its failure.
    void SetOwner(ScriptThread* owner) override;
    HRESULT ConnectTypeLib(platform::ITypeLib* library) override;
    void DisconnectTypeLib() override;

private:
    template <class F>
    void ForEachPart(F f) {
        IContainedType* const parts[] = {&screen_,    &session_,      &window_,   &dialog_,
                                         &arguments_, &fileTransfer_, &clipboard_};
        for (IContainedType* part : parts) {
            if (!f(*part)) {
                return;
            }
        }
    }

    ScriptRedirect redirect_;
    ScreenDisp screen_;
    SessionDisp session_;
    WindowDisp window_;
    DialogDisp dialog_;
    ArgumentsDisp arguments_;
    FileTransferDisp fileTransfer_;
    ClipboardDisp clipboard_;
};
