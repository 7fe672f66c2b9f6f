// The two ways the interpreter decodes received bytes through a transformer, for tests and
// the fuzz target: one byte at a time (a refused byte drops the pending part and starts a
// new character), and a run at a time wherever nothing is pending, over input that arrives
// in pieces. Both give the characters with their display bytes and lengths, so that a test
// can require the same list from both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/encoding_transformer.h"

struct DecodedCharacter {
    char32_t ch = 0;
    std::string display;  // empty when the transformer gives no display bytes
    int length = 0;       // the received bytes it took

    bool operator==(const DecodedCharacter&) const = default;
};

// Decodes received bytes as the interpreter does, keeping the transformer's pending input
// between calls.
class DecodingDriver {
public:
    explicit DecodingDriver(IEncodingTransformer& transformer) : transformer_(transformer) {}

    // One byte through PushByte, GetChar and GetDisplayBytes.
    void PushOne(unsigned char byte) {
        if (!transformer_.PushByte(byte)) {
            transformer_.ResetInput();
            transformer_.PushByte(byte);
            taken_ = 0;
        }
        ++taken_;
        char32_t ch = 0;
        if (!transformer_.GetChar(ch)) {
            return;
        }
        char bytes[4] = {};
        int count = 0;
        DecodedCharacter character{ch, {}, taken_};
        if (transformer_.GetDisplayBytes(bytes, count) && count > 0) {
            character.display.assign(bytes, static_cast<std::size_t>(count));
        }
        characters_.push_back(character);
        transformer_.ResetInput();
        taken_ = 0;
    }

    void PushEach(std::string_view bytes) {
        for (char byte : bytes) {
            PushOne(static_cast<unsigned char>(byte));
        }
    }

    // One piece of input: whole runs through ConvertRun (`room` characters a call) while
    // nothing is pending, the rest one byte at a time.
    void PushPiece(std::string_view bytes, std::size_t room) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t at = 0;
        std::vector<ConvertedChar> out(room);
        while (at < bytes.size()) {
            if (taken_ == 0) {
                const std::size_t count =
                    transformer_.ConvertRun(data + at, bytes.size() - at, out.data(), room);
                for (std::size_t i = 0; i < count; ++i) {
                    const ConvertedChar& converted = out[i];
                    characters_.push_back(DecodedCharacter{
                        converted.ch, std::string(converted.bytes, converted.count),
                        converted.length});
                    at += converted.length;
                }
                if (count > 0) {
                    continue;
                }
            }
            PushOne(data[at++]);
        }
    }

    const std::vector<DecodedCharacter>& Characters() const { return characters_; }

private:
    IEncodingTransformer& transformer_;
    // The bytes of the character being received.
    int taken_ = 0;
    std::vector<DecodedCharacter> characters_;
};
