// DocumentCommands: the commands a window's document handles (menus, toolbars, accelerators
// and button bars reach it through the view, then the document) with the update rules that
// enable, check and rename their items. Every command acts on the document's active tab.
#pragma once

#include <string>

#include "platform/framework/cmd_target.h"
#include "platform/types.h"

class TermDoc;

namespace platform {
class CmdUI;
}  // namespace platform

class DocumentCommands final : public platform::CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit DocumentCommands(TermDoc& document) : document_(document) {}

private:
    bool ActiveUnlocked();
    bool ActiveConnectedUnlocked();
    bool HasDefaultPrinter();
    bool ActiveHasPrintSink();
    void OnConnect();
    void OnConnectInTab();
    void OnDisconnect();
    void OnUpdateDisconnect(platform::CmdUI* ui);
    void OnCloneSession();
    void OnSftpTab();
    void OnUpdateClone(platform::CmdUI* ui);
    void OnUpdateSftpTab(platform::CmdUI* ui);
    void OnCloneInNewWindow();
    void OnSendToNewWindow();
    void OnUpdateSendToNewWindow(platform::CmdUI* ui);
    void OnCloseTab();
    void OnSelectTab(platform::UINT id);
    void OnExit();
    void OnUpdateExit(platform::CmdUI* ui);
    void OnUpdateSessionList(platform::CmdUI* ui);
    void OnAutoPrint();
    void OnUpdateAutoPrint(platform::CmdUI* ui);
    void OnEjectPage();
    void OnUpdateEjectPage(platform::CmdUI* ui);
    void OnCancelPrint();
    void OnUpdateCancelPrint(platform::CmdUI* ui);
    void OnLogSession();
    void OnUpdateLogSession(platform::CmdUI* ui);
    void OnRawLogSession();
    void OnUpdateRawLogSession(platform::CmdUI* ui);
    void OnTraceOptions();
    void OnUpdateTraceOptions(platform::CmdUI* ui);
    void OnSaveSettingsNow();
    void OnUpdateSessionOptions(platform::CmdUI* ui);
    void OnClearScreen();
    void OnClearScrollback();
    void OnClearBoth();
    void OnReset();
    void OnUpdateUnlocked(platform::CmdUI* ui);
    void OnReceiveAscii();
    void OnUpdateReceiveAscii(platform::CmdUI* ui);
    void OnSendXmodem();
    void OnReceiveXmodem();
    void OnSendYmodem();
    void OnReceiveYmodem();
    void OnUpdateTransfer(platform::CmdUI* ui);
    void OnStartZmodemUpload();
    void OnUpdateStartZmodemUpload(platform::CmdUI* ui);
    void OnStartRecording();
    void OnUpdateStartRecording(platform::CmdUI* ui);
    void OnStopRecording();
    void OnCancelRecording();
    void OnUpdateRecording(platform::CmdUI* ui);
    void OnLaunchFileTransfer();
    void OnUpdateLaunchFileTransfer(platform::CmdUI* ui);
    void OnConnectionCommand();
    void OnSendAscii();
    void OnUpdateConnectedUnlocked(platform::CmdUI* ui);
    void OnRunScript();
    void OnUpdateRunScript(platform::CmdUI* ui);
    void OnCancelScript();
    void OnUpdateCancelScript(platform::CmdUI* ui);
    void OnRecentScript(platform::UINT id);
    void OnUpdateRecentScript(platform::CmdUI* ui);
    void OnRecentSession(platform::UINT id);
    void OnLockSession();
    void OnUpdateLockSession(platform::CmdUI* ui);
    void OnRenameTab();
    void OnPrintSetup();
    // Print set-up is offered only when the system has a default printer; printing the
    // screen (the view's command) also needs a session whose host is not printing through
    // the printer controller.
    void OnUpdatePrintSetup(platform::CmdUI* ui);
    void OnUpdatePrintScreen(platform::CmdUI* ui);
    void OnZmodemUploadList();
    // The status bar's connection, emulation and connected-time panes of the active session:
    // their texts go to the frame, which shows them as its options say.
    void OnUpdateStatusPane(platform::CmdUI* ui);
    // The text the active session received with its last state change (its connection's
    // description); empty without a session.
    std::u16string ActiveStatusText();
    void OnNextTab();
    void OnPreviousTab();

    TermDoc& document_;
};
