// The colour dialog a person sees: 48 basic colours and the 16 custom colours as swatches,
// and beside them the colour being chosen, shown large and as its red, green and blue
// values (0-255, typed).
//
// A click on a basic swatch makes it the colour; a click on a custom swatch selects that
// slot and makes its colour the colour. Typing values changes the colour. "&Add to Custom
// Colors" puts the colour into the selected custom slot and selects the next one. OK gives
// the colour and the custom colours back; Cancel changes nothing.
#pragma once

#include <array>

#include "platform/dialogs/standard_dialog.h"
#include "platform/framework/common_dialogs.h"

namespace platform::dialogs {

class ColorChooser : public StandardDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kRedId = 0x02C2;
    static constexpr UINT kGreenId = 0x02C3;
    static constexpr UINT kBlueId = 0x02C4;
    static constexpr UINT kAddCustomId = 0x02C8;
    static constexpr int kBasicCount = 48;
    static constexpr int kCustomCount = 16;

    explicit ColorChooser(CHOOSECOLORW& record);

    bool OnInitDialog() override;
    void OnOK() override;

    // The swatches' places in the client area: basic ones first, then custom ones.
    static RECT SwatchRect(int index);
    COLORREF Color() const { return color_; }
    const std::array<COLORREF, kCustomCount>& CustomColors() const { return custom_; }

protected:
    void PaintFace(HDC dc) override;

private:
    LRESULT OnLeftButtonDown(WPARAM, LPARAM lParam);
    void OnValueChange();
    void OnAddCustom();
    void SetColor(COLORREF color, bool showValues);
    RECT PreviewRect() const;

    CHOOSECOLORW& record_;
    COLORREF color_;
    std::array<COLORREF, kCustomCount> custom_{};
    int selectedBasic_ = -1;
    int selectedCustom_ = 0;
    bool showingValues_ = false;
};

BOOL ChooseColorInteractively(CHOOSECOLORW& record);

}  // namespace platform::dialogs
