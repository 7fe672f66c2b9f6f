// The automation object model that scripts see: the ten dispatch interfaces of the type
// library "ScriptObjects" (version 1.0, locale 1033, "Ondrel Script objects"), each a dual
// interface derived from IDispatch whose members return an HRESULT and give their value
// through a last out-parameter. The member order of each class is its slot order; the
// numbers (DISPIDs), names, parameter names and defaults that scripts rely on are in the
// library's tables (ScriptObjectTables) and never change.
#pragma once

#include <vector>

#include "platform/automation/type_info.h"

// The library's identifier.
inline constexpr platform::GUID LIBID_ScriptObjects = {
    0x21F3D660, 0xF127, 0x11D2, {0x8C, 0x0B, 0x00, 0xC0, 0x4F, 0xA3, 0x54, 0x0F}};

// An IID does several jobs: it heads the interface's table, QueryInterface compares against it,
// and ConnectTypeLib looks up the type info with it. If the table and the object disagreed on it,
// that lookup would find nothing and the object would stay unconnected. ScriptObjectDispatchImpl
// takes the IID by reference as a template argument, so its address is part of the type; inline
// gives the constant one address in the whole program, and so one type in every source file.
inline constexpr platform::IID IID_IApplication = {
    0x21F3D661, 0xF127, 0x11D2, {0x8C, 0x0B, 0x00, 0xC0, 0x4F, 0xA3, 0x54, 0x0F}};
// The first four IIDs differ from the library's identifier only in the last digit of the first
// field, and not in the order declared here: 0 is the library, 1 IApplication, 2 IWindow, 3
// ISession and 4 IScreen. One mistyped digit would therefore name another interface of the same
// library.
inline constexpr platform::IID IID_IScreen = {
    0x21F3D664, 0xF127, 0x11D2, {0x8C, 0x0B, 0x00, 0xC0, 0x4F, 0xA3, 0x54, 0x0F}};
inline constexpr platform::IID IID_ISession = {
    0x21F3D663, 0xF127, 0x11D2, {0x8C, 0x0B, 0x00, 0xC0, 0x4F, 0xA3, 0x54, 0x0F}};
inline constexpr platform::IID IID_IWindow = {
    0x21F3D662, 0xF127, 0x11D2, {0x8C, 0x0B, 0x00, 0xC0, 0x4F, 0xA3, 0x54, 0x0F}};
inline constexpr platform::IID IID_IDialog = {
    0xA5C02CDB, 0x2B4D, 0x11D3, {0xB0, 0x84, 0x00, 0xC0, 0x4F, 0x6B, 0x97, 0xB3}};
inline constexpr platform::IID IID_IArguments = {
    0x3322BABE, 0x921B, 0x4EF0, {0x9E, 0x0D, 0x0D, 0x63, 0xF0, 0xB0, 0x57, 0x62}};
inline constexpr platform::IID IID_IFileTransfer = {
    0x3A267665, 0x401A, 0x4834, {0x86, 0x23, 0x12, 0x3A, 0x7F, 0x1F, 0xE3, 0x65}};
inline constexpr platform::IID IID_ITab = {
    0x3A714E78, 0xC163, 0x404D, {0x8A, 0xD4, 0x1A, 0x31, 0xB5, 0xA3, 0x0C, 0x62}};
inline constexpr platform::IID IID_IClipboard = {
    0x2B48788D, 0x3894, 0x4FA7, {0xAB, 0xEF, 0x22, 0x0F, 0x8A, 0x71, 0x2E, 0xE6}};
inline constexpr platform::IID IID_ISessionConfiguration = {
    0x278AE505, 0xA934, 0x4DD2, {0x9D, 0xFE, 0x77, 0x49, 0x06, 0xEB, 0xF1, 0xF3}};

// IApplication: the named item "ondrel".
class IApplication : public platform::IDispatch {
public:
    // Takes the slot right after those of IDispatch. Putting a new member between existing ones
    // would shift each later slot under callers compiled against the old order.
    virtual platform::HRESULT Quit() = 0;
    virtual platform::HRESULT Sleep(platform::LONG millisec) = 0;
    virtual platform::HRESULT GetTabCount(platform::LONG* pCount) = 0;
    // By the COM rule for interface out-parameters, the object comes with a reference that the
    // caller releases. The same goes for the other IDispatch** parameters in these interfaces.
    virtual platform::HRESULT GetTab(platform::LONG nIndex, platform::IDispatch** disp) = 0;
    virtual platform::HRESULT GetScriptTab(platform::IDispatch** disp) = 0;
    // In a class derived from this one, a plain GetLastError names this member; the system's error
    // code has to be read as platform::GetLastError.
    virtual platform::HRESULT GetLastError(platform::LONG* error) = 0;
    // A BSTR handed out this way belongs to the caller, who frees it with SysFreeString.
    virtual platform::HRESULT GetLastErrorMessage(platform::BSTR* errorMsg) = 0;
    virtual platform::HRESULT ClearLastError() = 0;
    // An input BSTR stays the caller's, so an implementation copies what it needs after the call.
    // By COM convention a null BSTR means the empty string and has to be accepted as such.
    virtual platform::HRESULT OpenSessionConfiguration(platform::BSTR wszSessionPath,
                                                       platform::IDispatch** ppDisp) = 0;
    virtual platform::HRESULT get_Version(platform::BSTR* vers) = 0;
    virtual platform::HRESULT get_ActivePrinter(platform::BSTR* printer) = 0;
    // The getter and the setter are separate slots; only their shared name and number in the table
    // make them one property to a script.
    virtual platform::HRESULT put_ActivePrinter(platform::BSTR value) = 0;
    virtual platform::HRESULT get_Screen(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT get_Session(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT get_Window(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT get_Dialog(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT get_Arguments(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT get_FileTransfer(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT get_Clipboard(platform::IDispatch** disp) = 0;

protected:
    // Protected and not virtual, as in the other interfaces: an object can't be deleted through an
    // interface pointer, only given up with Release. The virtual destructor that the last Release
    // relies on is in ScriptObjectDispatchImpl.
    ~IApplication() = default;
};

// IScreen: the terminal screen of the script's session.
class IScreen : public platform::IDispatch {
public:
    virtual platform::HRESULT get_CurrentColumn(platform::LONG* col) = 0;
    virtual platform::HRESULT get_CurrentRow(platform::LONG* row) = 0;
    virtual platform::HRESULT get_Columns(platform::LONG* cols) = 0;
    virtual platform::HRESULT get_Rows(platform::LONG* Rows) = 0;
    virtual platform::HRESULT get_Synchronous(platform::LONG* synch) = 0;
    // Flags travel as LONG, and VBScript's True arrives as -1, not 1. An implementation should
    // compare with 0 or bring the value to 0 or 1, as FlagRequest does; a test for 1 would miss
    // True.
    virtual platform::HRESULT put_Synchronous(platform::LONG value) = 0;
    virtual platform::HRESULT get_Selection(platform::BSTR* chars) = 0;
    virtual platform::HRESULT Clear() = 0;
    virtual platform::HRESULT Get(platform::LONG r1, platform::LONG c1, platform::LONG r2,
                                  platform::LONG c2, platform::BSTR* chars) = 0;
    virtual platform::HRESULT Get2(platform::LONG r1, platform::LONG c1, platform::LONG r2,
                                   platform::LONG c2, platform::BSTR* chars) = 0;
    virtual platform::HRESULT Print() = 0;
    virtual platform::HRESULT Send(platform::BSTR str) = 0;
    virtual platform::HRESULT SendSpecial(platform::BSTR str) = 0;
    virtual platform::HRESULT WaitForCursor(platform::LONG sec, platform::LONG* ret) = 0;
    virtual platform::HRESULT WaitForKey(platform::LONG sec, platform::LONG* ret) = 0;
    // The wait members give the script a number as the value of the call, whereas ReadString,
    // which has the same inputs as WaitForStrings, gives a text.
    virtual platform::HRESULT WaitForString(platform::BSTR str, platform::LONG sec,
                                            platform::LONG* ret) = 0;
    // A VARIANT leaves the script free to pass a single text or an array, so the implementation
    // has to look at its type before reading it.
    virtual platform::HRESULT WaitForStrings(platform::VARIANT strs, platform::LONG sec,
                                             platform::LONG* ret) = 0;
    virtual platform::HRESULT ReadString(platform::VARIANT strs, platform::LONG sec,
                                         platform::BSTR* chars) = 0;
    virtual platform::HRESULT get_MatchIndex(platform::LONG* last_match) = 0;
    virtual platform::HRESULT get_IgnoreEscape(platform::LONG* bIgnore) = 0;
    virtual platform::HRESULT put_IgnoreEscape(platform::LONG value) = 0;
    virtual platform::HRESULT SendKeys(platform::BSTR str) = 0;

protected:
    ~IScreen() = default;
};

// ISession: the connection of the script's session.
class ISession : public platform::IDispatch {
public:
    virtual platform::HRESULT get_Connected(platform::LONG* Connected) = 0;
    virtual platform::HRESULT get_LocalAddress(platform::BSTR* address) = 0;
    virtual platform::HRESULT get_LogFileName(platform::BSTR* logFile) = 0;
    virtual platform::HRESULT put_LogFileName(platform::BSTR value) = 0;
    virtual platform::HRESULT get_Logging(platform::LONG* bEnabled) = 0;
    virtual platform::HRESULT get_RemoteAddress(platform::BSTR* address) = 0;
    virtual platform::HRESULT get_RemotePort(platform::LONG* port) = 0;
    virtual platform::HRESULT get_Path(platform::BSTR* Path) = 0;
    virtual platform::HRESULT get_Config(platform::IDispatch** ppDisp) = 0;
    // The defaults for both inputs exist only in the tables. A C++ caller has no default arguments
    // here and must pass the empty text and 1 itself to get what a script gets from a bare
    // Connect.
    virtual platform::HRESULT Connect(platform::BSTR args,
                                      platform::LONG bWaitForFullConnection) = 0;
    virtual platform::HRESULT Disconnect() = 0;
    virtual platform::HRESULT Log(platform::LONG start, platform::LONG append,
                                  platform::LONG raw) = 0;
    virtual platform::HRESULT Print(platform::LONG start) = 0;
    // Takes the inputs of Connect but also gives an object back, placed last because automation
    // expects the result parameter at the end.
    virtual platform::HRESULT ConnectInTab(platform::BSTR args,
                                           platform::LONG bWaitForFullConnection,
                                           platform::IDispatch** disp) = 0;
    virtual platform::HRESULT LogUsingSessionOptions() = 0;

protected:
    ~ISession() = default;
};

// IWindow: the window of the script's session.
class IWindow : public platform::IDispatch {
public:
    virtual platform::HRESULT get_Active(platform::LONG* Active) = 0;
    virtual platform::HRESULT get_Caption(platform::BSTR* Caption) = 0;
    virtual platform::HRESULT put_Caption(platform::BSTR value) = 0;
    virtual platform::HRESULT get_State(platform::LONG* State) = 0;
    virtual platform::HRESULT Activate() = 0;
    virtual platform::HRESULT Show(platform::LONG State) = 0;

protected:
    ~IWindow() = default;
};

// IDialog: the dialogs a script shows.
class IDialog : public platform::IDispatch {
public:
    // Inside an implementation the parameter Prompt hides the method of the same name.
    virtual platform::HRESULT Prompt(platform::BSTR Prompt, platform::BSTR title,
                                     platform::BSTR def, platform::LONG isPasswd,
                                     platform::BSTR* result) = 0;
    virtual platform::HRESULT MessageBox(platform::BSTR Prompt, platform::BSTR title,
                                         platform::LONG buttons, platform::LONG* result) = 0;

protected:
    ~IDialog() = default;
};

// IArguments: the "/ARG" values of the command line.
class IArguments : public platform::IDispatch {
public:
    // An indexed property: the index comes first and the value last.
    virtual platform::HRESULT get_GetArg(platform::LONG nIndex, platform::BSTR* pVal) = 0;
    virtual platform::HRESULT get_Count(platform::LONG* pCount) = 0;

protected:
    ~IArguments() = default;
};

// IFileTransfer: file transfers of the script's session.
class IFileTransfer : public platform::IDispatch {
public:
    virtual platform::HRESULT AddToZModemUploadList(platform::BSTR wszFilename) = 0;
    virtual platform::HRESULT get_DownloadFolder(platform::BSTR* pwszFolderPath) = 0;
    virtual platform::HRESULT SendXModem(platform::BSTR wszPath) = 0;
    virtual platform::HRESULT ReceiveXModem(platform::BSTR wszFilename) = 0;
    // Here the setter precedes the getter, the reverse of the other properties. The order is part
    // of the slot layout, so it can't be tidied on its own.
    virtual platform::HRESULT put_ZModemUploadAscii(platform::LONG value) = 0;
    virtual platform::HRESULT get_ZModemUploadAscii(platform::LONG* bSendAsAscii) = 0;

protected:
    ~IFileTransfer() = default;
};

// ITab: one tab of the script's window.
class ITab : public platform::IDispatch {
public:
    // Gives the screen of this particular tab, while IApplication's member of the same name takes
    // no tab.
    virtual platform::HRESULT get_Screen(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT get_Session(platform::IDispatch** disp) = 0;
    // The parameter is called pCount, but the table publishes the value as the property Index.
    virtual platform::HRESULT get_Index(platform::LONG* pCount) = 0;
    virtual platform::HRESULT get_Caption(platform::BSTR* pwszCaption) = 0;
    virtual platform::HRESULT put_Caption(platform::BSTR value) = 0;
    virtual platform::HRESULT Activate() = 0;
    virtual platform::HRESULT Clone(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT ConnectSftp(platform::IDispatch** disp) = 0;
    virtual platform::HRESULT Close() = 0;

protected:
    ~ITab() = default;
};

// IClipboard: the clipboard.
class IClipboard : public platform::IDispatch {
public:
    virtual platform::HRESULT get_Text(platform::BSTR* chars) = 0;
    virtual platform::HRESULT put_Text(platform::BSTR value) = 0;
    virtual platform::HRESULT get_Format(platform::BSTR* Format) = 0;
    virtual platform::HRESULT put_Format(platform::BSTR value) = 0;
    // This and the following getters return text rather than a number, so that their result can be
    // passed to put_Format unchanged.
    virtual platform::HRESULT get_CF_TEXT(platform::BSTR* Format) = 0;
    virtual platform::HRESULT get_YLT_TEXT(platform::BSTR* Format) = 0;
    virtual platform::HRESULT get_CF_OEMTEXT(platform::BSTR* Format) = 0;
    virtual platform::HRESULT get_CF_UNICODETEXT(platform::BSTR* Format) = 0;
    virtual platform::HRESULT get_DEFAULTFORMAT(platform::BSTR* Format) = 0;

protected:
    ~IClipboard() = default;
};

// ISessionConfiguration: the stored settings of one session.
class ISessionConfiguration : public platform::IDispatch {
public:
    // Options differ in type, hence the VARIANT; the caller releases its content with
    // VariantClear.
    virtual platform::HRESULT GetOption(platform::BSTR wszOptionName,
                                        platform::VARIANT* pvData) = 0;
    // Passing vData by value copies only the outer structure. A string or array inside still
    // belongs to the caller, so an implementation that keeps it needs VariantCopy.
    virtual platform::HRESULT SetOption(platform::BSTR wszOptionName, platform::VARIANT vData) = 0;
    virtual platform::HRESULT Save(platform::BSTR wszSessionPath) = 0;
    virtual platform::HRESULT ConnectInTab(platform::IDispatch** ppDisp) = 0;

protected:
    ~ISessionConfiguration() = default;
};

// The tables of the ten interfaces, in the order above, bound to their members.
const std::vector<platform::DispInterfaceDesc>& ScriptObjectTables();

// The type library of the tables, with a reference for the caller (as the program loads its
// library resource).
platform::HRESULT LoadScriptObjectsTypeLib(platform::ITypeLib** library);
