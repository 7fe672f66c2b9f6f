// The colour button of option pages: its colour taken from and stored into a global option,
// drawn by its page, chosen in the colour dialog.
#include "linkdesk/options/pages/color_button_row.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/options/option_page.h"
#include "linkdesk/options/option_page_checks.h"
#include "platform/controls/button.h"
#include "platform/window/window.h"
#include "platform/window/window_paint.h"

using namespace platform;

namespace {

// Lets a page edit one global colour through an owner-drawn button. The option is copied into
// color_ by Take, the colour dialog changes that copy, drawing reads it, and Store writes it back,
// so an abandoned page leaves the option alone. The custom colours of the colour dialog take a
// shorter path: they go into the configuration as soon as a colour is chosen.
class ColorButtonControl : public PageCustomControl {
public:
    ColorButtonControl(GlobalConfig& config, UINT controlId, int option)
        : config_(config),
          option_(static_cast<YProfile<int>&>(config.RowOption(option))),
          controlId_(controlId) {}

    void Take() override { color_ = static_cast<COLORREF>(option_.GetValue()); }
    void Exchange(DataExchange* exchange) override {
        // Saving has nothing to read from the button, since color_ already holds the choice;
        // loading just has it repainted with the colour Take fetched.
        if (!exchange->saveAndValidate) {
            InvalidateRect(exchange->dialog->GetDlgItem(controlId_), nullptr, TRUE);
        }
    }
    void Store() override {
        // An unchanged colour is not written, so storing a page nobody edited does not set the
        // option.
        if (option_.GetValue() != static_cast<int>(color_)) {
            option_.SetValue(static_cast<int>(color_));
        }
    }
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) != controlId_ || HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        // The dialog works on a local copy of the custom colours, so cancelling it drops changes
        // made to them along with the colour.
        CustomColors custom = config_.Get(opt::global::CustomColorSet);
        bool chosen = false;
        const COLORREF color = ChooseColorWithCustomColors(color_, custom.colors, &chosen);
        if (chosen) {
            color_ = color;
            config_.Set(opt::global::CustomColorSet, custom);
            InvalidateRect(page.GetDlgItem(controlId_), nullptr, TRUE);
        }
        return true;
    }
    bool OnDrawItem(const void* drawItem) override {
        const auto* item = static_cast<const DRAWITEMSTRUCT*>(drawItem);
        if (item->CtlID != controlId_) {
            return false;
        }
        // The last argument is true for a full draw or a change of the pressed state, and false
        // when the item is drawn for a focus change alone.
        DrawColorButton(*item, color_, (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0);
        return true;
    }

private:
    GlobalConfig& config_;
    YProfile<int>& option_;
    UINT controlId_;
    COLORREF color_ = 0;
};

}  // namespace

namespace color_button_detail {

std::unique_ptr<PageCustomControl> Make(const PageRecords& records, const CustomRow& row) {
    // The global record is dereferenced here, so a page with this row needs PageRecords::global
    // set.
    return std::make_unique<ColorButtonControl>(*records.global, row.controlId, row.option);
}

}  // namespace color_button_detail
