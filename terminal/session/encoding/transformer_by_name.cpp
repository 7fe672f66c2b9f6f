// The choice of a session's encoding transformer.
#include "terminal/session/encoding/transformer_by_name.h"

#include "terminal/session/encoding/default_transformer.h"
#include "terminal/session/encoding/euc_to_sjis_transformer.h"
#include "terminal/session/encoding/koi8_transformer.h"
#include "terminal/session/encoding/noop_transformer.h"
#include "terminal/session/encoding/utf8_transformer.h"

// Turns a name into a new transformer that the caller owns. Case and spaces count, so "utf-8" or
// "UTF-8 " falls through to DefaultTransformer at the end. An unknown name is therefore not
// reported as an error, and the result is never null.
std::unique_ptr<IEncodingTransformer> CreateTransformerByName(std::string_view name) {
    if (name == "None" || name == "OEM") {
        return std::make_unique<NoopTransformer>();
    }
    if (name == "EUC-JP") {
        return std::make_unique<EucToSJisTransformer>();
    }
    if (name == "UTF-8") {
        return std::make_unique<UTF8Transformer>();
    }
    if (name == "KOI8-R") {
        return std::make_unique<Koi8Transformer>();
    }
    return std::make_unique<DefaultTransformer>();
}
