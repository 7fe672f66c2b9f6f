// One option page made from its descriptor in a dialog of its own, run modally by a test's
// step (which edits the page through the driver and answers the button that ends the dialog),
// with the message boxes it showed kept.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/testing/dialog_driver.h"

struct SinglePageRun {
    platform::LONG_PTR result = 0;
    std::vector<std::u16string> messages;
};

// What a step sees: the dialog asking (the page's own dialog, or one it opened), the page's
// window, the driver (for its answers to message boxes and common dialogs) and the attempt
// (counted from 1).
struct SinglePageStep {
    platform::HWND dialog;
    platform::HWND page;
    dialogtest::DialogDriver& driver;
    int attempt;

    bool IsPageDialog() const { return platform::GetParent(page) == dialog; }
};

// `step` returns the button to press, or nothing to be asked again.
inline SinglePageRun RunSinglePage(
    const PageDescriptor& descriptor, const PageRecords& records,
    const std::function<std::optional<int>(const SinglePageStep& step)>& step) {
    YPropertyTreeDialog dialog(u"Page", kPropertyTreeDialogIds, nullptr, nullptr, nullptr);
    YDescriptorPage page(descriptor, records);
    dialog.AddPage(&page);
    dialogtest::DialogDriver* current = nullptr;
    dialogtest::DialogDriver driver([&](platform::HWND window, int attempt) -> std::optional<int> {
        return step(SinglePageStep{window, page.GetSafeHwnd(), *current, attempt});
    });
    current = &driver;
    SinglePageRun run;
    run.result = dialog.DoModal();
    run.messages = driver.messages;
    return run;
}
