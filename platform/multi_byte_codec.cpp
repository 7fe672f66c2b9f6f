// Code pages of one- and two-byte characters (932, 936, 949, 950), through iconv.
//
// A bad spot in the input costs one character, never the rest of the text: a sequence
// that is invalid or has no character decodes to U+FFFD and decoding goes on at the next
// byte (so an ASCII byte after a stray lead byte survives); a character the page cannot
// encode becomes the default character.
//
// An iconv converter keeps state and must not be used by two threads at once, and opening
// one costs far more than a conversion. Each codec therefore keeps a pool of idle
// converters: a conversion borrows one and gives it back, and a new one is opened only
// when every converter is busy.
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "platform/code_page_codec.h"
#include "platform/iconv_converter.h"

namespace platform {
namespace {

// Characters per call into iconv.
constexpr std::size_t kChunkCharacters = 256;

class ConverterPool {
public:
    ConverterPool(std::string toCode, std::string fromCode)
        : toCode_(std::move(toCode)), fromCode_(std::move(fromCode)) {}

    // A converter, in its initial state, for the lifetime of one conversion.
    class Lease {
    public:
        explicit Lease(ConverterPool& pool) : pool_(pool), converter_(pool.Take()) {}
        ~Lease() { pool_.Give(std::move(converter_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        bool IsOpen() const { return converter_->IsOpen(); }
        iconv_t Get() const { return converter_->Get(); }
        void Reset() { converter_->Reset(); }

    private:
        ConverterPool& pool_;
        std::unique_ptr<IconvConverter> converter_;
    };

private:
    std::unique_ptr<IconvConverter> Take() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!idle_.empty()) {
                auto converter = std::move(idle_.back());
                idle_.pop_back();
                return converter;
            }
        }
        return std::make_unique<IconvConverter>(toCode_.c_str(), fromCode_.c_str());
    }

    void Give(std::unique_ptr<IconvConverter> converter) {
        if (!converter->IsOpen()) {
            return;
        }
        converter->Reset();
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(converter));
    }

    const std::string toCode_;
    const std::string fromCode_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<IconvConverter>> idle_;
};

bool Failed(std::size_t iconvResult) {
    return iconvResult == static_cast<std::size_t>(-1);
}

class MultiByte final : public CodePageCodec {
public:
    MultiByte(const char* iconvName, const std::array<ByteRange, 2>& leadBytes)
        : decoders_(kIconvUtf32, iconvName), encoders_(iconvName, kIconvUtf32) {
        for (const ByteRange& range : leadBytes) {
            for (int byte = range.first; byte <= range.last; ++byte) {
                isLeadByte_[byte] = true;
            }
        }
    }

    bool IsLeadByte(BYTE byte) const override { return isLeadByte_[byte]; }

    void Decode(std::string_view bytes, DecodeOutput& out) const override {
        ConverterPool::Lease converter(decoders_);
        if (!converter.IsOpen()) {
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                out.PutInvalid();
            }
            return;
        }
        char* in = const_cast<char*>(bytes.data());  // iconv only reads its input
        std::size_t inLeft = bytes.size();
        char32_t decoded[kChunkCharacters];
        while (inLeft > 0) {
            char* outPosition = reinterpret_cast<char*>(decoded);
            std::size_t outLeft = sizeof decoded;
            const bool failed =
                Failed(iconv(converter.Get(), &in, &inLeft, &outPosition, &outLeft));
            const int error = errno;
            PutDecoded(decoded, sizeof decoded - outLeft, out);
            if (failed && error != E2BIG) {
                // An invalid or unmapped sequence, or one cut off by the end of the input.
                // Some converters fail only after taking the whole input (a character they
                // held back to see whether the next one combines with it): then there is
                // no byte left to step over.
                out.PutInvalid();
                if (inLeft > 0) {
                    ++in;
                    --inLeft;
                }
                converter.Reset();
            }
        }
    }

    void Encode(std::u16string_view text, EncodeOutput& out) const override {
        ConverterPool::Lease converter(encoders_);
        char32_t chunk[kChunkCharacters];
        std::size_t index = 0;
        while (index < text.size()) {
            std::size_t count = 0;
            while (count < kChunkCharacters && index < text.size()) {
                chunk[count++] = NextCodePoint(text, index);
            }
            if (converter.IsOpen()) {
                EncodeChunk(converter, chunk, count, out);
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    out.PutDefault();
                }
            }
        }
    }

private:
    static void PutDecoded(const char32_t* decoded, std::size_t bytes, DecodeOutput& out) {
        for (std::size_t i = 0; i < bytes / sizeof(char32_t); ++i) {
            out.PutCodePoint(decoded[i]);
        }
    }

    // Lone surrogates in the chunk are rejected by iconv like unmapped characters.
    static void EncodeChunk(ConverterPool::Lease& converter, const char32_t* chunk,
                            std::size_t count, EncodeOutput& out) {
        char* in = reinterpret_cast<char*>(const_cast<char32_t*>(chunk));
        std::size_t inLeft = count * sizeof(char32_t);
        char encoded[kChunkCharacters * 2];
        while (inLeft > 0) {
            char* outPosition = encoded;
            std::size_t outLeft = sizeof encoded;
            const bool failed =
                Failed(iconv(converter.Get(), &in, &inLeft, &outPosition, &outLeft));
            const int error = errno;
            for (const char* byte = encoded; byte != outPosition; ++byte) {
                out.Put(*byte);
            }
            if (failed && error != E2BIG) {
                out.PutDefault();
                in += sizeof(char32_t);
                inLeft -= sizeof(char32_t);
                converter.Reset();
            }
        }
    }

    mutable ConverterPool decoders_;
    mutable ConverterPool encoders_;
    std::array<bool, 256> isLeadByte_{};
};

}  // namespace

std::unique_ptr<CodePageCodec> MakeMultiByteCodec(const char* iconvName,
                                                  const std::array<ByteRange, 2>& leadBytes) {
    if (!IconvConverter(kIconvUtf32, iconvName).IsOpen()) {
        return nullptr;
    }
    return std::make_unique<MultiByte>(iconvName, leadBytes);
}

}  // namespace platform
