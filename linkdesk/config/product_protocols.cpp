// The product protocol table (see product_protocols.h).
#include "linkdesk/config/product_protocols.h"

#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/protocol_products.h"

namespace {

// Lists which plug-in library serves each protocol of each product, and derives from a row first
// the library's name and then, from that name, the file to load.
constexpr const platform::GUID* kProductProtocolGuid = &kProtocolInterfaceGuid;

}  // namespace

const ProductProtocolRow kProductProtocolRows[] = {
    {kProductOndrel, u"Telnet", kProductProtocolGuid, nullptr},
    {kProductOndrel, u"RLogin", kProductProtocolGuid, nullptr},
    {kProductOndrel, u"Serial", kProductProtocolGuid, nullptr},
    {kProductOndrel, u"TAPI", kProductProtocolGuid, nullptr},
    {kProductQuelltern, u"SSH2", kProductProtocolGuid, nullptr},
    {kProductQuelltern, u"SSH1", kProductProtocolGuid, u"SSH2.dll"},
    {kProductQuelltern, u"Telnet", kProductProtocolGuid, nullptr},
    {kProductQuelltern, u"Telnet/SSL", kProductProtocolGuid, u"TelnetSSL.dll"},
    {kProductQuelltern, u"RLogin", kProductProtocolGuid, nullptr},
    {kProductQuelltern, u"Serial", kProductProtocolGuid, nullptr},
    {kProductQuelltern, u"TAPI", kProductProtocolGuid, nullptr},
    {kProductFerrowin, u"SFTP", kProductProtocolGuid, nullptr},
    {kProductFerrowin, u"FTP", kProductProtocolGuid, nullptr},
    {kProductFerrowin, u"FTP/SSL (implicit)", kProductProtocolGuid, u"FTPSSL.dll"},
    {kProductFerrowin, u"FTP/SSL (explicit)", kProductProtocolGuid, u"FTPSSL.dll"},
    {kProductGaspwen, u"SSH2", kProductProtocolGuid, nullptr},
    {0, nullptr, nullptr, nullptr},
};

YUnicodeString GetProductProtocolLibraryName(const ProductProtocolRow& row) {
    if (row.libraryName != nullptr) {
        return row.libraryName;
    }
    YUnicodeString name = row.protocolName;
    name.Append(u".dll");
    return name;
}

YUnicodeString GetProductProtocolLibraryFile(const ProductProtocolRow& row) {
    const YUnicodeString name = GetProductProtocolLibraryName(row);
    // Cuts four characters whatever they are, so a library name given in the table has to end in
    // ".dll": "FTPSSL.dll" has 10 characters, the first 6 stay, and the result is "FTPSSL.so".
    YUnicodeString file = name.Left(name.GetLength() - 4);
    file.Append(u".so");
    return file;
}
