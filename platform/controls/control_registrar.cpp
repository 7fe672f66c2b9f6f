// The registrar of the control classes: InitCommonControls binds each class name of
// common_controls.h to its control's window procedure. It alone knows every control, and
// no file includes it.
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/control_window.h"
#include "platform/controls/edit.h"
#include "platform/controls/header_control.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/progress.h"
#include "platform/controls/static_control.h"
#include "platform/controls/status_bar.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/tree_view_control.h"
#include "platform/controls/up_down.h"

namespace platform {

// Registers the window classes of the controls from one table that pairs a class name with its
// window procedure and class style. Each row goes through RegisterControlClass, which counts a
// class that already exists as registered, so a repeated call still succeeds. The result is TRUE
// only when no row failed.
BOOL InitCommonControls() {
    struct ControlClass {
        const char16_t* name;
        WNDPROC procedure;
        UINT style;
    };
    // Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS; the edit control's word
    // selection depends on it. In a row with style 0 the second press of a double click arrives as
    // another WM_LBUTTONDOWN.
    static const ControlClass classes[] = {
        {WC_BUTTON, controls::ButtonProcedure, CS_DBLCLKS},
        {WC_STATIC, controls::StaticProcedure, CS_DBLCLKS},
        {WC_EDIT, controls::EditProcedure, CS_DBLCLKS},
        {WC_LISTBOX, controls::ListBoxProcedure, CS_DBLCLKS},
        {WC_COMBOBOX, controls::ComboBoxProcedure, CS_DBLCLKS},
        {u"ComboLBox", controls::ComboListProcedure, 0},
        {WC_LISTVIEW, controls::ListViewProcedure, CS_DBLCLKS},
        {WC_TREEVIEW, controls::TreeViewProcedure, CS_DBLCLKS},
        {WC_HEADER, controls::HeaderProcedure, CS_DBLCLKS},
        {WC_TABCONTROL, controls::TabControlProcedure, 0},
        {UPDOWN_CLASS, controls::UpDownProcedure, 0},
        {TRACKBAR_CLASS, controls::TrackbarProcedure, 0},
        {PROGRESS_CLASS, controls::ProgressProcedure, 0},
        {STATUSCLASSNAME, controls::StatusBarProcedure, 0},
        {TOOLTIPS_CLASS, controls::TooltipProcedure, 0},
        {TOOLBARCLASSNAME, controls::ToolbarProcedure, CS_DBLCLKS},
    };
    bool registered = true;
    for (const ControlClass& entry : classes) {
        // The call stands to the left of &&, so it runs even after an earlier row has failed. With
        // the operands swapped, one failure would leave the remaining classes unregistered.
        registered =
            controls::RegisterControlClass(entry.name, entry.procedure, entry.style) && registered;
    }
    return registered ? TRUE : FALSE;
}

}  // namespace platform
