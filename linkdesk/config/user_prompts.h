// IUserPrompts: what the configuration model asks of the user. The model holds no user
// interface: it hands its questions and warnings to the prompts installed here, which the
// library's dialogs provide (linkdesk/connect installs them when the library is loaded) and
// tests replace with recording ones.
//
// With no prompts installed no question reaches a user: a message is handed to the report
// router (ReportMessage, topic 0) and answered with its cautious button (OK for a notice,
// No for a question), an optional box answers Cancel, and a download offer is declined
// (Continue).
#pragma once

#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "linkdesk/values/profile_dword.h"

// The offer made when a sibling product's plug-in was built for another version of the
// plug-in interface (protocol_download_offer.h).
struct ProtocolDownloadOffer {
    YUnicodeString caption;         // the running application's name
    YUnicodeString rowProduct;      // the product word of the plug-in's row
    YUnicodeString upgradeProduct;  // the product to upgrade
    YUnicodeString sessionKind;     // "file transfer" or "terminal emulation"
    YUnicodeString downloadUrl;     // the maker's page for the product to upgrade
};

enum class DownloadOfferChoice {
    GivenUp,   // the files could not be examined: no offer, the row is left out
    Continue,  // later failures of this loading pass are silent
    Exit,      // the program ends its start-up (the download page may have been opened)
};

class IUserPrompts {
public:
    // A message box with the report's text, the buttons and icon of `style` (MB_...); the
    // button chosen (IDOK, IDYES, IDNO ...).
    virtual int ShowMessage(const IReportMessageParams& report, platform::UINT style) = 0;
    // The message box with a check box bound to an integer option (checked = 1) that lets
    // the user switch a reminder off; IDOK for the affirmative button.
    virtual int ShowOptionalMessage(const YUnicodeString& message,
                                    const YUnicodeString& checkBoxText, YProfile<int>& option,
                                    const YUnicodeString& buttonText, platform::UINT icon) = 0;
    // Upgrade one of the two products, continue with integration off for this run, or exit
    // (the dialog opens the download page itself when the user asks for it).
    virtual DownloadOfferChoice OfferProtocolDownload(const ProtocolDownloadOffer& offer) = 0;

protected:
    ~IUserPrompts() = default;
};

// Installs the prompts (null: none) and returns the ones installed before. They must
// outlive their installation.
IUserPrompts* SetUserPrompts(IUserPrompts* prompts);
// The installed prompts, or the ones that ask no user.
IUserPrompts& GetUserPrompts();
