// GlobalAutoSessionPage, the "Default Session" page of the Global Options dialog (a child
// of General): the sessions and folders opened at start-up ("Auto Session Name", the paths
// joined with ':', "\" meaning every session; an empty text means none) and the Session
// Options dialog on the session "Default", whose changes may be pushed into every stored
// session. The default session is saved at once when its dialog is confirmed, whatever
// the Global Options dialog's outcome.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/string_array.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/global_options_dialog.h"
#include "linkdesk/options/pages/auto_session_picker.h"

extern const PageDescriptor kGlobalAutoSessionPage;

// The stored text as the list's paths (empty entries skipped), and the paths as the text.
std::vector<std::u16string> SplitAutoSessionNames(const std::u16string& text);
std::u16string JoinAutoSessionNames(const std::vector<std::u16string>& paths);

class GlobalAutoSessionPage : public YDescriptorPage {
public:
    GlobalAutoSessionPage(const PageDescriptor& descriptor, const GlobalOptionsArgs& args);
    ~GlobalAutoSessionPage() override;

    bool OnInitDialog() override;

protected:
    void TakeExtra() override;
    void ExchangeExtra(platform::DataExchange* exchange) override;
    void CheckRules(platform::DataExchange* exchange) override;
    void StoreExtra() override;
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void FillList(int selected);
    void AddSessions();
    void DeleteSelected();
    void EditDefaultSettings();

    GlobalConfig* config_;
    std::vector<std::u16string> paths_;
    platform::HIMAGELIST images_ = nullptr;
};

std::unique_ptr<YDescriptorPage> MakeGlobalAutoSessionPage(const PageDescriptor& descriptor,
                                                           const GlobalOptionsArgs& args);
