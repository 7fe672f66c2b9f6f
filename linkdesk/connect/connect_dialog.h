// ConnectDialog: the session manager of the library, a resizable modal dialog (template
// 130) that shows the session database as a tree (session_tree.h), lets the user organise
// it (session_tree_editor.h) and hands the sessions the user chose back to the program
// that opened it (connect_choice.h).
//
// Modes: normal (sessions are chosen to open), browse (one session path is picked; the
// dialog opens on the path given) and multi-select browse (several paths are picked). In
// the browse modes the buttons read OK and Cancel, the toolbar has no Connect and Quick
// Connect, and nothing the user does there is stored when the dialog closes.
//
// The dialog's layout follows its size through anchors (resize_anchors.h); the least size
// is the toolbar's width, or that of the row of buttons when it is wider, and 125 pixels.
// Its context menu is built from the selection each time (connect_context_menu.h); its
// accelerators (table 136) are applied before the dialog keys. While a label is edited,
// keys go to the edit, and a click elsewhere ends the edit. Enter on a single selected
// folder opens or closes it instead of connecting.
//
// When the window goes: the tree's state is stored (normal mode), the other program of
// the family starts when a command asked for it, and the window's placement becomes
// "Connect Dialog Size".
#pragma once

#include "foundation/array.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/connect/connect_choice.h"
#include "linkdesk/connect/connect_toolbar.h"
#include "linkdesk/connect/multi_sel_tree_ctrl.h"
#include "linkdesk/connect/resize_anchors.h"
#include "linkdesk/connect/session_finder.h"
#include "linkdesk/connect/session_tree.h"
#include "linkdesk/connect/session_tree_drag.h"
#include "linkdesk/connect/session_tree_editor.h"
#include "linkdesk/connect/session_tree_transfer.h"
#include "linkdesk/connect/tree_placement.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/image_lists.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/resources.h"

class GlobalConfig;
class ISessionConfig;

class ConnectDialog : public YPluginDialog, public IMultiSelTreeOwner {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr int kMinimumTrackHeight = 125;

    // `hideFilters` leaves the two session filters out of the context menu; `hideOpenInTab`
    // hides the check box "Open in a tab".
    ConnectDialog(const YUnicodeString& caption, GlobalConfig& config, bool hideFilters,
                  bool hideOpenInTab, platform::Wnd* parent = nullptr);
    ~ConnectDialog() override;

    // Browse mode, opening on the session at `path`.
    void SetBrowseMode(const YUnicodeString& path);
    void SetMultiSelectBrowseMode();
    // Appends the chosen sessions, each with a reference of its own, and the chosen paths.
    void GetChosenSessions(YArray<ISessionConfig*>& sessions) const;
    void GetChosenPaths(YStringArray& paths) const;

    SessionTree& GetSessionTree() { return tree_; }
    SessionTreeDrag& GetSessionTreeDrag() { return drag_; }
    int GetMinimumTrackWidth() const { return minimumTrackWidth_; }

    bool OnInitDialog() override;
    bool PreTranslateMessage(platform::MSG* message) override;
    void OnTreeClicked() override;

private:
    // Recomputes the buttons and the toolbar from the selection.
    void UpdateButtons();
    void CreateToolbar();
    void ApplyStoredSize();
    void ApplyTreeFont();
    void ShowContextMenu(platform::POINT screen);
    // Where the context menu opens from the keyboard: below the first selected item.
    platform::POINT KeyboardMenuPoint();
    // The selected session's configuration, when exactly one session is selected.
    YUnknownPointer<ISessionConfig> SingleSelectedSession();

    // Messages.
    platform::LRESULT OnSize(platform::WPARAM type, platform::LPARAM size);
    platform::LRESULT OnGetMinMaxInfo(platform::WPARAM, platform::LPARAM info);
    platform::LRESULT OnDestroy(platform::WPARAM, platform::LPARAM);
    platform::LRESULT OnContextMenu(platform::WPARAM window, platform::LPARAM point);
    platform::LRESULT OnTimer(platform::WPARAM id, platform::LPARAM);

    // Notifications of the tree and the toolbar's tips.
    void OnSelectionChanged(platform::NMHDR*, platform::LRESULT*);
    void OnItemExpanding(platform::NMHDR* header, platform::LRESULT* result);
    void OnDeleteItem(platform::NMHDR* header, platform::LRESULT* result);
    void OnGetInfoTip(platform::NMHDR* header, platform::LRESULT* result);
    void OnBeginLabelEdit(platform::NMHDR* header, platform::LRESULT* result);
    void OnEndLabelEdit(platform::NMHDR* header, platform::LRESULT* result);
    void OnTreeKeyDown(platform::NMHDR* header, platform::LRESULT* result);
    void OnTreeDoubleClick(platform::NMHDR* header, platform::LRESULT* result);
    void OnBeginDrag(platform::NMHDR* header, platform::LRESULT* result);
    void OnToolTipText(platform::NMHDR* header, platform::LRESULT* result);

    // Commands.
    void OnConnect() { choice_.Connect(); }
    void OnConnectTerminal() { choice_.ConnectTerminal(); }
    void OnConnectFileTransfer() { choice_.ConnectFileTransfer(); }
    void OnConnectBoth() { choice_.ConnectBoth(); }
    void OnQuickConnect() { choice_.QuickConnect(); }
    void OnProperties() { editor_.Properties(); }
    void OnNewSession() { editor_.NewSession(); }
    void OnNewFolder() { editor_.NewFolder(); }
    void OnDelete() { editor_.Delete(); }
    void OnRename() { editor_.Rename(); }
    void OnCreateShortcut() { editor_.CreateShortcut(); }
    void OnCut() { transfer_.Cut(); }
    void OnCopy() { transfer_.Copy(); }
    void OnPaste() { transfer_.Paste(); }
    void OnFind() { finder_.Find(); }
    void OnFindNext() { finder_.FindNext(); }
    void OnUserArrangedTree();
    void OnShowDescriptions();
    void OnShowTerminalSessions();
    void OnShowTransferSessions();
    void OnHelp();
    void OnShowOnStartup();
    void OnOpenInTab();
    void OnUpdateConnectTerminal(platform::CmdUI* command);
    void OnUpdateConnectFileTransfer(platform::CmdUI* command);

    GlobalConfig& config_;
    YUnicodeString caption_;
    bool hideFilters_;
    bool hideOpenInTab_;
    YMultiSelTreeCtrl treeCtrl_;
    SessionTree tree_;
    TreePlacement placement_;
    platform::HTREEITEM searchMatch_ = nullptr;  // the current match of a search
    SessionTreeEditor editor_;
    SessionTreeTransfer transfer_;
    SessionTreeDrag drag_;
    TreeOleDropTarget dropTarget_;
    SessionFinder finder_;
    ConnectChoice choice_;
    ConnectToolbar toolbar_;
    ResizeAnchors anchors_;
    int minimumTrackWidth_ = 0;
    platform::HFONT treeFont_ = nullptr;
    platform::HIMAGELIST images_ = nullptr;
    const platform::AcceleratorTable* accelerators_ = nullptr;
};
