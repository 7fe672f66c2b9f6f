// The font dialog a person sees: the families of the system's fonts (EnumFontFamiliesExW; the
// fixed-pitch ones only with CF_FIXEDPITCHONLY), the four styles, the sizes in points (a
// list, and a box to type any size), and a sample of the choice. OK gives the font record
// (face, height at 96 dots per inch, weight, italic) and the size in tenths of a point.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/standard_dialog.h"
#include "platform/framework/common_dialogs.h"

namespace platform::dialogs {

struct FontFamily {
    std::u16string name;
    bool fixedPitch;
};
// The installed families, sorted without regard to case, each once.
std::vector<FontFamily> InstalledFontFamilies();

class FontChooser : public StandardDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kFamilyId = 0x0470;
    static constexpr UINT kStyleId = 0x0471;
    static constexpr UINT kSizeBoxId = 0x0480;
    static constexpr UINT kSizeListId = 0x0472;

    explicit FontChooser(CHOOSEFONTW& record);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void PaintFace(HDC dc) override;

private:
    void OnSelectionChange();
    void OnSizeListChange();
    // The choice as the controls show it; false when no family is chosen or the size is
    // out of range.
    bool Choice(LOGFONTW& font, int& points) const;

    CHOOSEFONTW& record_;
    std::vector<FontFamily> families_;
    std::vector<int> sizes_;
};

BOOL ChooseFontInteractively(CHOOSEFONTW& record);

}  // namespace platform::dialogs
