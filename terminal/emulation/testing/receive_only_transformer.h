// The base of the tests' encoding transformers, which convert received bytes only: the
// emulator never sends through its transformer nor clones it, so the sending side refuses
// everything and a clone is null.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "terminal/emulation/encoding_transformer.h"

class ReceiveOnlyTransformer : public IEncodingTransformer {
public:
    bool SetCodePage(platform::UINT /*codePage*/) override { return true; }
    bool PutBytes(const char* /*bytes*/, std::size_t /*size*/) override { return false; }
    bool PutText(std::u16string_view /*text*/) override { return false; }
    bool TakeBytes(std::string& /*out*/) override { return false; }
    void ClearBytes() override {}
    std::unique_ptr<IEncodingTransformer> Clone() const override { return nullptr; }
};
