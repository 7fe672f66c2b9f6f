// Encoding transformers for tests and tools: the session's byte stream read as the
// display code page itself (every byte one character) or as UTF-8 converted to the
// display code page (the code page of the cells, as the program's sessions choose it).
#pragma once

#include <memory>
#include <string_view>

#include "platform/types.h"
#include "terminal/emulation/emulation_services.h"

enum class TestEncoding {
    Ansi,  // bytes are characters of the display code page
    Utf8,  // UTF-8, stored in the display code page ('?' where it has no character)
};

// "ANSI" or "UTF-8" (also "UTF8", any case); false for any other name.
bool ParseTestEncoding(std::string_view name, TestEncoding& encoding);

std::unique_ptr<IEncodingTransformer> MakeTestTransformer(TestEncoding encoding);

// The display code page: the ANSI code page, or where that is UTF-8 (a UTF-8 locale) the
// single-byte page that the cells hold instead (platform::CellCodePageOf).
platform::UINT TestDisplayCodePage();
