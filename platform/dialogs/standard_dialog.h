// The base of this library's dialogs: it paints the dialog's face in the button-face colour
// and a sunken edge around each box of the template that asks for one (WS_EX_CLIENTEDGE;
// the box is made that much smaller at opening, so that the edge lies around it in the
// dialog's face), then what the dialog paints itself (PaintFace).
#pragma once

#include "platform/dialogs/dialog_layout.h"
#include "platform/framework/dialog.h"

namespace platform::dialogs {

// The edge that the base draws around a box.
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr int kClientEdge = 2;

class StandardDialog : public Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    StandardDialog(std::u16string caption, short cx, short cy, DWORD style = 0);

    bool OnInitDialog() override;

protected:
    const DialogTemplate* LoadTemplate() override;
    // Paints on the dialog's face after the base (swatches, samples).
    virtual void PaintFace(HDC) {}

    DialogLayout layout_;

private:
    LRESULT OnPaint(WPARAM, LPARAM);
};

}  // namespace platform::dialogs
