// A sample options dialog of four pages made from descriptors over the global options and
// a session: "Behaviour" (check boxes and a number), its child "Advanced" (a text enabled
// by a check box, a list of texts, and a rule over two rows), "Window" (numbers with
// ranges, a list of named values and radio buttons) and "Transfers" (every kind of row and
// enable rule). The tests and the headless dump run it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/property_tree_dialog.h"

// What the run-time lists of the sample offer: the printers as the tests set them.
struct SampleRunTimeEntries {
    static std::vector<std::u16string> printers;
};

// The sample's tree table.
extern const PageDescriptor* const kSampleOptionsTree[4];

class SampleOptionsDialog : public YPropertyTreeDialog {
public:
    SampleOptionsDialog(GlobalConfig& config, SessionConfig& session);

    // The pages' remembered states, kept for the process.
    static YPropertyPageStateMap& StateMap();

    const std::vector<std::unique_ptr<YDescriptorPage>> pages;
    YDescriptorPage& behaviour;
    YDescriptorPage& advanced;
    YDescriptorPage& window;
    YDescriptorPage& transfers;

private:
    static std::vector<std::unique_ptr<YDescriptorPage>> MakePages(SampleOptionsDialog& dialog,
                                                                   GlobalConfig& config,
                                                                   SessionConfig& session);
};
