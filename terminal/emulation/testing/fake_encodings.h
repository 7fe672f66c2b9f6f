// Encoding transformers for tests and tools: the session's byte stream read as the
// display code page itself (every byte one character) or as UTF-8 converted to the
// display code page (the ANSI code page).
#pragma once

#include <memory>
#include <string_view>

#include "terminal/emulation/emulation_services.h"

enum class TestEncoding {
    Ansi,  // bytes are characters of the display code page
    Utf8,  // UTF-8, stored in the display code page ('?' where it has no character)
};

// "ANSI" or "UTF-8" (also "UTF8", any case); false for any other name.
bool ParseTestEncoding(std::string_view name, TestEncoding& encoding);

std::unique_ptr<IEncodingTransformer> MakeTestTransformer(TestEncoding encoding);
