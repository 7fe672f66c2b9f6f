// The new-session wizard: its pages, the protocols' pages and the navigation (see
// new_session_wizard.h).
#include "linkdesk/connect/new_session_wizard.h"

#include "foundation_ui/framework_strings.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "linkdesk/connect/new_session_wizard_pages.h"
#include "linkdesk/values/application_name.h"
#include "platform/framework/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"

using namespace platform;

namespace {

// Runs the sheet that takes a user from a protocol choice to a finished session. DoModal adds the
// pages through InitPages, which lets each matching row of the protocol table create its own
// pages, and then runs the modal loop. Pages find their way by template id: firstPageIds_ gives
// the entry page of a protocol and backStack_ the way back. The page sets made by the rows are
// kept by row number and handed back to the same rows in the destructor.
constexpr DWORD kBackButton = 1;
constexpr DWORD kNextButton = 2;
constexpr DWORD kFinishButton = 4;

// A window's rectangle in its parent's client coordinates.
RECT PlaceInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // Only the corner is converted; the size is the same in screen and client coordinates.
    POINT corner{rect.left, rect.top};
    ScreenToClient(GetParent(window), &corner);
    return RECT{corner.x, corner.y, corner.x + (rect.right - rect.left),
                corner.y + (rect.bottom - rect.top)};
}

void MoveTo(HWND window, const RECT& rect) {
    MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

}  // namespace

int ProductIdOfApplication() {
    const YUnicodeString name = GetLibraryApplicationName();
    for (const int product : {kProductOndrel, kProductQuelltern, kProductFerrowin}) {
        if (name.CompareNoCase(GetProductName(product)) == 0) {
            return product;
        }
    }
    const int current = GetCurrentAppProductID();
    return current > 0 ? current : kProductOndrel;
}

NewSessionWizard::NewSessionWizard(ISessionConfig* config, int productId, Wnd* parent)
    : PropertySheet(u"", parent),
      config_(config),
      productId_(productId),
      bothProducts_(IsQuellternOrOndrelInstalled() && CanLaunchFileTransferApp()),
      protocolPageSets_(static_cast<std::size_t>(GetConnectProtocolTable().GetSize()), nullptr) {
    RegisterConnectResources();
    SetWizardMode();
    singlePage_ = std::make_unique<NewSessionWizardProtocolSingle>(*this);
    terminalPage_ = std::make_unique<NewSessionWizardTerminalPage>(*this);
    transferPage_ = std::make_unique<NewSessionWizardTransferPage>(*this);
    finishPage_ = std::make_unique<NewSessionWizardFinishPage>(*this);
}

NewSessionWizard::~NewSessionWizard() {
    ConnectProtocolTable& table = GetConnectProtocolTable();
    // Each row gets its slot back, also a null one when it created no pages, so releaseWizardPage
    // has to accept null. The table must not have shrunk since the constructor sized the slots.
    for (std::size_t row = 0; row < protocolPageSets_.size(); ++row) {
        table[static_cast<int>(row)].releaseWizardPage(protocolPageSets_[row]);
    }
}

LONG_PTR NewSessionWizard::DoModal() {
    // Call DoModal once per wizard, since each call adds the pages again.
    InitPages();
    YResourceHandleGuard guard(YPluginDialog::LibraryModule());
    return PropertySheet::DoModal();
}

void NewSessionWizard::InitPages() {
    // -1 means no second product. When both are installed, productId_ 1 or 3 brings in the rows of
    // 6; productId_ 6 brings in those of 3 if CanLaunchTerminalApp() says so, else those of 1.
    int secondProduct = -1;
    if (bothProducts_) {
        AddPage(terminalPage_.get());
        AddPage(transferPage_.get());
        secondProduct = kProductFerrowin;
        if (productId_ != kProductQuelltern && productId_ != kProductOndrel) {
            secondProduct = CanLaunchTerminalApp() ? kProductQuelltern : kProductOndrel;
        }
    } else {
        AddPage(singlePage_.get());
    }
    const ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int row = 0; row < table.GetSize() && row < static_cast<int>(protocolPageSets_.size());
         ++row) {
        if (table[row].productId == productId_ || table[row].productId == secondProduct) {
            AddWizardPage(row);
        }
    }
    AddPage(finishPage_.get());
}

void NewSessionWizard::AddWizardPage(int row) {
    ConnectProtocolTableElement& element = GetConnectProtocolTable()[row];
    const YUnicodeString name = WizardProtocolName(element.protocolName);
    const std::u16string key = ToU16String(name);
    // The SSH2 pages come once, also for a row that counts as SSH2.
    if (name == u"SSH2" && firstPageIds_.count(key) != 0) {
        return;
    }
    int firstPage = 0;
    // The row adds its pages to this sheet and reports the id of the first in firstPage, which
    // stays 0 if it sets none. For names other than SSH2, a later row with the same name replaces
    // the earlier entry.
    protocolPageSets_[static_cast<std::size_t>(row)] =
        element.createWizardPage(this, config_.Get(), &firstPage);
    firstPageIds_[key] = firstPage;
}

int NewSessionWizard::UseWizard() const {
    // With both products the box on the terminal page decides, as the single page is then not in
    // the sheet.
    const int dontUse =
        bothProducts_ ? terminalPage_->DontUseWizard() : singlePage_->DontUseWizard();
    return dontUse != 0 ? 0 : 1;
}

long NewSessionWizard::GetNextID() const {
    return bothProducts_ ? kTransferProtocolPage : kFinishPage;
}

int NewSessionWizard::GetNextProtocolResourceID(const YUnicodeString& protocol) const {
    const auto found = firstPageIds_.find(ToU16String(protocol));
    return found != firstPageIds_.end() ? found->second : 0;
}

void NewSessionWizard::SetPreviousID(long id) {
    backStack_.push_back(id);
}

long NewSessionWizard::GetPreviousID() {
    if (backStack_.empty()) {
        return 0;
    }
    // Reading removes the entry, so call this once per Back: after 11464 is pushed, the first call
    // returns 11464 and the next 0.
    const long id = backStack_.back();
    backStack_.pop_back();
    return id;
}

void NewSessionWizard::SetButtons(DWORD shown, DWORD enabled) {
    const struct {
        DWORD bit;
        UINT id;
    } buttons[] = {
        {kBackButton, ID_WIZBACK}, {kNextButton, ID_WIZNEXT}, {kFinishButton, ID_WIZFINISH}};
    // The order of the table matters: Finish comes last and so wins over Next. For shown 3 and
    // enabled 2, Back is visible but disabled, Next becomes the default and Finish is hidden. With
    // neither Next nor Finish enabled, the default button stays as it was.
    UINT defaultButton = 0;
    for (const auto& button : buttons) {
        const HWND window = GetDlgItem(button.id);
        const bool show = (shown & button.bit) != 0;
        const bool enable = show && (enabled & button.bit) != 0;
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
        EnableWindow(window, enable ? TRUE : FALSE);
        if (enable && button.bit != kBackButton) {
            defaultButton = button.id;
        }
    }
    if (defaultButton != 0) {
        SetDefID(defaultButton);
    }
}

bool NewSessionWizard::OnInitDialog() {
    const bool result = PropertySheet::OnInitDialog();
    // The caption is the pages' own.
    if (const DialogTemplate* first = FindDialogTemplate(nullptr, kFinishPage)) {
        SetWindowText(first->caption != nullptr ? first->caption : u"");
    }
    // Finish takes Cancel's place, Cancel the place after it (where a Help button would be).
    const HWND cancel = GetDlgItem(IDCANCEL);
    const HWND next = GetDlgItem(ID_WIZNEXT);
    // Cancel's place is read before it moves, because Finish takes it over. With Next at 200 and
    // Cancel at 290 the step is 90, so Cancel moves to 380 and Finish to 290.
    const RECT cancelPlace = PlaceInParent(cancel);
    const LONG step = cancelPlace.left - PlaceInParent(next).left;
    MoveTo(cancel, RECT{cancelPlace.left + step, cancelPlace.top, cancelPlace.right + step,
                        cancelPlace.bottom});
    MoveTo(GetDlgItem(ID_WIZFINISH), cancelPlace);
    InvalidateRect(hwnd_, nullptr, TRUE);
    return result;
}
