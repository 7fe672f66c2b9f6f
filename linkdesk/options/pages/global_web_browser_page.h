// GlobalWebBrowserPage, the "Web Browser" page of the Global Options dialog: the browser the
// terminal program starts for a URL (the desktop's own, or a program named here) and the
// buttons that ask to make the terminal product the default handler of Telnet, SSH1 and
// SSH2 links. The page only records those requests in the configuration's one-shot flags
// (not stored); the program carries them out after OK and clears them then and on Cancel.
// Where only the terminal program is installed, the SSH rows are hidden.
#pragma once

#include <memory>
#include <string>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/global_options_dialog.h"

extern const PageDescriptor kGlobalWebBrowserPage;

class GlobalWebBrowserPage : public YDescriptorPage {
public:
    GlobalWebBrowserPage(const PageDescriptor& descriptor, const GlobalOptionsArgs& args);

    bool OnInitDialog() override;

protected:
    void TakeExtra() override;
    void ExchangeExtra(platform::DataExchange* exchange) override;
    void CheckRules(platform::DataExchange* exchange) override;
    void StoreExtra() override;
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void BrowseForBrowser();

    GlobalConfig* config_;
    std::u16string productName_;
    bool sshRowsShown_ = true;
    bool telnetRequest_ = false;
    bool ssh1Request_ = false;
    bool ssh2Request_ = false;
};

std::unique_ptr<YDescriptorPage> MakeGlobalWebBrowserPage(const PageDescriptor& descriptor,
                                                          const GlobalOptionsArgs& args);
