// The offer made when a sibling product's plug-in was built for another version of the
// plug-in interface: upgrade one of the two products, continue with integration off for
// this run, or exit.
//
// The product to upgrade is the running program when the plug-in's file is newer than the
// program's, else the plug-in's product. The offer (asked through the user prompts,
// user_prompts.h) names both products and the sessions at risk ("file transfer" for the
// file-transfer program's plug-ins, "terminal emulation" otherwise), and the maker's
// download page for the product to upgrade and the interface identifier it needs.
#pragma once

#include <string>

#include "foundation/strings.h"
#include "linkdesk/config/user_prompts.h"
#include "platform/unknown.h"

struct ConnectProtocolTableElement;

// GivenUp without asking when the files cannot be examined.
DownloadOfferChoice OfferProtocolDownload(const ConnectProtocolTableElement& element,
                                          const platform::GUID& tableGuid,
                                          const platform::GUID& libraryGuid,
                                          const YUnicodeString& appName);

// The maker's download page for a product and an interface identifier: "go.php" with
// "pid=<product>&guid=<8-4-4-4-12 lower-case hexadecimal digits>".
std::u16string MakeProtocolDownloadUrl(const YUnicodeString& product, const platform::GUID& guid);
