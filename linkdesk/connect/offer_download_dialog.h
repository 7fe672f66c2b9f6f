// The download offer's dialog (11471): names both products and the sessions at risk, and
// offers "&Download %s ...", "&Continue" and "E&xit". "&Continue" continues; "E&xit" and
// closing the dialog exit; "&Download %s ..." exits too and opens the offer's download page
// in the desktop's browser.
#pragma once

#include "linkdesk/config/user_prompts.h"

DownloadOfferChoice ShowOfferDownloadDialog(const ProtocolDownloadOffer& offer);
