// The script requests a session answers with its own connection, log, printing, transfers
// and keys.
#include "terminal/session/script_io_requests.h"

#include <memory>

#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/printing/printer_defaults.h"
#include "platform/text.h"
#include "platform/window/keyboard_layout.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/session/connection/term_session_interface.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/log/log_file_name_store.h"
#include "terminal/session/script_key_string.h"
#include "terminal/session/script_request_support.h"
#include "terminal/session/scripted_session.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/session_logging.h"
#include "terminal/session/session_printing.h"
#include "terminal/session/session_script_host.h"
#include "terminal/session/session_transfers.h"
#include "terminal/session/session_window_services.h"

namespace {

// Carries out script requests on the session's own parts and turns each failure into a script
// error. HandleImmediate fills a reply before it returns, while HandleBlocking starts work whose
// answer travels separately: typing posts an empty reply through the host's channel, and an Xmodem
// transfer is marked on the host. Both pick the record type from the request code, so code and
// record must match. Key strings pass through ReadKeyString, which hands every stroke to TypeKey.
constexpr platform::DWORD kIoArgumentError = 0xE11D0001;
constexpr platform::DWORD kKeyStringError = 0xE11D0004;
constexpr platform::DWORD kAlreadyPrinting = 0xE11D0005;
constexpr platform::DWORD kAlreadyLogging = 0xE11D0009;
constexpr platform::DWORD kLogOpenFailed = 0xE11D000A;
constexpr platform::DWORD kSelectPrinterFailed = 0xE11D000B;
constexpr platform::DWORD kFileMissing = 0xE11D000C;
constexpr platform::DWORD kFileUnreadable = 0xE11D000D;
constexpr platform::DWORD kInvalidFileName = 0x611D0017;
constexpr platform::DWORD kUnknownSpecial = 0x611D001B;
// The special functions a script may send: the VT and connection functions of the key
// maps (the menu functions go to the frame).
constexpr int kFirstSpecialFunction = 107;
// Both ends of the range are included: 107 and 164 can be sent, 165 is refused.
constexpr int kLastSpecialFunction = 164;

// These bits must equal the Shift and Ctrl bits that ReadKeyString puts into a stroke, because
// TypeKey combines them with the stroke's modifiers.
constexpr int kTypedShift = 0x400;
constexpr int kTypedCtrl = 0x200;
// Bit 24, the place of the extended-key flag in a Windows key message.
constexpr platform::DWORD kExtendedKeyFlag = 0x01000000;

// A file a script names must exist and open for reading.
bool CheckReadableFile(const std::u16string& path, const char16_t* member, ScriptOutcome& outcome) {
    // The attributes are read first so that a missing file or a folder gets a different error from
    // a file that exists but cannot be opened.
    const platform::DWORD attributes = platform::GetFileAttributesW(path.c_str());
    if (attributes == platform::INVALID_FILE_ATTRIBUTES ||
        (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) {
        outcome = ScriptOutcome::Error(MakeScriptError(kFileMissing, {member, path}));
        return false;
    }
    const platform::HANDLE file =
        platform::CreateFileW(path.c_str(), platform::GENERIC_READ, platform::FILE_SHARE_READ,
                              nullptr, platform::OPEN_EXISTING, 0, nullptr);
    if (file == platform::INVALID_HANDLE_VALUE) {
        outcome = ScriptOutcome::Error(MakeScriptError(kFileUnreadable, {member, path}));
        return false;
    }
    // The open was only a test. The callers go on with the path, so the file can still change or
    // vanish before it is transferred.
    platform::CloseHandle(file);
    return true;
}

}  // namespace

// The return value only says whether the code belongs here. A request that fails still returns
// true and carries its error in the outcome, so a caller has to look at both.
bool ScriptIoRequests::HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply,
                                       ScriptOutcome& outcome) {
    SessionConfig* config = session_.GetSessionConfigObject();
    switch (code) {
        case kRequestGetActivePrinter: {
            platform::PrinterDefaults defaults;
            if (platform::GetPrinterDefaults(&defaults)) {
                reply.text = defaults.printerName;
            }
            return true;
        }
        case kRequestPutActivePrinter: {
            const std::u16string& name = ScriptRecordOf<SingleStringRequest>(request).text;
            // The window chooses it as the application does (its aliases included), with
            // the page settings of the printer in use (without one: portrait Letter from the
            // automatic tray).
            platform::PrinterDefaults inUse;
            inUse.mode = {platform::DMORIENT_PORTRAIT, platform::DMPAPER_LETTER,
                          platform::DMBIN_AUTO};
            platform::GetPrinterDefaults(&inUse);
            // A result of 0 means that no printer was chosen, and this is the only failure the
            // script hears of.
            if (session_.GetHost().SelectPrinter(name, inUse.mode.dmOrientation,
                                                 inUse.mode.dmPaperSize,
                                                 inUse.mode.dmDefaultSource) == 0) {
                outcome = ScriptOutcome::Error(MakeScriptError(kSelectPrinterFailed, {name}));
            }
            return true;
        }
        case kRequestPutZModemUploadAscii: {
            const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
            // The lock lasts to the end of this case and, being declared after the pointer, is
            // released before it.
            YLock lock(global.Get());
            global->Set(opt::global::ZModemUploadAscii,
                        ScriptRecordOf<IntegerRequest>(request).value != 0 ? 1 : 0);
            return true;
        }
        case kRequestGetZModemUploadAscii:
            // Only a stored 1 reads as true. The put request stores 1 for any nonzero value, so a
            // script that sets 5 reads back true.
            reply.boolean = GetGlobalConfig()->Get(opt::global::ZModemUploadAscii) == 1;
            return true;
        case kRequestAddToZModemUploadList:
            outcome = AddToUploadList(ScriptRecordOf<SingleStringRequest>(request).text);
            return true;
        case kRequestDownloadFolder:
            // The folder as a path the script can use; the session configuration object
            // keeps the stored form.
            if (config != nullptr) {
                reply.text = session_.Transfers().GetDownloadFolder();
            }
            return true;
        case kRequestLocalAddress:
        case kRequestRemoteAddress:
        case kRequestRemotePort: {
            const char16_t* member = code == kRequestLocalAddress    ? u"Session.LocalAddress"
                                     : code == kRequestRemoteAddress ? u"Session.RemoteAddress"
                                                                     : u"Session.RemotePort";
            // On refusal the outcome already holds the error, so the request counts as handled.
            if (!RequireScriptConnection(session_, kTermStateConnected, member, outcome)) {
                return true;
            }
            const YUnknownPointer<TermStream> stream = session_.GetStream();
            YUnicodeString address;
            int port = 0;
            // Without a stream the reply is an empty address and port 0, not an error.
            if (stream.IsValid()) {
                if (code == kRequestLocalAddress) {
                    stream->GetLocalAddress(address, port);
                } else {
                    stream->GetRemoteAddress(address, port);
                }
            }
            // Address and port are both filled for all three requests, whichever of them the
            // script asked for.
            reply.text = ToU16String(address);
            reply.integer = port;
            return true;
        }
        case kRequestGetLogFileName:
            if (config != nullptr) {
                // Reading gives the expanded name while writing stores the text as it came, so a
                // script may read back something other than what it set.
                reply.text = ToU16String(config->GetExpandedLogFilename());
            }
            return true;
        case kRequestPutLogFileName:
            if (config != nullptr) {
                config->Set(
                    opt::LogFilename,
                    YUnicodeString(ScriptRecordOf<SingleStringRequest>(request).text.c_str()));
            }
            return true;
        case kRequestLogUsingSessionOptions:
            outcome = StartLog(true, false, false);
            return true;
        case kRequestLog: {
            const auto& log = ScriptRecordOf<LogRequest>(request);
            if (log.start) {
                outcome = StartLog(false, log.append, log.raw);
            } else {
                // Stopping is not checked against a running log, so a stop without one raises no
                // script error.
                session_.Log().SetLog(nullptr);
            }
            return true;
        }
        case kRequestPrint:
            // Zero stops, and does so without asking whether printing is on. Any other value
            // starts, which is an error while printing is already under way.
            if (ScriptRecordOf<IntegerRequest>(request).value == 0) {
                session_.Printing().StopPrinting();
            } else if (session_.Printing().IsPrinting()) {
                outcome = ScriptOutcome::Error(MakeScriptError(kAlreadyPrinting));
            } else {
                session_.Printing().StartPrinting();
            }
            return true;
        case kRequestGetIgnoreEscape:
            reply.boolean = session_.GetEmulator() != nullptr &&
                            session_.GetEmulator()->GetWaitForStringsIgnoresColor();
            return true;
        case kRequestPutIgnoreEscape:
            // Without an emulator the setting is dropped silently, and the matching get request
            // answers false.
            if (TermEmulator* emulator = session_.GetEmulator()) {
                emulator->SetWaitForStringsIgnoresColor(
                    ScriptRecordOf<IntegerRequest>(request).value != 0);
            }
            return true;
        case kRequestGetTabCaption:
            reply.text = session_.Window().GetTitle();
            return true;
        default:
            return false;
    }
}

// There is no reply parameter because the answer is not ready on return. As in HandleImmediate,
// true means only that the code was recognized, and a refused connection state shows in the
// outcome.
bool ScriptIoRequests::HandleBlocking(int code, ScriptRequest* request, ScriptOutcome& outcome) {
    switch (code) {
        case kRequestSendXModem:
        case kRequestReceiveXModem: {
            const bool send = code == kRequestSendXModem;
            if (RequireScriptConnection(
                    session_, kTermStateConnected,
                    send ? u"FileTransfer.SendXmodem" : u"FileTransfer.ReceiveXmodem", outcome)) {
                outcome = StartXmodem(send, ScriptRecordOf<SingleStringRequest>(request).text);
            }
            return true;
        }
        case kRequestSendSpecial:
            // Typing is also allowed while the connection is being set up, whereas the Xmodem
            // requests need it fully connected.
            if (RequireScriptConnection(session_, kTermStateConnected | kTermStateSettingUp,
                                        u"Screen.SendSpecial", outcome)) {
                outcome = SendSpecial(ScriptRecordOf<SingleStringRequest>(request).text);
            }
            return true;
        case kRequestSendKeys:
            if (RequireScriptConnection(session_, kTermStateConnected | kTermStateSettingUp,
                                        u"Screen.SendKeys", outcome)) {
                outcome = SendKeys(ScriptRecordOf<SingleStringRequest>(request).text);
            }
            return true;
        default:
            return false;
    }
}

// With sessionOptions the append and raw arguments are ignored and the configuration decides.
// Otherwise only those two count: the custom messages are not configured, and neither the prompt
// nor the multiple-sessions flag is set. A log that is already present is never replaced.
ScriptOutcome ScriptIoRequests::StartLog(bool sessionOptions, bool append, bool raw) {
    if (session_.Log().GetLog() != nullptr) {
        return ScriptOutcome::Error(MakeScriptError(kAlreadyLogging));
    }
    SessionConfig* config = session_.GetSessionConfigObject();
    if (config == nullptr) {
        return ScriptOutcome::Error(MakeScriptError(kLogOpenFailed));
    }
    // One store serves the logs started here. It is static because a log lives on in the session
    // after this function returns.
    static GlobalLogFileNameStore store;
    auto log = std::make_unique<SessionLog>(store);
    platform::DWORD flags = 0;
    if (sessionOptions) {
        YUnicodeString host;
        // The host name stays empty when the session has no connection configuration.
        if (const ConnectConfig* connect = config->GetTermConnectConfig()) {
            host = connect->GetHostname();
        }
        log->Configure(config->Get(opt::CustomLogMessageConnect),
                       config->Get(opt::CustomLogMessageDisconnect),
                       config->Get(opt::CustomLogMessageEachLine), host, config->GetSessionName(),
                       config->Get(opt::LogOnlyCustom));
        flags = (config->Get(opt::LogMode) ? kLogAppend : 0) |
                (config->Get(opt::RawLog) ? kLogRaw : 0) |
                (config->Get(opt::LogPrompt) ? kLogPrompt : 0) |
                (config->Get(opt::LogMultipleSessions) ? kLogMultipleSessions : 0);
    } else {
        flags = (append ? kLogAppend : 0) | (raw ? kLogRaw : 0);
    }
    bool cancelled = false;
    // The log is opened before the session gets it. If that fails, the unique pointer discards it
    // and the session stays without a log, so a script can try again.
    if (!log->Open(config->GetExpandedLogFilename(), flags, cancelled, false)) {
        return ScriptOutcome::Error(MakeScriptError(kLogOpenFailed));
    }
    session_.Log().SetLog(std::move(log));
    return ScriptOutcome::Done();
}

// The path is appended without a search for duplicates, so adding a file twice lists it twice. A
// file that fails the check leaves the list unchanged.
ScriptOutcome ScriptIoRequests::AddToUploadList(const std::u16string& path) {
    ScriptOutcome outcome;
    if (CheckReadableFile(path, u"FileTransfer.AddToZModemUploadList", outcome)) {
        session_.Transfers().GetUploadList().push_back(path);
    }
    return outcome;
}

// A send takes the path as given once the file proves readable. A receive takes only a bare name
// and builds the target from the download folder.
ScriptOutcome ScriptIoRequests::StartXmodem(bool send, const std::u16string& path) {
    ScriptOutcome outcome;
    std::u16string file = path;
    if (send) {
        if (!CheckReadableFile(path, u"FileTransfer.SendXmodem", outcome)) {
            return outcome;
        }
    } else {
        // A bare file name, received into the download folder: the remote end chooses no
        // place of its own.
        if (path.empty() || path == u"." || path == u".." ||
            path.find_first_of(u"/\\") != std::u16string::npos) {
            return ScriptOutcome::Error(MakeScriptError(
                kIoArgumentError,
                {u"FileTransfer.ReceiveXmodem", ScriptInnerText(kInvalidFileName, path)}));
        }
        const std::u16string folder = session_.Transfers().GetDownloadFolder();
        if (!folder.empty()) {
            // The separator is added only where the folder lacks one: "/in" and "/in/" both turn
            // "a.bin" into "/in/a.bin". With no folder the bare name is used.
            file = folder + (folder.back() == u'/' ? u"" : u"/") + path;
        }
    }
    const bool started = send ? session_.Transfers().StartXmodemSend(file)
                              : session_.Transfers().StartXmodemReceive(file);
    // Any failure to start is reported as a missing connection, although the state was checked
    // before.
    if (!started) {
        return ScriptOutcome::Error(
            MakeScriptError(kScriptErrorNotConnected,
                            {send ? u"FileTransfer.SendXmodem" : u"FileTransfer.ReceiveXmodem"}));
    }
    // This comes after the start succeeded, so that a refused transfer does not leave the host
    // marked as having one.
    host_.SetScriptTransfer(true);
    return outcome;
}

ScriptOutcome ScriptIoRequests::SendSpecial(const std::u16string& name) {
    const int code = Keymap::LookupCodeByName(name);
    // The frame is offered the code first. The range check applies only to what it declines, so a
    // menu function outside the range is still accepted.
    if (!session_.GetHost().PostMenuFunction(code)) {
        if (code < kFirstSpecialFunction || code > kLastSpecialFunction) {
            return ScriptOutcome::Error(MakeScriptError(
                kIoArgumentError, {u"Screen.SendSpecial", ScriptInnerText(kUnknownSpecial)}));
        }
        session_.Send().Keys().SendKeyFunction(code);
    }
    // The keys have been handed over by now, so the script is answered at once with an empty
    // reply. There may be no channel to answer on.
    if (IScriptThread* channel = host_.GetScriptReplyChannel()) {
        channel->PostReply(std::make_unique<ScriptReply>());
    }
    return ScriptOutcome::Done();
}

// Strokes are typed while the string is being read. A fault late in the string therefore does not
// undo the earlier ones: "ab}" types a and b and then reports the error.
ScriptOutcome ScriptIoRequests::SendKeys(const std::u16string& keys) {
    ScriptKeyStringFault fault;
    const bool read = ReadKeyString(
        keys,
        [this](const ScriptKeyStroke& key) {
            TypeKey(key.isCharacter, key.character, key.virtualKey, key.extended, key.modifiers,
                    key.count);
        },
        fault);
    if (!read) {
        return ScriptOutcome::Error(MakeScriptError(
            kKeyStringError, {u"Screen.SendKeys", ScriptInnerText(fault.code, fault.insert)}));
    }
    if (IScriptThread* channel = host_.GetScriptReplyChannel()) {
        channel->PostReply(std::make_unique<ScriptReply>());
    }
    return ScriptOutcome::Done();
}

// Sends each repeat as key down, character and key up. A character is first traced to its key, and
// a named key is translated to the character it produces, if any. A part that does not exist is
// left out, and a count of 0 sends nothing.
void ScriptIoRequests::TypeKey(bool isCharacter, char16_t character, int virtualKey, bool extended,
                               int modifiers, int count) {
    int keyModifiers = modifiers;
    char16_t typed = 0;
    if (isCharacter) {
        // The key of the character on the keyboard layout, with the modifiers it needs.
        const short scan = platform::VkKeyScanW(character);
        // The layout has no key for this character, so it is sent alone, without key down or key
        // up.
        if (scan == -1) {
            virtualKey = 0;
            typed = character;
        } else {
            // The low byte is the key and the bits above it are the modifiers. On a US layout "A"
            // gives 0x141: key 0x41 with Shift.
            virtualKey = scan & 0xFF;
            keyModifiers |=
                ((scan & 0x100) != 0 ? kTypedShift : 0) | ((scan & 0x200) != 0 ? kTypedCtrl : 0);
        }
    }
    if (virtualKey != 0) {
        platform::BYTE state[256] = {};
        // The high bit marks a key as held. The index stays within the array because key codes
        // come from a masked byte or from the table of named keys.
        state[virtualKey] = 0x80;
        state[0x10] = (keyModifiers & kTypedShift) != 0 ? 0x80 : 0;
        state[0x11] = (keyModifiers & kTypedCtrl) != 0 ? 0x80 : 0;
        state[0x12] = (keyModifiers & 0x800) != 0 ? 0x80 : 0;
        char16_t buffer[2] = {};
        // Only a result of exactly one character is used. A key without a character, a dead key or
        // a longer result leaves typed as it was.
        if (platform::ToUnicode(static_cast<platform::UINT>(virtualKey), 0, state, buffer, 2, 0) ==
            1) {
            typed = buffer[0];
        }
    }
    const platform::DWORD flags = extended ? kExtendedKeyFlag : 0;
    for (int i = 0; i < count; ++i) {
        if (virtualKey != 0) {
            session_.Send().Keys().OnKeyDown(virtualKey, 1, flags, keyModifiers, true);
        }
        if (typed != 0) {
            session_.Send().Keys().OnChar(typed, 1, flags, keyModifiers);
        }
        if (virtualKey != 0) {
            session_.Send().Keys().OnKeyUp(virtualKey, 1, flags, keyModifiers, false);
        }
    }
}
