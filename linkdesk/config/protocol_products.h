// The products of the family by id, and the id of the product running in this process.
//
// 1 is the terminal program, 3 the SSH terminal, 6 the file-transfer program, 7 the
// tunnelling product. The protocol table says which protocols each offers; the sibling
// programs are found and started by product.
#pragma once

#include "foundation/strings.h"

inline constexpr int kProductOndrel = 1;
inline constexpr int kProductQuelltern = 3;
inline constexpr int kProductFerrowin = 6;
inline constexpr int kProductGaspwen = 7;

// The product word of an id: "Ondrel", "Quelltern", "Ferrowin"; empty for any other id.
YUnicodeString GetProductName(int productId);

// The running product's id, -1 until the program sets it. Set once at start-up.
void SetCurrentAppProductID(int productId);
int GetCurrentAppProductID();
