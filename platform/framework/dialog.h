// Dialogs made from templates (resources.h), modal or modeless.
//
// Creation: the dialog window takes the template's style, caption and size (dialog units
// of the template's font, dialog_units.h); each item becomes a child window of its class
// with its id, and a dialog fails when an item cannot be made. Edit controls, list boxes,
// list views and tree views whose template asks for a border (WS_BORDER) get a sunken edge
// (WS_EX_CLIENTEDGE) in its place.
//
// Painting: the dialog erases its background with the brush it answers to WM_CTLCOLORDLG
// (the face colour of buttons unless a handler chooses another); its controls ask it for
// their own colours with the other WM_CTLCOLOR... messages (window_paint.h). WM_INITDIALOG (wParam:
// the first tab stop) calls OnInitDialog, which loads the controls from the data
// (UpdateData(false)); when it returns true the first tab stop gets the focus. The default
// button is the first item that answers DLGC_DEFPUSHBUTTON, else IDOK.
//
// Modal (DoModal): the owner (the parent's top-level window, else the thread's main
// window) is disabled while the dialog runs and enabled again however it ends, before the
// dialog window goes. The responder is asked first (modal_responder.h): each answer is
// pressed as the button of that id, and asked again while the dialog stays open. Then a
// nested message loop runs until EndDialog: its messages pass the thread's filter
// (MSGF_DIALOGBOX) and pre-translation, so thread messages reach the thread's map and the
// dialog keys work; a thread message that nothing takes is kept and posted again, in
// order, for the loop outside, but a thread timer's procedure runs at once. WM_KICKIDLE goes to the
// dialog while the queue is empty. WM_QUIT ends the dialog with -1 and is posted again for the loop
// outside.
//
// Activation: a dialog that becomes active while the keyboard is in none of its items (a
// window the window manager activated in between took it) gives it back to the item that
// had it when the dialog was last deactivated, else to its first tab stop.
//
// Keys (IsDialogMessageW): Tab and Shift+Tab move among the visible, enabled WS_TABSTOP
// items; on a radio button the arrow keys move to the next (Right, Down) or previous
// (Left, Up) visible, enabled radio button of its group, wrapping around, and click it
// when it is an unchecked auto radio button (a group runs from an item with WS_GROUP to
// the next one); Enter presses the default button (or the focused push button); Escape
// presses IDCANCEL; F1 sends WM_HELP about the focused item (window_help.h), which climbs to
// the dialog and its owner until one answers it. A child dialog (a property page) hands
// Enter and Escape to the dialog it sits in (the sheet). Alt with a letter, or a letter
// where the focused item takes no characters, goes to the item whose text has that
// mnemonic ("&x"): a button is clicked (BM_CLICK), a label moves the focus to the next tab
// stop after it, anything else gets the focus.
//
// IDOK runs OnOK (UpdateData(true); EndDialog(IDOK) when it succeeded); IDCANCEL and
// WM_CLOSE run OnCancel (EndDialog(IDCANCEL)). Commands route to the dialog, its owner
// (unless the owner is a frame, which routes to its view first) and then the application.
#pragma once

#include "platform/framework/dialog_units.h"
#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"

namespace platform {

class DataExchange;

class Dialog : public Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit Dialog(UINT templateId = 0, Wnd* parent = nullptr);
    ~Dialog() override;

    // The result given to EndDialog, or -1 when the dialog could not be made or WM_QUIT
    // ended it.
    virtual LONG_PTR DoModal();
    // Modeless forms: the dialog stays until it is destroyed.
    bool Create(UINT templateId, Wnd* parent = nullptr);
    bool CreateIndirect(const DialogTemplate& dialogTemplate, Wnd* parent = nullptr);
    // Ends a modal dialog with the result; hides and destroys a modeless one's window.
    void EndDialog(int result);

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Moves data between the controls and the members; false when a validation failed
    // (its message has been shown and the control has the focus).
    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(DataExchange* exchange);

    UINT GetDefID() const { return defId_; }
    // Makes the push button `id` the default one: it takes the default button's look (its
    // dark edge) from the push button that had it, whatever window has the keyboard.
    void SetDefID(UINT id);
    void GotoDlgCtrl(HWND control);
    DialogBaseUnits GetBaseUnits() const { return base_; }
    UINT GetTemplateId() const { return templateId_; }
    // A window without an object of its own to own the dialog, in place of the parent's.
    void SetOwnerWindow(HWND owner) { ownerWindow_ = owner; }
    bool IsModal() const { return modal_; }

    bool PreTranslateMessage(MSG* message) override;
    bool OnCmdMsg(CommandRequest& request) override;

protected:
    // The template to use; by default the one registered under the template id.
    virtual const DialogTemplate* LoadTemplate();
    LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDefId(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetDefId(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBackground(WPARAM dc, LPARAM lParam);
    LRESULT OnActivate(WPARAM state, LPARAM lParam);
    void OnOkCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }

    Wnd* parentWnd_;

private:
    bool CreateFromTemplate(const DialogTemplate& dialogTemplate, HWND owner);
    void RunModalLoop();
    // Centres a top-level dialog over its owner after WM_INITDIALOG (CenterWindow) unless it
    // moved itself meanwhile or its owner stays enabled (a modeless dialog).
    void PlaceAfterInit(const RECT& beforeInit);
    void AnswerFromResponder();
    HWND FindOwner() const;

    UINT templateId_;
    HWND ownerWindow_ = nullptr;
    DialogBaseUnits base_{};
    UINT defId_ = IDOK;
    // The item that had the keyboard when the dialog was last deactivated.
    HWND lastFocus_ = nullptr;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = -1;
};

// The visible, enabled item after (or before) `control` in its group, wrapping around
// within the group; `control` itself when there is no other, null when it is no item of
// the dialog.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Handles the dialog keys of a message for the dialog (see the file comment), and
// translates and dispatches every other message of the dialog and its items. FALSE for a
// message of another window.
BOOL IsDialogMessageW(HWND dialog, MSG* message);

}  // namespace platform
