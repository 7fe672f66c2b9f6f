// Whole strings through a session's encoding transformer, both ways: the names of files
// that the transfers send and receive.
#pragma once

#include <string>
#include <string_view>

#include "terminal/emulation/encoding_transformer.h"

// The text of the bytes up to the first NUL (or all of them), one character at a time; a
// character beyond the basic plane becomes a surrogate pair, and the bytes of an
// incomplete character at the end are dropped. The transformer's input is reset before
// and after.
std::u16string TransformBytesToText(IEncodingTransformer& transformer, std::string_view bytes);

// The bytes to send for the text. Uses the transformer's output, which is empty before
// and after.
std::string TransformTextToBytes(IEncodingTransformer& transformer, std::u16string_view text);
