// Loading of the protocol plug-ins at start-up, and their unloading at exit.
//
// The loader tries the rows of a product in the product protocol table in order: it loads
// each row's library from the plug-in folder, checks the interface identifier the library
// answers, lets it fill its element (LoadProtocol) and appends the element to the protocol
// table. A plug-in that fails (its file missing, an entry point missing, another interface
// identifier, an exception from its load call, a refusal) is left out and loading goes on
// with the next row; only a failure of every row of the program's own product fails the
// load. A missing file, and rows an administrator or the installation switched off, are
// passed over silently; every other failure is shown to the user while the interactive
// flag is set (a warning, or for a sibling's plug-in of another version, the offer to
// download a matching one). A plug-in that crashes the process cannot be caught.
//
// Rows switched off: with the policy "Enable FIPS Mode" on, "SSH1", "Telnet/SSL",
// "FTP/SSL (implicit)" and "FTP/SSL (explicit)"; "SSH1" also unless the file "SSH1.enable"
// lies in the plug-in folder.
//
// Loading and unloading run on the main thread, before any other thread uses the protocol
// table and at exit.
#pragma once

#include <cstdint>

#include "foundation/report.h"

struct YAppFnTable;

// Told after each row of a product was tried: the system time (FILETIME units) taken just
// before it, and its protocol name.
using ProtocolLoadProgress = void (*)(std::int64_t startTime, const char16_t* protocolName);

// The program's entry: finds the sibling programs in the folder, loads the product's
// plug-ins and then those of an installed sibling product (the SSH terminal 3 and the
// file-transfer program 6 load each other's); when both products loaded, one "None" row
// for each follows. False when none of the product's own plug-ins loaded (0xE1090015) or
// the user chose to exit (0xE1090014), with the report saying which. A sibling whose
// plug-ins all fail is switched off for the run (integration ends); that is no failure.
bool LoadConnectionProtocolDlls(YAppFnTable& services, int productId, const char16_t* folder,
                                ProtocolLoadProgress progress, bool& interactive,
                                YReportMessageParams& report);

// The rows of one product: the number loaded, or 0 with the report set (0xE1090015 with the
// folder and the application's name when none loaded, 0xE1090014 when the user chose to
// exit, which stops at once).
int LoadProductConnectionProtocolDlls(int productId, const char16_t* folder, YAppFnTable& services,
                                      ProtocolLoadProgress progress, bool& interactive,
                                      YReportMessageParams& report);

// Calls UnloadProtocol of every row that has one, in table order. Libraries stay mapped and
// rows stay (the process is ending).
void UnloadConnectionProtocolDlls();
