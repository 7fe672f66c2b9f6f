// A sample options dialog of four pages built on option rows over the global options:
// "Behaviour" (check boxes and a number), its child "Advanced" (a text enabled by a check
// box, a list of texts, and a rule over two rows), "Window" (numbers with ranges, a list
// of positions and radio buttons) and "Transfers" (every kind of row and enable rule).
// The tests and the headless dump run it.
#pragma once

#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/options/option_page.h"
#include "linkdesk/options/property_tree_dialog.h"

class SampleBehaviourPage : public YOptionPage {
public:
    explicit SampleBehaviourPage(GlobalConfig& config);
};

class SampleAdvancedPage : public YOptionPage {
public:
    explicit SampleAdvancedPage(GlobalConfig& config);

protected:
    // A session to open on start-up needs a name.
    void CheckRules(platform::DataExchange* exchange) override;
};

class SampleWindowPage : public YOptionPage {
public:
    explicit SampleWindowPage(GlobalConfig& config);
};

// What the run-time lists of the sample offer: the printers as the tests set them.
struct SampleRunTimeEntries {
    static std::vector<std::u16string> printers;
};

class SampleTransfersPage : public YOptionPage {
public:
    SampleTransfersPage(GlobalConfig& config, SessionConfig& session);

protected:
    // "Refresh" fills the printers' list again.
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
};

class SampleOptionsDialog : public YPropertyTreeDialog {
public:
    SampleOptionsDialog(GlobalConfig& config, SessionConfig& session);

    // The pages' remembered states, kept for the process.
    static YPropertyPageStateMap& StateMap();

    SampleBehaviourPage behaviour;
    SampleAdvancedPage advanced;
    SampleWindowPage window;
    SampleTransfersPage transfers;
};
