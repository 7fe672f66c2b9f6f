// The protocol plug-in loader (see protocol_loader.h).
#include "linkdesk/config/protocol_loader.h"

#include <cstring>

#include "foundation/counted_object.h"
#include "foundation/file.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/none_config.h"
#include "linkdesk/config/product_protocols.h"
#include "linkdesk/config/protocol_download_offer.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/application_name.h"
#include "platform/framework/message_box.h"
#include "platform/time.h"
#include "profile/policies.h"

namespace {

// Walks the product protocol table at start-up and turns each usable row into an element of the
// shared protocol table. The entry function loads the program's own product first, then possibly
// one sibling, both through the same per-product loop, which handles one row at a time. Failure of
// a row is reduced to a code that picks between silence, a warning and a download offer. The
// caller's interactive flag runs through all these calls, so an answer given for one row also
// affects the later ones. Exit requests travel back up as a report code.
constexpr char16_t kPolicyEnableFipsMode[] = u"Enable FIPS Mode";
constexpr char16_t kSsh1EnableFile[] = u"SSH1.enable";

YUnicodeString ServicesAppName(const YAppFnTable& services) {
    // Gives an empty name when the service is not provided, so callers need no null test.
    return services.GetAppName != nullptr ? YUnicodeString(services.GetAppName())
                                          : YUnicodeString();
}

bool IsProtocolRowNamed(const ProductProtocolRow& row, const char16_t* name) {
    return std::u16string_view(row.protocolName) == name;
}

// Rows that an administrator or the installation switched off.
bool IsSwitchedOff(const ProductProtocolRow& row, const char16_t* folder,
                   const YUnicodeString& appName) {
    const bool fipsRow = IsProtocolRowNamed(row, u"SSH1") ||
                         IsProtocolRowNamed(row, u"Telnet/SSL") ||
                         IsProtocolRowNamed(row, u"FTP/SSL (implicit)") ||
                         IsProtocolRowNamed(row, u"FTP/SSL (explicit)");
    // The policy is looked up only for these four rows and counts as off when it is not set.
    if (fipsRow && GetPolicyBool(kPolicyEnableFipsMode, appName, u"Global", false)) {
        return true;
    }
    // Independent of the policy: SSH1 needs the enabling file even when FIPS mode is off.
    return IsProtocolRowNamed(row, u"SSH1") &&
           !YFileStatus(CombinePath(folder, kSsh1EnableFile)).Exists();
}

std::int64_t ProtocolLoadStartTime() {
    platform::FILETIME now{};
    platform::GetSystemTimeAsFileTime(&now);
    return static_cast<std::int64_t>((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
}

void ShowProtocolLoadWarning(const ConnectProtocolTableElement& element,
                             const IReportMessageParams& why) {
    YReportMessageParams warning(LDK_E_PROTOCOL_DLL_WARNING, GetLinkdeskModule());
    warning.AddInsert(element.libraryPath);
    warning.AddInsert(GetProductName(static_cast<int>(element.productId)));
    warning.AddInsert(element.protocolName);
    warning.AddInsert(why.GetText());
    GetUserPrompts().ShowMessage(warning, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// Appends the "None" row of a product; its index.
int AddNoneProtocolRow(int productId) {
    // The row has no library and no unload function, so UnloadConnectionProtocolDlls passes over
    // it.
    ConnectProtocolTableElement element;
    element.protocolName = u"None";
    element.productId = productId;
    element.createConfig = NoneConfig::Create;
    return GetConnectProtocolTable().Add(element);
}

// Loads one row of the product protocol table into the protocol table. True when the row
// was added (its index in `index`); `exitRequest` when the user chose to stop.
bool LoadConnectionProtocolDll(const char16_t* folder, int rowIndex, int productId,
                               YAppFnTable& services, int& index, bool& exitRequest,
                               bool& interactive) {
    // Both results are set before any return, so the caller can read them whatever happens.
    index = -1;
    exitRequest = false;
    const ProductProtocolRow& row = kProductProtocolRows[rowIndex];
    ConnectProtocolTableElement element;
    element.libraryPath = CombinePath(folder, GetProductProtocolLibraryFile(row));
    element.protocolName = row.protocolName;
    element.productId = productId;
    const YUnicodeString appName = ServicesAppName(services);
    // Tested before the library is touched, so no code of a switched-off plug-in runs on behalf of
    // that row.
    if (IsSwitchedOff(row, folder, appName)) {
        return false;
    }

    YUnknownPointer<IReportMessageParams> report(NewReportMessageParams(0, GetLinkdeskModule()),
                                                 true);
    platform::DWORD code = 0;
    platform::GUID libraryGuid{};
    // Covers every call into the plug-in made here, so that a C++ exception costs one row and not
    // the whole start-up. Each step runs only while the code is still 0.
    try {
        code = element.LoadLibrary();
        if (code == LDK_I_PROTOCOL_DLL_MISSING) {
            return false;
        }
        if (code == 0) {
            const platform::GUID* answered = element.getProtocolGuid();
            // The identifier is kept for the download offer, which names it when the plug-in is
            // newer than the program.
            if (answered != nullptr) {
                libraryGuid = *answered;
            }
            // No answer counts as a mismatch, and testing for it first keeps memcmp away from a
            // null pointer.
            if (answered == nullptr ||
                std::memcmp(answered, row.interfaceGuid, sizeof(platform::GUID)) != 0) {
                code = LDK_E_PROTOCOL_DLL_GUID_MISMATCH;
            }
        }
        // The identifier has to match before this call, because the plug-in writes straight into
        // the element and reads the services by their layout.
        if (code == 0) {
            code = element.CallLoadProtocol(&services, report.Get());
        }
    } catch (...) {
        code = LDK_E_PROTOCOL_DLL_EXCEPTION;
    }

    if (code == 0) {
        // Added only after LoadProtocol has filled the element, so the table never gets a row from
        // a plug-in that refused or threw.
        index = GetConnectProtocolTable().Add(element);
        const YUnicodeString& name = element.protocolName;
        if (name.CompareNoCase(u"SSH2") == 0 || name.CompareNoCase(u"SFTP") == 0) {
            SetGlobalPageFactory(element.createGlobalPage);
        }
        return true;
    }

    // Mismatches and exceptions are found here and not by the plug-in, so the code has to be put
    // into the report before its text is shown.
    report->SetCode(code);
    if (interactive) {
        // The offer is for plug-ins of another product than the running one; a mismatch in the
        // program's own plug-in gets the plain warning.
        if (code == LDK_E_PROTOCOL_DLL_GUID_MISMATCH && GetProductName(row.productId) != appName) {
            switch (OfferProtocolDownload(element, *row.interfaceGuid, libraryGuid, appName)) {
                case DownloadOfferChoice::Continue:
                    // Clears the caller's flag, so later failures in this run are no longer shown,
                    // whichever product they belong to.
                    interactive = false;
                    break;
                case DownloadOfferChoice::Exit:
                    // Only records the wish; the library is still released below before the caller
                    // acts on it.
                    exitRequest = true;
                    break;
                case DownloadOfferChoice::GivenUp:
                    break;
            }
        } else {
            ShowProtocolLoadWarning(element, *report.Get());
        }
    }
    // Reached by every failure except a missing file or a switched-off row, which return earlier.
    element.FreeLibrary();
    return false;
}

}  // namespace

int LoadProductConnectionProtocolDlls(int productId, const char16_t* folder, YAppFnTable& services,
                                      ProtocolLoadProgress progress, bool& interactive,
                                      YReportMessageParams& report) {
    int count = 0;
    for (int rowIndex = 0; kProductProtocolRows[rowIndex].productId != 0; ++rowIndex) {
        const std::int64_t start = ProtocolLoadStartTime();
        const ProductProtocolRow& row = kProductProtocolRows[rowIndex];
        // Rows of other products are skipped without a progress call, though their start time has
        // been taken.
        if (row.productId != productId) {
            continue;
        }
        int index = -1;
        bool exitRequest = false;
        const bool added = LoadConnectionProtocolDll(folder, rowIndex, productId, services, index,
                                                     exitRequest, interactive);
        // Checked before counting and before the progress call. The result is 0 even if earlier
        // rows loaded, and those rows stay in the protocol table.
        if (exitRequest) {
            report = YReportMessageParams(LDK_E_EXIT_APPLICATION, GetLinkdeskModule());
            return 0;
        }
        if (added) {
            ++count;
        }
        if (progress != nullptr) {
            progress(start, row.protocolName);
        }
    }
    // One loaded row is enough, and the report is then left untouched. With 4 rows of which 3
    // fail, the result is 1.
    if (count >= 1) {
        return count;
    }
    report = YReportMessageParams(LDK_E_NO_PROTOCOL_DLLS, GetLinkdeskModule());
    report.AddInsert(folder);
    report.AddInsert(GetLibraryApplicationName());
    return 0;
}

bool LoadConnectionProtocolDlls(YAppFnTable& services, int productId, const char16_t* folder,
                                ProtocolLoadProgress progress, bool& interactive,
                                YReportMessageParams& report) {
    // Runs ahead of the two CanLaunch tests below, which decide whether a sibling is loaded.
    DetectClientApplications(folder);
    if (LoadProductConnectionProtocolDlls(productId, folder, services, progress, interactive,
                                          report) < 1) {
        return false;
    }
    // Only these two products have a sibling. For the others, or when the sibling cannot be
    // launched, the load ends here with success and without "None" rows.
    int sibling = 0;
    if (productId == kProductQuelltern && CanLaunchFileTransferApp()) {
        sibling = kProductFerrowin;
    } else if (productId == kProductFerrowin && CanLaunchTerminalApp()) {
        sibling = kProductQuelltern;
    } else {
        return true;
    }
    if (LoadProductConnectionProtocolDlls(sibling, folder, services, progress, interactive,
                                          report) < 1) {
        // A result of 0 means either that the user chose to exit or that nothing loaded, and only
        // the code tells them apart. In the second case the function returns true with that code
        // still in the report, so callers should go by the result first.
        if (report.GetCode() == LDK_E_EXIT_APPLICATION) {
            return false;
        }
        SwitchOffSiblingProduct(sibling);
        return true;
    }
    // Added after all plug-in rows, the program's own product first, and only when both products
    // have at least one loaded row.
    AddNoneProtocolRow(productId);
    AddNoneProtocolRow(sibling);
    return true;
}

void UnloadConnectionProtocolDlls() {
    ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        // The entry point is optional, so a plug-in row may lack it as well.
        if (table[i].unloadProtocol != nullptr) {
            table[i].unloadProtocol();
        }
    }
}
