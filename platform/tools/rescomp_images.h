// The resource compiler's ICON, CURSOR and BITMAP statements: each names a PNG file
// (relative to the script's folder unless it starts with '/'), whose bytes go into the
// tables with the width and height of its header. The pixels are not decoded here: a file
// is taken when it starts with the PNG signature and its first chunk is a well-formed
// image header (IHDR).
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "rescomp_parser.h"

namespace rescomp {

inline std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + index]);
    }
    return value;
}

// Takes the size from the header of a PNG file; otherwise the reason it is none.
inline bool ReadPngHeader(const std::string& bytes, Image& image, std::string& reason) {
    constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;  // signature, length, type, data, CRC
    constexpr std::uint32_t kLargest = 0x7FFFFFFF;          // the format's limit for a side
    if (bytes.size() < 8 || bytes.compare(0, 8, kSignature, 8) != 0) {
        reason = "no PNG signature";
        return false;
    }
    if (bytes.size() < kHeaderEnd || BigEndian32(bytes, 8) != 13 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        reason = "no image header";
        return false;
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
        reason = "bad image size";
        return false;
    }
    image.width = width;
    image.height = height;
    return true;
}

inline bool Parser::ParseImage(std::int64_t id) {
    static const std::map<std::string, std::map<std::int64_t, Image> Script::*> tables = {
        {"ICON", &Script::icons},
        {"CURSOR", &Script::cursors},
        {"BITMAP", &Script::bitmaps},
    };
    const std::string statement = token_.text;
    std::map<std::int64_t, Image>& images = script_->*tables.at(statement);
    if (images.count(id) != 0) {
        return Fail(statement + " " + std::to_string(id) + " is defined twice");
    }
    if (!Advance()) {
        return false;
    }
    if (token_.kind != Token::Kind::Text) {
        return Fail("expected the file name of " + statement + " " + std::to_string(id));
    }
    const std::string name = token_.raw;
    const std::string path = name.starts_with('/') || folder_.empty() ? name : folder_ + "/" + name;
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        return Fail("cannot open '" + name + "'");
    }
    std::ostringstream content;
    content << input.rdbuf();
    Image image;
    image.bytes = content.str();
    std::string reason;
    if (!ReadPngHeader(image.bytes, image, reason)) {
        return Fail("'" + name + "' is not a PNG file (" + reason + ")");
    }
    images[id] = std::move(image);
    script_->files.push_back(path);
    return Advance();
}

}  // namespace rescomp
