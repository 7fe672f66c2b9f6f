// GlobalTabsPage, the "Tabs" page of the Global Options dialog: the session tabs' status
// indicators (shown or not, their width and their three colours, chosen on a preview tab
// control whose tabs carry the indicators: a click on a tab opens the colour dialog for its
// state), the minimum tab width, what a double click on a tab does, and three tab options.
// The colours reach the options when the page is left, like every other value.
#pragma once

#include <array>
#include <memory>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/global_options_dialog.h"

extern const PageDescriptor kGlobalTabsPage;

class GlobalTabsPage : public YDescriptorPage {
public:
    GlobalTabsPage(const PageDescriptor& descriptor, const GlobalOptionsArgs& args);
    ~GlobalTabsPage() override;

    bool OnInitDialog() override;

    // The indicator colours as the page holds them: connected, disconnected, new input.
    const std::array<platform::COLORREF, 3>& GetColors() const { return colors_; }
    // The preview's image list, rebuilt whenever the colours or the width change.
    platform::HIMAGELIST GetPreviewImages() const { return images_; }

protected:
    void TakeExtra() override;
    void StoreExtra() override;
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool OnWndMsg(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;

private:
    bool IndicatorsShown() const;
    void RebuildImages();
    void RebuildTabs();
    void ChooseTabColor();

    GlobalConfig* config_;
    std::array<platform::COLORREF, 3> colors_{};
    int indicatorWidth_ = 1;
    platform::HIMAGELIST images_ = nullptr;
};

std::unique_ptr<YDescriptorPage> MakeGlobalTabsPage(const PageDescriptor& descriptor,
                                                    const GlobalOptionsArgs& args);
