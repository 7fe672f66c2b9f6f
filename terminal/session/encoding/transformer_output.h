// The sending side that every encoding transformer shares: the output that PutBytes and
// PutText append to, which the session takes and then empties.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"
#include "terminal/emulation/encoding_transformer.h"

class TransformerWithOutput : public IEncodingTransformer {
public:
    bool TakeBytes(std::string& out) override {
        out += output_;
        return true;
    }
    void ClearBytes() override { output_.clear(); }

protected:
    void AppendBytes(const char* bytes, std::size_t size) { output_.append(bytes, size); }
    // Appends the text in the code page, '?' for the characters that it lacks; false,
    // appending nothing, when the code page cannot convert.
    bool AppendText(std::u16string_view text, platform::UINT codePage) {
        const std::string bytes = platform::FromUtf16(text, codePage);
        if (bytes.empty() && !text.empty()) {
            return false;
        }
        output_ += bytes;
        return true;
    }

    std::string output_;
};
