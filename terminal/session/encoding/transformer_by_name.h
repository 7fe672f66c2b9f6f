// The session's encoding transformer chosen by the name that its output transformer option
// holds.
#pragma once

#include <memory>
#include <string_view>

#include "terminal/emulation/encoding_transformer.h"

// The name is compared exactly: "None" and "OEM" pass bytes through (NoopTransformer),
// "EUC-JP", "UTF-8" and "KOI8-R" name their encodings, and any other name, the empty one
// included, gives the ANSI code page (DefaultTransformer).
std::unique_ptr<IEncodingTransformer> CreateTransformerByName(std::string_view name);
