// The host's bytes as text: the titles and host commands that the host sends are decoded
// through the session's encoding transformer, one character at a time.
#pragma once

#include <string>
#include <string_view>

#include "terminal/emulation/emulation_services.h"

// The bytes decoded through the transformer (reset before and after); an incomplete
// character at the end is dropped, a character beyond the BMP becomes two surrogates.
std::u16string DecodeHostText(IEncodingTransformer& transformer, std::string_view bytes);
