// The new-session wizard's own pages: the protocol page when only one product is installed
// (11463), the terminal and file-transfer protocol pages when both are (11464, 11466), and
// the page of the session's name and description (11467). Each edits the session the
// wizard works on (new_session_wizard.h).
#pragma once

#include <vector>

#include "foundation/strings.h"
#include "platform/framework/property_sheet.h"

class NewSessionWizard;
class SessionConfig;

class NewSessionWizardPage : public platform::PropertyPage {
protected:
    NewSessionWizardPage(platform::UINT templateId, NewSessionWizard& wizard);
    // The session being made (null when the wizard was given another kind of configuration).
    SessionConfig* Session() const;

    NewSessionWizard& wizard_;
};

// A page that chooses a protocol from the rows of one product, with the box "Do not use
// this wizard when creating sessions": checking it makes Finish the way out.
class NewSessionWizardProtocolPage : public NewSessionWizardPage {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
    // 1 when the box is checked.
    int DontUseWizard() const { return dontUseWizard_; }

protected:
    NewSessionWizardProtocolPage(platform::UINT templateId, NewSessionWizard& wizard, int product,
                                 bool withNone);
    // Reads the list and the box; the protocol becomes the session's.
    void ReadControls();
    virtual YUnicodeString SessionProtocol() const = 0;
    virtual void SetSessionProtocol(const YUnicodeString& protocol) = 0;

    YUnicodeString protocol_;

private:
    void ShowButtons();
    void OnProtocolChosen();
    void OnDontUseClicked();

    int product_;
    bool withNone_;
    int dontUseWizard_ = 0;
};

class NewSessionWizardProtocolSingle : public NewSessionWizardProtocolPage {
public:
    explicit NewSessionWizardProtocolSingle(NewSessionWizard& wizard);
    platform::LONG_PTR OnWizardNext() override;

protected:
    YUnicodeString SessionProtocol() const override;
    void SetSessionProtocol(const YUnicodeString& protocol) override;
};

class NewSessionWizardTerminalPage : public NewSessionWizardProtocolPage {
public:
    explicit NewSessionWizardTerminalPage(NewSessionWizard& wizard);
    platform::LONG_PTR OnWizardNext() override;

protected:
    YUnicodeString SessionProtocol() const override;
    void SetSessionProtocol(const YUnicodeString& protocol) override;
};

class NewSessionWizardTransferPage : public NewSessionWizardPage {
public:
    explicit NewSessionWizardTransferPage(NewSessionWizard& wizard);
    bool OnSetActive() override;
    bool OnKillActive() override;
    platform::LONG_PTR OnWizardNext() override;
    platform::LONG_PTR OnWizardBack() override;

private:
    void ReadControls();

    YUnicodeString protocol_;
};

class NewSessionWizardFinishPage : public NewSessionWizardPage {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The longest description kept.
    static constexpr int kDescriptionLimit = 512;

    explicit NewSessionWizardFinishPage(NewSessionWizard& wizard);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override { return true; }
    platform::LONG_PTR OnWizardBack() override;
    bool OnWizardFinish() override;

private:
    // The name proposed: the host name (made unique in the session's folder with "(n)"),
    // else the session's name.
    YUnicodeString DefaultName() const;
    // Checks the name (when asked) and writes name and description into the session.
    bool ReadControls();
    bool CheckName(const YUnicodeString& typed);
    void OnNameChanged();

    bool validateName_ = false;
};

// "ssh1.new" (without regard to case) stands for "SSH2".
YUnicodeString WizardProtocolName(const YUnicodeString& protocol);
// The names of the protocol rows of a product, in table order, without the row named
// exactly "None" unless `withNone`.
std::vector<YUnicodeString> WizardProtocols(int product, bool withNone);
