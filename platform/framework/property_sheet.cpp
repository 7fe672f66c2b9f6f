// Property sheets: the sheet's own template, page changes, apply, and the wizard buttons.
#include "platform/framework/property_sheet.h"

#include <algorithm>

#include "platform/framework/dialog_controls.h"

namespace platform {
namespace {

// The sheet's layout in dialog units: the page area, then a row of buttons.
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;

}  // namespace

// Apply and the wizard buttons are routed here, other messages fall to Dialog's map. OK and Cancel
// need no entry, since OnOK and OnCancel override Dialog's handlers.
const MessageMap* PropertySheet::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&PropertySheet::OnApplyNow>(ID_APPLY_NOW),
        MapCommand<&PropertySheet::OnWizardBackCommand>(ID_WIZBACK),
        MapCommand<&PropertySheet::OnWizardNextCommand>(ID_WIZNEXT),
        MapCommand<&PropertySheet::OnWizardFinishCommand>(ID_WIZFINISH),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

// Template id 0 names no resource; LoadTemplate builds the sheet's template instead.
PropertySheet::PropertySheet(std::u16string caption, Wnd* parent)
    : Dialog(0, parent), caption_(std::move(caption)) {}

// The order of the calls is the order of the pages, which Back and Next follow. The back pointer
// is what lets the page's SetModified reach this sheet.
void PropertySheet::AddPage(PropertyPage* page) {
    page->sheet_ = this;
    pages_.push_back(page);
}

PropertyPage* PropertySheet::GetActivePage() const {
    return active_ >= 0 ? pages_[static_cast<std::size_t>(active_)] : nullptr;
}

// Sizes the sheet for its largest page, taking width and height separately, so a 200 x 80 page and
// a 150 x 100 page give an area of 200 x 100. A page whose template isn't found adds nothing here
// and fails later, in SetActivePage.
const DialogTemplate* PropertySheet::LoadTemplate() {
    short pageWidth = 0;
    short pageHeight = 0;
    for (PropertyPage* page : pages_) {
        if (const DialogTemplate* pageTemplate =
                FindDialogTemplate(nullptr, page->GetTemplateId())) {
            pageWidth = std::max(pageWidth, pageTemplate->cx);
            pageHeight = std::max(pageHeight, pageTemplate->cy);
        }
    }
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    struct Button {
        UINT id;
        const char16_t* text;
        DWORD style;
    };
    std::vector<Button> buttons;
    if (wizard_) {
        buttons = {{ID_WIZBACK, u"< &Back", button},
                   {ID_WIZNEXT, u"&Next >", button | BS_DEFPUSHBUTTON},
                   {ID_WIZFINISH, u"Finish", button & ~WS_VISIBLE},
                   {IDCANCEL, u"Cancel", button}};
    } else {
        // Apply starts disabled because OnPageModified enables it once a page reports a change.
        buttons = {{IDOK, u"OK", button | BS_DEFPUSHBUTTON},
                   {IDCANCEL, u"Cancel", button},
                   {ID_APPLY_NOW, u"&Apply", button | WS_DISABLED}};
    }
    const short rowY = static_cast<short>(kMargin + pageHeight + kMargin);
    const auto count = static_cast<short>(buttons.size());
    // Three tabbed buttons take 3 * 50 + 2 * 4 = 158 units. With a page 200 wide the sheet is 214
    // wide and the row starts at 214 - 7 - 158 = 49, so Apply ends at 207, one margin from the
    // edge.
    const short rowWidth = static_cast<short>(count * kButtonWidth + (count - 1) * kButtonGap);
    const short width = std::max<short>(static_cast<short>(pageWidth + 2 * kMargin),
                                        static_cast<short>(rowWidth + 2 * kMargin));
    items_.clear();
    short x = static_cast<short>(width - kMargin - rowWidth);
    for (const Button& entry : buttons) {
        // Finish shares Next's place.
        const short place =
            entry.id == ID_WIZFINISH ? static_cast<short>(x - kButtonWidth - kButtonGap) : x;
        items_.push_back(DialogItemTemplate{u"Button", entry.text, entry.id, entry.style, 0, place,
                                            rowY, kButtonWidth, kButtonHeight});
        // Finish was placed one step back, over Next, so it must not move x on; Cancel then
        // follows directly after the shared place.
        if (entry.id != ID_WIZFINISH) {
            x = static_cast<short>(x + kButtonWidth + kButtonGap);
        }
    }
    // The template points into caption_ and items_, which is why both are members: they must stay
    // unchanged while the dialog is made from it.
    template_ = DialogTemplate{0,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                               0,
                               0,
                               0,
                               width,
                               static_cast<short>(rowY + kButtonHeight + kMargin),
                               caption_.c_str(),
                               nullptr,
                               0,
                               items_.data(),
                               items_.size()};
    return &template_;
}

bool PropertySheet::OnInitDialog() {
    // With no active page, the first SetActivePage asks nobody to let go, even if the sheet has
    // run before.
    active_ = -1;
    if (!pages_.empty()) {
        SetActivePage(0);
    }
    return false;  // the page has set the focus
}

// The order matters: the old page agrees, the new one is made if needed, and the old one is hidden
// and active_ changed after both succeeded. A failure before that leaves the old page showing.
// Passing the active index skips OnKillActive but still calls OnSetActive.
bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) {
        return false;
    }
    PropertyPage* current = GetActivePage();
    if (current != nullptr && index != active_ && !current->OnKillActive()) {
        return false;
    }
    PropertyPage* next = pages_[static_cast<std::size_t>(index)];
    // A page that already has a window is reused with what its controls hold; a null handle marks
    // one not shown yet.
    if (next->GetSafeHwnd() == nullptr) {
        const DialogTemplate* pageTemplate = FindDialogTemplate(nullptr, next->GetTemplateId());
        if (pageTemplate == nullptr || !next->CreateIndirect(*pageTemplate, this)) {
            return false;
        }
        // The margin is in dialog units, so it is converted with the sheet's own base units to
        // line up with the buttons. The page keeps the size its template gave it.
        const RECT margin = DialogUnitsToPixels(RECT{kMargin, kMargin, 0, 0}, GetBaseUnits());
        SetWindowPos(next->GetSafeHwnd(), nullptr, margin.left, margin.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (current != nullptr && current != next) {
        ShowWindow(current->GetSafeHwnd(), SW_HIDE);
    }
    active_ = index;
    // Set before OnSetActive, so that a page can call SetWizardButtons there and have the last
    // word. Of three pages, the first gets Next, the second Back and Next, the third Back and
    // Finish.
    if (wizard_) {
        const bool last = index + 1 == static_cast<int>(pages_.size());
        SetWizardButtons((index > 0 ? PSWIZB_BACK : 0) | (last ? PSWIZB_FINISH : PSWIZB_NEXT));
    }
    ShowWindow(next->GetSafeHwnd(), SW_SHOW);
    next->OnSetActive();
    return true;
}

// The flags replace the whole state: a button whose flag is left out is disabled. PSWIZB_BACK |
// PSWIZB_DISABLEDFINISH enables Back, hides Next and shows Finish greyed.
void PropertySheet::SetWizardButtons(DWORD flags) {
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    EnableWindow(GetDlgItem(ID_WIZBACK), (flags & PSWIZB_BACK) != 0);
    EnableWindow(GetDlgItem(ID_WIZNEXT), (flags & PSWIZB_NEXT) != 0);
    ShowWindow(GetDlgItem(ID_WIZNEXT), finish ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(ID_WIZFINISH), finish ? SW_SHOW : SW_HIDE);
    EnableWindow(GetDlgItem(ID_WIZFINISH), (flags & PSWIZB_FINISH) != 0);
    // The default button follows the visible one of the pair, so that Enter doesn't go to a hidden
    // button.
    SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
}

// Looks at all pages again instead of trusting the caller's state, since one page going clean must
// not disable Apply while another is still modified.
void PropertySheet::OnPageModified() {
    const bool modified = std::any_of(pages_.begin(), pages_.end(),
                                      [](const PropertyPage* page) { return page->IsModified(); });
    EnableWindow(GetDlgItem(ID_APPLY_NOW), modified);
}

// In tabbed mode the other pages passed OnKillActive when they were left, so just the active one
// is asked here. The first page that refuses OnApply ends the loop; pages before it have already
// been applied.
bool PropertySheet::ApplyAll() {
    PropertyPage* current = GetActivePage();
    if (current != nullptr && !current->OnKillActive()) {
        return false;
    }
    for (PropertyPage* page : pages_) {
        // A page that was never shown has no window and no controls to read, so it is passed over.
        if (page->GetSafeHwnd() != nullptr && !page->OnApply()) {
            return false;
        }
    }
    OnPageModified();
    return true;
}

void PropertySheet::OnOK() {
    if (ApplyAll()) {
        EndDialog(IDOK);
    }
}

void PropertySheet::OnApplyNow() {
    // The answer isn't needed, as the sheet stays open either way.
    ApplyAll();
}

void PropertySheet::OnCancel() {
    PropertyPage* current = GetActivePage();
    if (current != nullptr && !current->OnQueryCancel()) {
        return;
    }
    for (PropertyPage* page : pages_) {
        if (page->GetSafeHwnd() != nullptr) {
            page->OnCancel();
        }
    }
    EndDialog(IDCANCEL);
}

// The first page with the template id wins. No match gives -1, an index that SetActivePage
// refuses, so the wizard stays where it is.
int PropertySheet::IndexOfTemplate(LONG_PTR templateId) const {
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        if (static_cast<LONG_PTR>(pages_[index]->GetTemplateId()) == templateId) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// From page 1, answer 0 leads to page 2, and the template id of page 3 to index 3. On the last
// page the neighbour is past the end and SetActivePage refuses it.
void PropertySheet::Step(LONG_PTR answer, int neighbour) {
    if (answer == -1) {
        return;
    }
    SetActivePage(answer == 0 ? neighbour : IndexOfTemplate(answer));
}

void PropertySheet::OnWizardBackCommand() {
    if (PropertyPage* page = GetActivePage()) {
        // Going back keeps what the page holds, valid or not.
        const LONG_PTR answer = page->OnWizardBack();
        if (answer != -1) {
            const int target = answer == 0 ? active_ - 1 : IndexOfTemplate(answer);
            if (target >= 0) {
                ShowWindow(page->GetSafeHwnd(), SW_HIDE);
                // Clearing active_ makes SetActivePage see no page to leave, which skips
                // OnKillActive; for the same reason it can't hide the old page, so that is done
                // above.
                active_ = -1;
                SetActivePage(target);
            }
        }
    }
}

void PropertySheet::OnWizardNextCommand() {
    if (PropertyPage* page = GetActivePage()) {
        Step(page->OnWizardNext(), active_ + 1);
    }
}

void PropertySheet::OnWizardFinishCommand() {
    PropertyPage* page = GetActivePage();
    // A sheet without an active page has nobody to ask and simply ends.
    if (page == nullptr || page->OnWizardFinish()) {
        EndDialog(static_cast<int>(ID_WIZFINISH));
    }
}

}  // namespace platform
