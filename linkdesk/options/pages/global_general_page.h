// GlobalGeneralPage, the "General" page of the Global Options dialog: which informational
// dialogs appear, which bars the main window shows, how the connect dialog sorts and keeps
// its tree, the recent-session list's length, minimising to the tray launcher, and the
// configuration folder. The folder is not an option: it is the application's registry
// pointer, proved writable (and made) when the page is left and written at once, whatever
// the dialog's outcome; the running program keeps the folder it started with. On a U3
// drive, or when no folder is known, the folder controls are disabled and not checked.
#pragma once

#include <memory>
#include <string>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/global_options_dialog.h"

extern const PageDescriptor kGlobalGeneralPage;

class GlobalGeneralPage : public YDescriptorPage {
public:
    GlobalGeneralPage(const PageDescriptor& descriptor, const GlobalOptionsArgs& args);

    bool OnInitDialog() override;

protected:
    void ExchangeExtra(platform::DataExchange* exchange) override;
    void CheckRules(platform::DataExchange* exchange) override;
    void StoreExtra() override;
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    bool FolderEditable() const;
    void BrowseForConfigFolder();

    GlobalConfig* config_;
    bool trayOptionEnabled_;
    bool menuBarFixed_;
    bool toolbarFixed_;
    std::u16string folderText_;
    std::u16string startingFolder_;
};

std::unique_ptr<YDescriptorPage> MakeGlobalGeneralPage(const PageDescriptor& descriptor,
                                                       const GlobalOptionsArgs& args);
