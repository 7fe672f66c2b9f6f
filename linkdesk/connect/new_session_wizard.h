// NewSessionWizard: the wizard in which a user creates a session. It asks for the protocol
// (or, when a terminal program and the file-transfer program of the family are both
// installed, for a terminal protocol and a file-transfer protocol), runs the wizard pages
// that each protocol's plug-in adds through its row of the protocol table, and ends with
// the session's name and description. It works on a session configuration the caller
// prepared (its session path is the folder, its name a provisional one) and writes the
// choices into it; the caller stores the session after Finish.
//
// Pages of plug-ins move through the wizard with the navigation operations below: moving
// forward a page pushes its own template id (SetPreviousID) and goes to the next page's id,
// the last page of a protocol goes to GetNextID(), and Back goes to GetPreviousID().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/strings.h"
#include "linkdesk/config/session_config_interface.h"
#include "platform/framework/property_sheet.h"

class NewSessionWizardProtocolSingle;
class NewSessionWizardTerminalPage;
class NewSessionWizardTransferPage;
class NewSessionWizardFinishPage;

// The product id of the running program by its name (without regard to case): "Ondrel" 1,
// "Quelltern" 3, "Ferrowin" 6; any other name takes the product id the program set, and 1
// when it set none.
int ProductIdOfApplication();

class NewSessionWizard : public platform::PropertySheet {
public:
    static constexpr long kSingleProtocolPage = 11463;
    static constexpr long kTerminalProtocolPage = 11464;
    static constexpr long kTransferProtocolPage = 11466;
    static constexpr long kFinishPage = 11467;

    // `config` must be a SessionConfig; the wizard holds a reference while it lives.
    NewSessionWizard(ISessionConfig* config, int productId, platform::Wnd* parent = nullptr);
    ~NewSessionWizard() override;

    // Adds the pages, runs the sheet: ID_WIZFINISH (12325) after Finish, IDCANCEL otherwise.
    platform::LONG_PTR DoModal() override;
    // 1 when the wizard stays in use for new sessions (its "do not use" box unchecked).
    int UseWizard() const;

    // --- Navigation, for the wizard's pages and the plug-ins' --------------------------------
    long GetFinishPage() const { return kFinishPage; }
    // The page after the terminal side: the transfer page when both programs are there.
    long GetNextID() const;
    // The first page a protocol's plug-in added (exact name), 0 when it added none.
    int GetNextProtocolResourceID(const YUnicodeString& protocol) const;
    void SetPreviousID(long id);
    // The page before, taken off the back stack; 0 when it is empty.
    long GetPreviousID();
    void IsOndrelProtocolNone(bool none) { terminalProtocolNone_ = none; }
    bool IsOndrelProtocolNone() const { return terminalProtocolNone_; }
    // Bits 1 Back, 2 Next, 4 Finish: a button of the shown mask is shown and is enabled when
    // its bit is in the enabled mask, the others are hidden. Finish, when enabled, is the
    // default button, else Next.
    void SetButtons(platform::DWORD shown, platform::DWORD enabled);

    ISessionConfig* Config() const { return config_.Get(); }
    int ProductId() const { return productId_; }
    bool BothProducts() const { return bothProducts_; }

protected:
    bool OnInitDialog() override;

private:
    void InitPages();
    void AddWizardPage(int row);

    YUnknownPointer<ISessionConfig> config_;
    int productId_;
    bool bothProducts_ = false;
    bool terminalProtocolNone_ = false;
    std::map<std::u16string, int> firstPageIds_;
    std::vector<long> backStack_;          // most recent last
    std::vector<void*> protocolPageSets_;  // one slot per protocol row
    std::unique_ptr<NewSessionWizardProtocolSingle> singlePage_;
    std::unique_ptr<NewSessionWizardTerminalPage> terminalPage_;
    std::unique_ptr<NewSessionWizardTransferPage> transferPage_;
    std::unique_ptr<NewSessionWizardFinishPage> finishPage_;
};
