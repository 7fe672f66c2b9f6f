// Property sheets and their pages, in tabbed or wizard mode.
//
// A page is a child dialog made from its template when it is first shown; the sheet keeps
// every page it made until it ends, so that data typed on a page survives a change of page.
// Changing page asks the active page first (OnKillActive, by default its validation
// UpdateData(true)); a page that refuses stays active. The new page then gets OnSetActive.
//
// Tabbed mode: OK asks the active page to let go, then applies every page that was made
// (OnApply, by default OnOK) and ends with IDOK; Apply does the same without ending and
// is enabled while some page is modified (SetModified); Cancel asks the active page
// (OnQueryCancel), then tells every made page (OnCancel) and ends with IDCANCEL.
//
// Wizard mode: Back and Next ask the active page (OnWizardBack / OnWizardNext), whose
// answer is 0 for the neighbouring page, -1 to stay, or the template id of the page to go
// to; moving forward also passes OnKillActive. Finish asks OnWizardFinish and ends with
// ID_WIZFINISH. SetWizardButtons enables Back and Next and shows Finish in place of Next.
//
// The sheet is a modal dialog (dialog.h): the responder answers it with the ids of its
// buttons (IDOK, IDCANCEL, ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH). Enter and
// Escape on a page press the sheet's default button (OK, Next or Finish) and Cancel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/dialog.h"

namespace platform {

class PropertySheet;

constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT ID_WIZBACK = 0x3023;
constexpr UINT ID_WIZNEXT = 0x3024;
constexpr UINT ID_WIZFINISH = 0x3025;

constexpr DWORD PSWIZB_BACK = 0x00000001;
constexpr DWORD PSWIZB_NEXT = 0x00000002;
constexpr DWORD PSWIZB_FINISH = 0x00000004;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;

class PropertyPage : public Dialog {
public:
    explicit PropertyPage(UINT templateId) : Dialog(templateId) {}

    virtual bool OnSetActive();
    virtual bool OnKillActive();
    virtual bool OnApply();
    virtual bool OnQueryCancel();
    virtual LONG_PTR OnWizardBack();
    virtual LONG_PTR OnWizardNext();
    virtual bool OnWizardFinish();
    // OK and Cancel of the sheet reach the page as OnOK (through OnApply) and OnCancel.
    void OnOK() override {}
    void OnCancel() override {}

    void SetModified(bool modified = true);
    bool IsModified() const { return modified_; }
    PropertySheet* GetSheet() const { return sheet_; }

private:
    friend class PropertySheet;
    PropertySheet* sheet_ = nullptr;
    bool modified_ = false;
};

class PropertySheet : public Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit PropertySheet(std::u16string caption, Wnd* parent = nullptr);

    // The pages stay the caller's; they must live as long as the sheet runs.
    void AddPage(PropertyPage* page);
    void SetWizardMode() { wizard_ = true; }
    bool IsWizard() const { return wizard_; }
    int GetActiveIndex() const { return active_; }
    PropertyPage* GetActivePage() const;
    // False when the active page refuses to let go or the index is out of range.
    bool SetActivePage(int index);
    void SetWizardButtons(DWORD flags);
    // Called by a page whose modified state changed.
    void OnPageModified();

protected:
    const DialogTemplate* LoadTemplate() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnApplyNow();
    void OnWizardBackCommand();
    void OnWizardNextCommand();
    void OnWizardFinishCommand();

private:
    bool ApplyAll();
    int IndexOfTemplate(LONG_PTR templateId) const;
    void Step(LONG_PTR answer, int neighbour);

    std::u16string caption_;
    std::vector<PropertyPage*> pages_;
    bool wizard_ = false;
    int active_ = -1;
    std::vector<DialogItemTemplate> items_;
    DialogTemplate template_{};
};

}  // namespace platform
