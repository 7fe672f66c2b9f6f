// The product protocol table: which protocols each product of the family offers and which
// plug-in library serves each, in the order the loader tries them.
//
// The table names libraries as the family has always named them ("Telnet.dll"); the file
// loaded is the shared object of the same stem in the plug-in folder ("Telnet.so").
#pragma once

#include "foundation/strings.h"
#include "platform/unknown.h"

struct ProductProtocolRow {
    int productId;  // 0 ends the table
    const char16_t* protocolName;
    const platform::GUID* interfaceGuid;
    const char16_t* libraryName;  // null: the protocol name followed by ".dll"
};

// The rows, ended by a row whose product id is 0.
extern const ProductProtocolRow kProductProtocolRows[];

// The library's name as the table gives it ("SSH2.dll").
YUnicodeString GetProductProtocolLibraryName(const ProductProtocolRow& row);
// The file to load for it: the name with ".dll" replaced by ".so" ("SSH2.so").
YUnicodeString GetProductProtocolLibraryFile(const ProductProtocolRow& row);
