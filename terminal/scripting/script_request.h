// The requests a script thread makes of a session: the messages that carry them between the
// two threads, the request codes, and the records that hold each request's arguments.
//
// A script thread never touches a session: each automation call that needs one hands a
// request to the session's ScriptThreadSink (message 1041 for a request the session answers
// at once, 1042 for one that completes on a later event) and waits until the session posts
// a ScriptReply (1044) or a ScriptException (1045) back (script_reply.h). The records travel
// in mailboxes of the receiving side, the messages only wake it, so a record is always owned
// by exactly one side and nothing is lost when a window goes away. Records that name a
// session hold it counted: a tab closed meanwhile stays a valid object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "platform/types.h"
#include "platform/unknown.h"

// The messages of scripting (wParam and lParam as given).
enum ScriptMessage : platform::UINT {
    kScriptRunMessage = 1040,          // to the script thread: run the queued script
    kScriptImmediateRequest = 1041,    // to the session: wParam the request code
    kScriptBlockingRequest = 1042,     // to the session: wParam the request code
    kScriptEndedMessage = 1043,        // to the session: wParam 1, the run has ended
    kScriptReplyMessage = 1044,        // to the script thread: a reply waits
    kScriptErrorMessage = 1045,        // to the script thread: an error waits
    kScriptFrameWindowMessage = 1046,  // to the session, sent: the frame window's handle
    kScriptCloseSinkMessage = 1047,    // to the script thread: close its window
};

// The request codes (wParam of 1041 and 1042): the member each serves.
enum ScriptRequestCode : int {
    kRequestSetCurrentTab = 2,
    kRequestGetScriptTab = 3,
    kRequestGetTab = 4,
    kRequestTabIndex = 5,
    kRequestGetActivePrinter = 6,
    kRequestPutActivePrinter = 7,
    kRequestVersion = 8,
    kRequestQuit = 9,
    kRequestGetTabCount = 10,
    kRequestGetLastError = 11,
    kRequestGetLastErrorMessage = 12,
    kRequestClearLastError = 13,
    kRequestPutZModemUploadAscii = 14,
    kRequestGetZModemUploadAscii = 15,
    kRequestAddToZModemUploadList = 16,
    kRequestDownloadFolder = 17,
    kRequestSendXModem = 18,
    kRequestReceiveXModem = 19,
    kRequestArgumentCount = 20,
    kRequestGetArg = 21,
    kRequestWindowActive = 22,
    kRequestGetWindowCaption = 23,
    kRequestPutWindowCaption = 24,
    kRequestWindowState = 25,
    kRequestWindowActivate = 26,
    kRequestPrompt = 27,
    kRequestMessageBox = 28,
    kRequestConnected = 29,
    kRequestLocalAddress = 30,
    kRequestGetLogFileName = 31,
    kRequestPutLogFileName = 32,
    kRequestLogging = 33,
    kRequestRemoteAddress = 34,
    kRequestRemotePort = 35,
    kRequestSessionPath = 36,
    kRequestSessionConfig = 37,
    kRequestConnect = 38,
    kRequestDisconnect = 39,
    kRequestLogUsingSessionOptions = 40,
    kRequestLog = 41,
    kRequestPrint = 42,
    kRequestConnectInTab = 43,
    kRequestCurrentColumn = 44,
    kRequestCurrentRow = 45,
    kRequestColumns = 46,
    kRequestRows = 47,
    kRequestGetSynchronous = 48,
    kRequestPutSynchronous = 49,
    kRequestSelection = 50,
    kRequestClear = 51,
    kRequestGet = 52,
    kRequestGet2 = 53,
    kRequestPrintScreen = 54,
    kRequestSend = 55,
    kRequestSendSpecial = 56,
    kRequestSendKeys = 57,
    kRequestWaitForCursor = 58,
    kRequestWaitForKey = 59,
    kRequestWaitForString = 60,
    kRequestWaitForStrings = 61,
    kRequestGetIgnoreEscape = 62,
    kRequestPutIgnoreEscape = 63,
    kRequestTabActivate = 64,
    kRequestTabClone = 65,
    kRequestTabConnectSftp = 66,
    kRequestTabClose = 67,
    kRequestGetTabCaption = 68,
    kRequestPutTabCaption = 69,
    kRequestGetClipboardText = 70,
    kRequestPutClipboardText = 71,
    kRequestApplySessionConfig = 72,
    kRequestConfigConnectInTab = 73,
};

// True for the codes the session answers at once (message 1041), false for those that
// complete later (1042); a code of neither set is answered with an error.
bool IsImmediateRequest(int code);
bool IsBlockingRequest(int code);

// The base of every request record.
struct ScriptRequest {
    virtual ~ScriptRequest() = default;
};

struct SingleStringRequest : ScriptRequest {
    explicit SingleStringRequest(std::u16string text) : text(std::move(text)) {}
    std::u16string text;
};

struct IntegerRequest : ScriptRequest {
    explicit IntegerRequest(platform::LONG value) : value(value) {}
    platform::LONG value;
};

// A rectangle of the screen, 1-based as the script gave it.
struct ScreenGetRequest : ScriptRequest {
    ScreenGetRequest(platform::LONG row1, platform::LONG column1, platform::LONG row2,
                     platform::LONG column2)
        : row1(row1), column1(column1), row2(row2), column2(column2) {}
    platform::LONG row1;
    platform::LONG column1;
    platform::LONG row2;
    platform::LONG column2;
};

struct WaitForStringsRequest : ScriptRequest {
    WaitForStringsRequest(std::vector<std::u16string> strings, platform::LONG seconds, bool read)
        : strings(std::move(strings)), seconds(seconds), read(read) {}
    std::vector<std::u16string> strings;  // in the script's order
    platform::LONG seconds;
    bool read;  // Screen.ReadString
};

struct DlgPromptRequest : ScriptRequest {
    std::u16string prompt;
    std::u16string title;
    std::u16string defaultText;
    bool password = false;
};

struct DlgMessageBoxRequest : ScriptRequest {
    std::u16string prompt;
    std::u16string title;
    platform::LONG buttons = 0;  // MB_ flags
};

// A request about another session (a tab); counted.
struct TermSessionRequest : ScriptRequest {
    explicit TermSessionRequest(platform::IUnknown* session) : session(session) {}
    YUnknownPointer<platform::IUnknown> session;
};

// A session configuration to connect in a new tab; counted.
struct ConnectRequest : ScriptRequest {
    explicit ConnectRequest(platform::IUnknown* config) : config(config) {}
    YUnknownPointer<platform::IUnknown> config;
};

struct ConnectAndWaitRequest : ScriptRequest {
    ConnectAndWaitRequest(bool waitForFullConnection, std::u16string arguments)
        : waitForFullConnection(waitForFullConnection), arguments(std::move(arguments)) {}
    bool waitForFullConnection;
    std::u16string arguments;
};

struct LogRequest : ScriptRequest {
    LogRequest(bool start, bool append, bool raw) : start(start), append(append), raw(raw) {}
    bool start;
    bool append;
    bool raw;
};
