// The base of this library's dialogs: a dialog made from the template its layout builds,
// which paints on its face what the dialog shows beside its controls (PaintFace: swatches,
// samples).
#pragma once

#include "platform/dialogs/dialog_layout.h"
#include "platform/framework/dialog.h"

namespace platform::dialogs {

class StandardDialog : public Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    StandardDialog(std::u16string caption, short cx, short cy, DWORD style = 0);

protected:
    const DialogTemplate* LoadTemplate() override;
    // Paints on the dialog's face (swatches, samples).
    virtual void PaintFace(HDC) {}

    DialogLayout layout_;

private:
    LRESULT OnPaint(WPARAM, LPARAM);
};

}  // namespace platform::dialogs
