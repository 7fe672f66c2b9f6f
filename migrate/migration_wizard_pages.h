// The four pages of the migration wizard (migration_wizard.h).
#pragma once

#include <memory>

#include "platform/framework/property_sheet.h"

class MigrationWizard;
class WindowDestination;

class MigrationWizardPage : public platform::PropertyPage {
public:
    MigrationWizardPage(MigrationWizard& wizard, platform::UINT id)
        : PropertyPage(id), wizard_(wizard) {}

protected:
    // Puts the wizard's icon into the page's icon control, on the pages that have one.
    bool OnInitDialog() override;
    // Shows and enables the sheet's buttons, and labels Next.
    void ShowButtons(platform::DWORD flags, const char16_t* nextLabel);
    // Next remembers this page and goes to `next`.
    platform::LONG_PTR GoNext(platform::UINT next);
    platform::LONG_PTR OnWizardBack() override;

    MigrationWizard& wizard_;
};

class MigrationWizardIntroPage : public MigrationWizardPage {
public:
    explicit MigrationWizardIntroPage(MigrationWizard& wizard);
    bool OnSetActive() override;
    platform::LONG_PTR OnWizardNext() override;
};

// The older folder (edit 1011, "..." 1012) or the new one (edit 1006, "..." 1007).
class MigrationWizardFolderPage : public MigrationWizardPage {
public:
    MigrationWizardFolderPage(MigrationWizard& wizard, platform::UINT id, platform::UINT edit,
                              platform::UINT browse, const char16_t* browseTitle);

protected:
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
    YUnicodeString EditText() const;
    void SetEditText(const YUnicodeString& text);
    void FocusEdit();

private:
    void Browse();

    platform::UINT edit_;
    platform::UINT browse_;
    const char16_t* browseTitle_;
};

class MigrationWizardOldFolderPage : public MigrationWizardFolderPage {
public:
    explicit MigrationWizardOldFolderPage(MigrationWizard& wizard);
    bool OnSetActive() override;
    platform::LONG_PTR OnWizardNext() override;
    platform::LONG_PTR OnWizardBack() override;
};

class MigrationWizardNewFolderPage : public MigrationWizardFolderPage {
public:
    explicit MigrationWizardNewFolderPage(MigrationWizard& wizard);
    bool OnSetActive() override;
    platform::LONG_PTR OnWizardNext() override;
    platform::LONG_PTR OnWizardBack() override;
};

class MigrationWizardLogPage : public MigrationWizardPage {
public:
    explicit MigrationWizardLogPage(MigrationWizard& wizard);
    ~MigrationWizardLogPage() override;
    bool OnSetActive() override;

protected:
    bool OnWndMsg(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;
    void PostNcDestroy() override;

private:
    std::unique_ptr<WindowDestination> log_;
    bool ran_ = false;
};
