// The recorded corpus of the emulation tests: its manifest (which stream, under which
// emulation, size and encoding) and the reviewed divergences from the reference
// emulators, with the comparison that checks a rendering against both.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/oracles/oracle_screen.h"

namespace oracles {

struct CorpusStream {
    std::string name;
    std::string file;       // relative to the corpus folder
    std::string term;       // TERM of the recording
    std::string emulation;  // our emulation name
    int rows = 0;
    int cols = 0;
    std::string encoding;  // "utf-8" or "ansi"
    long length = -1;      // bytes of the file that make the stream; -1 for all
};

// A row or the cursor that may differ from one oracle for a stream, and why.
struct Divergence {
    std::string stream;
    std::string oracle;  // "libvterm" or "tmux"
    int firstRow = -1;   // -1 with the cursor
    int lastRow = -1;
    bool cursor = false;
    std::string reason;
};

// The folder of manifest.txt, divergences.txt and the streams.
std::filesystem::path CorpusFolder();

// Reads manifest.txt; an error text names the bad line.
std::vector<CorpusStream> ReadManifest(const std::filesystem::path& file, std::string* error);
std::vector<Divergence> ReadDivergences(const std::filesystem::path& file, std::string* error);

// The stream's bytes (the first `length` bytes of its file), or nothing when unreadable.
std::optional<std::string> ReadStream(const std::filesystem::path& folder,
                                      const CorpusStream& stream);

// Compares two renderings of a stream: each differing row (both shown) and a differing
// cursor that is not listed for the stream and oracle is reported, and so is every listed
// divergence that no longer occurs. A cursor past the last column counts as the last
// column (the pending wrap state, which libvterm does not report). Empty when all is as
// listed.
std::vector<std::string> CheckRendering(const CorpusStream& stream, std::string_view oracle,
                                        const OracleScreen& ours, const OracleScreen& theirs,
                                        const std::vector<Divergence>& divergences);

}  // namespace oracles
