// The session's handlers of script requests.
#include "terminal/session/session_script_requests.h"

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/report.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "terminal/scripting/script_commands.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/host/session_opening.h"
#include "terminal/session/script_request_support.h"
#include "terminal/session/session_logging.h"
#include "terminal/session/session_script_host.h"
#include "terminal/session/term_session.h"

namespace {

// Raised by ConnectAgain when the reconnect fails; its one insert is the text of the report that
// ReconnectSession filled.
constexpr platform::DWORD kConnectFailedReport = 0xE11D0025;
// The answer to a request code that neither window_, io_ nor the switch of the handler knows.
constexpr platform::DWORD kNotOffered = static_cast<platform::DWORD>(platform::E_NOTIMPL);
constexpr platform::DWORD kConnectArgumentError = 0xE11D0001;
constexpr platform::DWORD kAlreadyConnected = 0xE11D0016;
// Not raised by itself: ScriptInnerText turns it into text, which becomes the second insert of
// kConnectArgumentError.
constexpr platform::DWORD kInvalidSession = 0x611D001A;
// The document's request for a new tab of a configuration.
constexpr int kConnectInTabRequest = 59;

// Both ends are inclusive, so a single cell has first equal to last. The ends keep the order the
// script gave them; a first above its last makes the callers' loops run zero times.
struct ClampedRectangle {
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
};

// A rectangle of 1-based rows and columns as 0-based indices inside the screen.
ClampedRectangle Clamp(const ScreenGetRequest& r, int rows, int columns) {
    // Clamping to 1..rows before subtracting 1 keeps the result a valid index: with 24 rows, a
    // row1 of 0 gives index 0 and a row2 of 100 gives 23. The comparison is done in long long, so
    // a large script value is limited before it is narrowed to int. Rows and columns must be at
    // least 1, as std::clamp needs a lower bound no greater than the upper.
    ClampedRectangle c{};
    c.firstRow = std::clamp<long long>(r.row1, 1, rows) - 1;
    c.lastRow = std::clamp<long long>(r.row2, 1, rows) - 1;
    c.firstColumn = std::clamp<long long>(r.column1, 1, columns) - 1;
    c.lastColumn = std::clamp<long long>(r.column2, 1, columns) - 1;
    return c;
}

}  // namespace

IScriptThread* SessionScriptRequests::GetScriptReplyChannel() {
    return host_.GetScriptReplyChannel();
}

// Null when the host has no script window.
platform::HWND SessionScriptRequests::GetScriptFrameWindow() {
    IScriptWindow* document = session_.GetHost().GetScriptWindow();
    return document != nullptr ? document->GetFrameWindow() : nullptr;
}

void SessionScriptRequests::OnScriptEnded() {
    host_.OnScriptEnded();
}

// Answers requests that need no waiting: the result is in `reply` by the time this returns. A
// request that needs a connection may instead come back with a frozen or error outcome, and then
// `reply` is not filled in.
ScriptOutcome SessionScriptRequests::HandleImmediate(int code, ScriptRequest* request,
                                                     ScriptReply& reply) {
    ScriptOutcome outcome;
    // The window handlers are asked first, then the input/output handlers; the first to return
    // true has set the outcome and ends the search. A code handled by either therefore never
    // reaches the switch below.
    if (window_.HandleImmediate(code, request, reply, outcome) ||
        io_.HandleImmediate(code, request, reply, outcome)) {
        return outcome;
    }
    TermScreen& screen = session_.GetScreen();
    switch (code) {
        case kRequestVersion:
            reply.text = platform::ToUtf16(session_.GetHost().GetVersionText(), platform::CP_UTF8);
            return outcome;
        case kRequestConnected:
            reply.boolean = session_.IsConnected();
            return outcome;
        case kRequestLogging:
            reply.boolean = session_.Log().GetLog() != nullptr;
            return outcome;
        case kRequestSelection:
            reply.text = session_.GetTabSelectedText();
            return outcome;
        case kRequestSessionConfig:
            ScriptWindowRequests::ReplySession(reply, session_.GetSessionObject());
            return outcome;
        case kRequestSessionPath:
            // Without a configuration object the reply text is left as it came in and the request
            // still succeeds.
            if (SessionConfig* config = session_.GetSessionConfigObject()) {
                const YUnicodeString& path = config->GetSessionPath();
                reply.text.assign(static_cast<const char16_t*>(path),
                                  static_cast<std::size_t>(path.GetLength()));
            }
            return outcome;
        case kRequestCurrentColumn:
            // The mask holds only the connected state, so a script asking while the connection is
            // being set up is frozen rather than given a cursor position too early. Columns are
            // 0-based on the screen and 1-based for scripts: column 0 is reported as 1.
            if (RequireScriptConnection(session_, kTermStateConnected, u"Screen.CurrentColumn",
                                        outcome)) {
                reply.integer = screen.GetCursorColumn() + 1;
            }
            return outcome;
        case kRequestCurrentRow:
            if (RequireScriptConnection(session_, kTermStateConnected, u"Screen.CurrentRow",
                                        outcome)) {
                reply.integer = screen.GetCursorRow() + 1;
            }
            return outcome;
        case kRequestColumns:
            reply.integer = screen.GetColumns();
            return outcome;
        case kRequestRows:
            reply.integer = screen.GetRows();
            return outcome;
        case kRequestGetSynchronous:
            reply.boolean = host_.IsSynchronous();
            return outcome;
        case kRequestPutSynchronous:
            // Any nonzero value switches it on.
            host_.SetSynchronous(ScriptRecordOf<IntegerRequest>(request).value != 0);
            return outcome;
        case kRequestClear:
            screen.MoveCursorTo(0, 0, false);
            screen.EraseInDisplay(2, true);
            return outcome;
        case kRequestGet:
            reply.text = ScreenText(ScriptRecordOf<ScreenGetRequest>(request));
            return outcome;
        case kRequestGet2:
            reply.text = ScreenTextLines(ScriptRecordOf<ScreenGetRequest>(request));
            return outcome;
        default:
            return ScriptOutcome::Error(MakeScriptError(kNotOffered));
    }
}

// Handles requests whose answer comes later: a successful case leaves a pending command in the
// host, and that command answers the script when its event arrives. An error or frozen outcome is
// returned at once.
ScriptOutcome SessionScriptRequests::HandleBlocking(int code, ScriptRequest* request) {
    ScriptOutcome outcome;
    if (window_.HandleBlocking(code, request, outcome) ||
        io_.HandleBlocking(code, request, outcome)) {
        return outcome;
    }
    switch (code) {
        case kRequestConnect:
            return ConnectAgain(ScriptRecordOf<ConnectAndWaitRequest>(request));
        case kRequestConnectInTab:
            return ConnectInTab(ScriptRecordOf<ConnectAndWaitRequest>(request));
        case kRequestDisconnect:
            // The command is in place before Disconnect runs, so a state change reported during
            // that call already finds it waiting.
            host_.SetPendingCommand(std::make_unique<ScriptCommand_Disconnect>(host_));
            session_.Disconnect();
            return outcome;
        case kRequestSend:
            // Sending is allowed during set-up as well; with both bits in the mask, the set-up
            // state passes the check and does not freeze the request.
            if (RequireScriptConnection(session_, kTermStateConnected | kTermStateSettingUp,
                                        u"Screen.Send", outcome)) {
                host_.SetPendingCommand(std::make_unique<ScriptCommand_Send>(
                    host_, ScriptRecordOf<SingleStringRequest>(request).text));
                // Offers readiness straight away so the new command need not wait for the next
                // event that says there is room to send. The command must already be pending,
                // since the offer goes to the pending one.
                host_.OfferReadyToSend();
            }
            return outcome;
        case kRequestWaitForCursor:
        case kRequestWaitForKey:
        case kRequestWaitForString:
        case kRequestWaitForStrings:
            return StartWait(code, request);
        default:
            return ScriptOutcome::Error(MakeScriptError(kNotOffered));
    }
}

// Makes the command for one of the four wait requests, then starts its time-out. The record behind
// `request` differs by code: an IntegerRequest for the cursor and key waits, a
// WaitForStringsRequest for the two string waits.
ScriptOutcome SessionScriptRequests::StartWait(int code, ScriptRequest* request) {
    static constexpr const char16_t* kMembers[] = {u"Screen.WaitForCursor", u"Screen.WaitForKey",
                                                   u"Screen.WaitForString",
                                                   u"Screen.WaitForStrings"};
    ScriptOutcome outcome;
    // The member name for the error is picked by distance from kRequestWaitForCursor, so the four
    // codes must stay consecutive and in the order of kMembers: kRequestWaitForString has to give
    // index 2.
    if (!RequireScriptConnection(session_, kTermStateConnected | kTermStateSettingUp,
                                 kMembers[code - kRequestWaitForCursor], outcome)) {
        return outcome;
    }
    std::unique_ptr<ScriptCommand> command;
    platform::LONG seconds = 0;
    if (code == kRequestWaitForCursor || code == kRequestWaitForKey) {
        seconds = ScriptRecordOf<IntegerRequest>(request).value;
        if (code == kRequestWaitForCursor) {
            command = std::make_unique<ScriptCommand_WaitForCursor>(host_);
        } else {
            command = std::make_unique<ScriptCommand_WaitForKey>(host_);
        }
    } else {
        const auto& wait = ScriptRecordOf<WaitForStringsRequest>(request);
        seconds = wait.seconds;
        if (code == kRequestWaitForString) {
            // front() may not be called on an empty list, so a request without strings waits for
            // an empty one.
            command = std::make_unique<ScriptCommand_WaitForString>(
                host_, wait.strings.empty() ? std::u16string() : wait.strings.front());
        } else {
            command =
                std::make_unique<ScriptCommand_WaitForStrings>(host_, wait.strings, wait.read);
        }
    }
    // The command goes in before the timer starts, because the time-out applies to the pending
    // command. A negative number of seconds is raised to 0, which means no time-out; the upper
    // limit gives 2147483 * 1000 = 2147483000 milliseconds, just under 2147483647.
    host_.SetPendingCommand(std::move(command));
    // Seconds are clamped by the script side; the product fits a timer's 31 bits.
    host_.SetWaitTimeout(
        static_cast<platform::UINT>(std::clamp<platform::LONG>(seconds, 0, 2147483)) * 1000u);
    return outcome;
}

// With arguments this is a connect to a named session; without them it reconnects the session the
// tab already has.
ScriptOutcome SessionScriptRequests::ConnectAgain(const ConnectAndWaitRequest& request) {
    if (!request.arguments.empty()) {
        return ConnectTo(request);
    }
    // Any valid stream refuses the reconnect, even one whose disconnect was requested; ConnectTo
    // is more lenient there.
    if (session_.GetStream().IsValid()) {
        return ScriptOutcome::Error(MakeScriptError(kScriptErrorConnectFailed));
    }
    YReportMessageParams report;
    if (!session_.ReconnectSession(report, false)) {
        return ScriptOutcome::Error(
            MakeScriptError(kConnectFailedReport, {std::u16string_view(report.GetText())}));
    }
    host_.SetPendingCommand(
        std::make_unique<ScriptCommand_Connect>(host_, request.waitForFullConnection));
    return ScriptOutcome::Done();
}

// Reads the arguments into session configurations, connects this tab with the first and, if it is
// the only tab, queues the others as new tabs. The tab's own configuration is replaced only after
// the arguments have proved usable.
ScriptOutcome SessionScriptRequests::ConnectTo(const ConnectAndWaitRequest& request) {
    // A stream that is still valid but already asked to disconnect does not block the new
    // connection.
    if (session_.GetStream().IsValid() && !session_.WasDisconnectRequested()) {
        return ScriptOutcome::Error(MakeScriptError(kAlreadyConnected, {u"Session.Connect"}));
    }
    const auto invalid = [] {
        return ScriptOutcome::Error(MakeScriptError(
            kConnectArgumentError, {u"Session.Connect", ScriptInnerText(kInvalidSession)}));
    };
    IScriptWindow* document = session_.GetHost().GetScriptWindow();
    std::vector<YUnknownPointer<ISessionConfig>> configs;
    // The order of the tests matters: the document is checked for null before it reads, and
    // `configs` is looked at only after a successful read, so front() below always has an element.
    if (document == nullptr || !document->ReadConnectArguments(request.arguments, configs) ||
        configs.empty()) {
        return invalid();
    }
    auto* first = dynamic_cast<SessionConfig*>(configs.front().Get());
    if (first == nullptr) {
        return invalid();
    }
    // The Connect waits from before the connection starts: its first state may come at once.
    host_.SetPendingCommand(
        std::make_unique<ScriptCommand_Connect>(host_, request.waitForFullConnection));
    const bool onlyTab = document->GetSessionCount() <= 1;
    session_.ApplySessionConfig(first, true);
    if (!session_.Connect()) {
        // No connection will come, so the waiting command is removed; the script gets its answer
        // from the error returned here instead.
        host_.SetPendingCommand(nullptr);
        return invalid();
    }
    if (onlyTab) {
        // The further sessions of the command line open as new tabs.
        auto* opening = FindDocumentRole<ISessionOpening>(document);
        // Starts at 1 because configuration 0 is the one connected in this tab: three
        // configurations queue numbers 1 and 2. Without the opening role nothing is queued and the
        // request still succeeds.
        for (std::size_t i = 1; opening != nullptr && i < configs.size(); ++i) {
            opening->QueueConnectInTab(*configs[i].Get());
        }
    }
    return ScriptOutcome::Done();
}

// Until the window's document has been opened, the request falls back to connecting in this tab.
// Afterwards only the first configuration read is used; further ones are ignored.
ScriptOutcome SessionScriptRequests::ConnectInTab(const ConnectAndWaitRequest& request) {
    IScriptWindow* document = session_.GetHost().GetScriptWindow();
    if (document == nullptr || !document->WasOpened()) {
        return ConnectAgain(request);
    }
    std::vector<YUnknownPointer<ISessionConfig>> configs;
    if (!document->ReadConnectArguments(request.arguments, configs) || configs.empty()) {
        return ScriptOutcome::Error(MakeScriptError(
            kConnectArgumentError, {u"Session.ConnectInTab", ScriptInnerText(kInvalidSession)}));
    }
    return window_.ConnectInNewTab(kConnectInTabRequest, configs.front().Get(),
                                   request.waitForFullConnection);
}

// Returns the rectangle as one run of text with no line ends. Cells beyond a line's last used
// column, and whole missing lines, become spaces, so rows of single-cell characters keep their
// width: 2 rows of 10 columns give 20 characters. Reversed rows or columns give an empty text.
std::u16string SessionScriptRequests::ScreenText(const ScreenGetRequest& rectangle) {
    const TermScreen& screen = session_.GetScreen();
    const ClampedRectangle r = Clamp(rectangle, screen.GetRows(), screen.GetColumns());
    std::u16string text;
    for (int row = r.firstRow; row <= r.lastRow; ++row) {
        const TermLine* line = screen.GetLine(row);
        for (int column = r.firstColumn; column <= r.lastColumn; ++column) {
            const bool used = line != nullptr && column <= line->GetLastUsedColumn();
            if (used && line->GetCodePoint(column) != 0) {
                // A character kept beyond the code page as itself (a wide one in its first
                // cell; its second cell adds nothing).
                text += line->GetTextW(column, column, platform::CP_UTF8);
            } else {
                text += used ? static_cast<char16_t>(line->GetChar(column)) : u' ';
            }
        }
    }
    return text;
}

// Returns the rectangle row by row, each ended by CR LF. Unlike ScreenText it accepts reversed
// columns and does not pad short lines with spaces. Reversed rows still give an empty text.
std::u16string SessionScriptRequests::ScreenTextLines(const ScreenGetRequest& rectangle) {
    const TermScreen& screen = session_.GetScreen();
    ScreenGetRequest ordered = rectangle;
    if (ordered.column2 < ordered.column1) {
        std::swap(ordered.column1, ordered.column2);
    }
    const ClampedRectangle r = Clamp(ordered, screen.GetRows(), screen.GetColumns());
    const platform::UINT codePage = session_.GetHost().GetDisplayCodePage();
    std::u16string text;
    for (int row = r.firstRow; row <= r.lastRow; ++row) {
        const TermLine* line = screen.GetLine(row);
        if (line != nullptr) {
            // Stops at the last used column, so a line that ends before the first column leaves
            // last below first and adds only its line end.
            int last = std::min(r.lastColumn, line->GetLastUsedColumn());
            int first = r.firstColumn;
            // A double-byte character, or a wide one kept as a code point, cut at the first
            // column is taken whole; so is one cut at the last.
            const bool wideCut = line->GetCodePoint(first) == TERM_WIDE_TRAIL;
            // With column1 = 5, first is 4; if cell 4 is the second half of a character that
            // begins in cell 3, first becomes 3. Testing first > 0 beforehand keeps the look at
            // the previous cell inside the line.
            if (first > 0 && first <= last &&
                (wideCut || platform::IsDBCSLeadByteEx(codePage, line->GetChar(first - 1)))) {
                --first;
            }
            // The bound on last + 1 comes first because the next cell is read to see whether it is
            // a second half. The widened end may lie one column beyond the rectangle asked for.
            if (last >= first && last + 1 < line->GetCellCount() &&
                (line->GetCodePoint(last + 1) == TERM_WIDE_TRAIL ||
                 platform::IsDBCSLeadByteEx(codePage, line->GetChar(last)))) {
                ++last;
            }
            if (last >= first) {
                text += line->GetTextW(first, last, codePage);
            }
        }
        // Added for missing and empty lines too, so the number of line ends equals the number of
        // rows.
        text += u"\r\n";
    }
    return text;
}

// True when the connection is in one of the states of `mask`. Otherwise `outcome` is set and the
// caller must return it without acting: frozen while the connection is being set up, to be run
// again after the state changes, or else the error `code` naming `member`.
bool RequireScriptConnection(ISessionCore& session, int mask, const char16_t* member,
                             ScriptOutcome& outcome, platform::DWORD code) {
    const int state = session.GetConnectionState();
    if ((state & mask) != 0) {
        return true;
    }
    if (state == kTermStateSettingUp) {
        outcome = ScriptOutcome::Freeze();
    } else {
        outcome = ScriptOutcome::Error(MakeScriptError(code, {member}));
    }
    return false;
}

// Builds a message's text for use as an insert in another message; trailing line ends are removed
// so that the outer sentence is not broken.
std::u16string ScriptInnerText(platform::DWORD code, std::u16string_view insert) {
    YReportMessageParams report(code);
    if (!insert.empty()) {
        // Copied into a string first because a string_view need not end in a null character, which
        // c_str() provides.
        report.AddInsert(std::u16string(insert).c_str());
    }
    std::u16string text = report.GetText();
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) {
        text.pop_back();
    }
    return text;
}
