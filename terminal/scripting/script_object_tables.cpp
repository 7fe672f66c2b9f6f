// The type-information tables of the script object model.
#include "terminal/scripting/script_objects.h"

#include "platform/automation/type_info_binding.h"

namespace {

using platform::DispInterfaceDesc;
using platform::DispMethod;
using platform::DispPropertyGet;
using platform::DispPropertyPut;
using platform::Optional;

// Describes the script object model as data, so that a script's call by name can reach a C++
// member. The builder fills one list with an entry for each interface: its IID, its name and its
// rows, and each row ties a member pointer to a DISPID, a name scripts can use and the names and
// defaults of its inputs. The list is built once and kept, and the type library is created from
// it. When an object is connected, it asks that library for the type info of its own IID, and from
// then on name lookup and Invoke go through it.
std::vector<DispInterfaceDesc> MakeScriptObjectTables() {
    std::vector<DispInterfaceDesc> tables;
    // Rows keep the slot order of the class, not the order of the numbers:
    // OpenSessionConfiguration (0x6B) follows ClearLastError (0x6C), as declared. ActivePrinter
    // has two rows under 0xC9, one to read and one to write; the flags given to Invoke choose
    // between them, so both rows of a property need the same number. Only inputs are named: GetTab
    // names nIndex, while its out-parameter becomes the result of the call.
    tables.push_back(
        {IID_IApplication,
         u"IApplication",
         {
             DispMethod<&IApplication::Quit>(0x64, u"Quit"),
             DispMethod<&IApplication::Sleep>(0x65, u"Sleep", u"millisec"),
             DispMethod<&IApplication::GetTabCount>(0x66, u"GetTabCount"),
             DispMethod<&IApplication::GetTab>(0x67, u"GetTab", u"nIndex"),
             DispMethod<&IApplication::GetScriptTab>(0x68, u"GetScriptTab"),
             DispMethod<&IApplication::GetLastError>(0x69, u"GetLastError"),
             DispMethod<&IApplication::GetLastErrorMessage>(0x6A, u"GetLastErrorMessage"),
             DispMethod<&IApplication::ClearLastError>(0x6C, u"ClearLastError"),
             DispMethod<&IApplication::OpenSessionConfiguration>(
                 0x6B, u"OpenSessionConfiguration", Optional(u"wszSessionPath", u"default")),
             DispPropertyGet<&IApplication::get_Version>(0xC8, u"Version"),
             DispPropertyGet<&IApplication::get_ActivePrinter>(0xC9, u"ActivePrinter"),
             DispPropertyPut<&IApplication::put_ActivePrinter>(0xC9, u"ActivePrinter"),
             DispPropertyGet<&IApplication::get_Screen>(0xCA, u"Screen"),
             DispPropertyGet<&IApplication::get_Session>(0xCB, u"Session"),
             DispPropertyGet<&IApplication::get_Window>(0xCC, u"Window"),
             DispPropertyGet<&IApplication::get_Dialog>(0xCD, u"Dialog"),
             DispPropertyGet<&IApplication::get_Arguments>(0xCE, u"Arguments"),
             DispPropertyGet<&IApplication::get_FileTransfer>(0xCF, u"FileTransfer"),
             DispPropertyGet<&IApplication::get_Clipboard>(0xD0, u"Clipboard"),
         }});
    // Selection stands seventh, as in the class, but has the highest number here, 0x14, so the
    // next free number can't be read off the last row (SendKeys, 0x13). Get and Get2 have the same
    // signature: swapping their member pointers would still compile and would change what existing
    // scripts receive. A script may leave out sec in the four waits and in ReadString, and the
    // member then gets 0.
    tables.push_back(
        {IID_IScreen,
         u"IScreen",
         {
             DispPropertyGet<&IScreen::get_CurrentColumn>(0x1, u"CurrentColumn"),
             DispPropertyGet<&IScreen::get_CurrentRow>(0x2, u"CurrentRow"),
             DispPropertyGet<&IScreen::get_Columns>(0x3, u"Columns"),
             DispPropertyGet<&IScreen::get_Rows>(0x4, u"Rows"),
             DispPropertyGet<&IScreen::get_Synchronous>(0x5, u"Synchronous"),
             DispPropertyPut<&IScreen::put_Synchronous>(0x5, u"Synchronous"),
             DispPropertyGet<&IScreen::get_Selection>(0x14, u"Selection"),
             DispMethod<&IScreen::Clear>(0x6, u"Clear"),
             DispMethod<&IScreen::Get>(0x7, u"Get", u"r1", u"c1", u"r2", u"c2"),
             DispMethod<&IScreen::Get2>(0x8, u"Get2", u"r1", u"c1", u"r2", u"c2"),
             DispMethod<&IScreen::Print>(0x9, u"Print"),
             DispMethod<&IScreen::Send>(0xA, u"Send", u"str"),
             DispMethod<&IScreen::SendSpecial>(0xB, u"SendSpecial", u"str"),
             DispMethod<&IScreen::WaitForCursor>(0xC, u"WaitForCursor", Optional(u"sec", 0)),
             DispMethod<&IScreen::WaitForKey>(0xD, u"WaitForKey", Optional(u"sec", 0)),
             DispMethod<&IScreen::WaitForString>(0xE, u"WaitForString", u"str",
                                                 Optional(u"sec", 0)),
             DispMethod<&IScreen::WaitForStrings>(0xF, u"WaitForStrings", u"strs",
                                                  Optional(u"sec", 0)),
             DispMethod<&IScreen::ReadString>(0x10, u"ReadString", u"strs", Optional(u"sec", 0)),
             DispPropertyGet<&IScreen::get_MatchIndex>(0x11, u"MatchIndex"),
             DispPropertyGet<&IScreen::get_IgnoreEscape>(0x12, u"IgnoreEscape"),
             DispPropertyPut<&IScreen::put_IgnoreEscape>(0x12, u"IgnoreEscape"),
             DispMethod<&IScreen::SendKeys>(0x13, u"SendKeys", u"str"),
         }});
    // Optional inputs come after the required ones, because automation lets an optional parameter
    // be followed only by other optional ones. A script's "Log 1" therefore arrives as start 1,
    // append 0, raw 0, and a bare Connect as an empty text and 1. Config is numbered 0xE although
    // it stands between 0x7 and 0x8.
    tables.push_back(
        {IID_ISession,
         u"ISession",
         {
             DispPropertyGet<&ISession::get_Connected>(0x1, u"Connected"),
             DispPropertyGet<&ISession::get_LocalAddress>(0x2, u"LocalAddress"),
             DispPropertyGet<&ISession::get_LogFileName>(0x3, u"LogFileName"),
             DispPropertyPut<&ISession::put_LogFileName>(0x3, u"LogFileName"),
             DispPropertyGet<&ISession::get_Logging>(0x4, u"Logging"),
             DispPropertyGet<&ISession::get_RemoteAddress>(0x5, u"RemoteAddress"),
             DispPropertyGet<&ISession::get_RemotePort>(0x6, u"RemotePort"),
             DispPropertyGet<&ISession::get_Path>(0x7, u"Path"),
             DispPropertyGet<&ISession::get_Config>(0xE, u"Config"),
             DispMethod<&ISession::Connect>(0x8, u"Connect", Optional(u"args", u""),
                                            Optional(u"bWaitForFullConnection", 1)),
             DispMethod<&ISession::Disconnect>(0x9, u"Disconnect"),
             DispMethod<&ISession::Log>(0xA, u"Log", u"start", Optional(u"append", 0),
                                        Optional(u"raw", 0)),
             DispMethod<&ISession::Print>(0xB, u"Print", u"start"),
             DispMethod<&ISession::ConnectInTab>(0xC, u"ConnectInTab", Optional(u"args", u""),
                                                 Optional(u"bWaitForFullConnection", 1)),
             DispMethod<&ISession::LogUsingSessionOptions>(0xD, u"LogUsingSessionOptions"),
         }});
    // State is both a property and the name of Show's input. The two don't clash, since a
    // parameter name is looked up only together with its member. State has no put row, so a script
    // can't assign to it.
    tables.push_back({IID_IWindow,
                      u"IWindow",
                      {
                          DispPropertyGet<&IWindow::get_Active>(0x1, u"Active"),
                          DispPropertyGet<&IWindow::get_Caption>(0x2, u"Caption"),
                          DispPropertyPut<&IWindow::put_Caption>(0x2, u"Caption"),
                          DispPropertyGet<&IWindow::get_State>(0x3, u"State"),
                          DispMethod<&IWindow::Activate>(0x4, u"Activate"),
                          DispMethod<&IWindow::Show>(0x5, u"Show", u"State"),
                      }});
    // A script's MessageBox with just one text reaches the member with an empty title and buttons
    // 0.
    tables.push_back(
        {IID_IDialog,
         u"IDialog",
         {
             DispMethod<&IDialog::Prompt>(0x1, u"Prompt", u"Prompt", Optional(u"title", u""),
                                          Optional(u"def", u""), Optional(u"isPasswd", 0)),
             DispMethod<&IDialog::MessageBox>(0x2, u"MessageBox", u"Prompt",
                                              Optional(u"title", u""), Optional(u"buttons", 0)),
         }});
    // DISPID 0 marks automation's default member, so a script may index the object itself:
    // Arguments(2) reads GetArg with nIndex 2. Moving 0 to another member would break scripts that
    // use this short form. GetArg is a property with an input, which is why its get row names a
    // parameter.
    tables.push_back({IID_IArguments,
                      u"IArguments",
                      {
                          DispPropertyGet<&IArguments::get_GetArg>(0x0, u"GetArg", u"nIndex"),
                          DispPropertyGet<&IArguments::get_Count>(0x1, u"Count"),
                      }});
    // ZModemUploadAscii has its put row before its get row because the class declares them that
    // way round. Put rows name no parameter: automation passes the new value under the reserved id
    // DISPID_PROPERTYPUT.
    tables.push_back(
        {IID_IFileTransfer,
         u"IFileTransfer",
         {
             DispMethod<&IFileTransfer::AddToZModemUploadList>(0x1, u"AddToZModemUploadList",
                                                               u"wszFilename"),
             DispPropertyGet<&IFileTransfer::get_DownloadFolder>(0x2, u"DownloadFolder"),
             DispMethod<&IFileTransfer::SendXModem>(0x3, u"SendXModem", u"wszPath"),
             DispMethod<&IFileTransfer::ReceiveXModem>(0x4, u"ReceiveXModem", u"wszFilename"),
             DispPropertyPut<&IFileTransfer::put_ZModemUploadAscii>(0x5, u"ZModemUploadAscii"),
             DispPropertyGet<&IFileTransfer::get_ZModemUploadAscii>(0x5, u"ZModemUploadAscii"),
         }});
    // Numbers count only within one interface: 0x64 is Screen here but Quit in IApplication, so a
    // DISPID looked up on one kind of object must not be used on another.
    tables.push_back({IID_ITab,
                      u"ITab",
                      {
                          DispPropertyGet<&ITab::get_Screen>(0x64, u"Screen"),
                          DispPropertyGet<&ITab::get_Session>(0x65, u"Session"),
                          DispPropertyGet<&ITab::get_Index>(0x66, u"Index"),
                          DispPropertyGet<&ITab::get_Caption>(0x67, u"Caption"),
                          DispPropertyPut<&ITab::put_Caption>(0x67, u"Caption"),
                          DispMethod<&ITab::Activate>(0xC8, u"Activate"),
                          DispMethod<&ITab::Clone>(0xC9, u"Clone"),
                          DispMethod<&ITab::ConnectSftp>(0xCA, u"ConnectSftp"),
                          DispMethod<&ITab::Close>(0xCB, u"Close"),
                      }});
    // The rows 0x3 to 0x7 are read-only and give text, the type that Format takes, so a script can
    // assign one of them to Format.
    tables.push_back({IID_IClipboard,
                      u"IClipboard",
                      {
                          DispPropertyGet<&IClipboard::get_Text>(0x1, u"Text"),
                          DispPropertyPut<&IClipboard::put_Text>(0x1, u"Text"),
                          DispPropertyGet<&IClipboard::get_Format>(0x2, u"Format"),
                          DispPropertyPut<&IClipboard::put_Format>(0x2, u"Format"),
                          DispPropertyGet<&IClipboard::get_CF_TEXT>(0x3, u"CF_TEXT"),
                          DispPropertyGet<&IClipboard::get_YLT_TEXT>(0x4, u"YLT_TEXT"),
                          DispPropertyGet<&IClipboard::get_CF_OEMTEXT>(0x5, u"CF_OEMTEXT"),
                          DispPropertyGet<&IClipboard::get_CF_UNICODETEXT>(0x6, u"CF_UNICODETEXT"),
                          DispPropertyGet<&IClipboard::get_DEFAULTFORMAT>(0x7, u"DEFAULTFORMAT"),
                      }});
    // Defaults are set for each member by itself: Save without a path passes an empty text,
    // whereas OpenSessionConfiguration without one passes "default".
    tables.push_back(
        {IID_ISessionConfiguration,
         u"ISessionConfiguration",
         {
             DispMethod<&ISessionConfiguration::GetOption>(0x1, u"GetOption", u"wszOptionName"),
             DispMethod<&ISessionConfiguration::SetOption>(0x2, u"SetOption", u"wszOptionName",
                                                           u"vData"),
             DispMethod<&ISessionConfiguration::Save>(0x3, u"Save",
                                                      Optional(u"wszSessionPath", u"")),
             DispMethod<&ISessionConfiguration::ConnectInTab>(0x4, u"ConnectInTab"),
         }});
    return tables;
}

}  // namespace

// The list is built on the first call, and C++ makes sure this happens once even if several
// threads arrive together. As a local static it doesn't depend on the order in which the globals
// of other source files are initialised, and the reference stays good until the program shuts
// down.
const std::vector<DispInterfaceDesc>& ScriptObjectTables() {
    static const std::vector<DispInterfaceDesc> tables = MakeScriptObjectTables();
    return tables;
}

// ConnectTypeLib takes a reference of its own for each object, so the caller must still release
// the one it gets here.
platform::HRESULT LoadScriptObjectsTypeLib(platform::ITypeLib** library) {
    return platform::CreateTypeLibFromTables(ScriptObjectTables(), library);
}
