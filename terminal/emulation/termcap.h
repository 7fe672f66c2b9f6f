// Termcap: a termcap database and the entry a session emulates.
//
// The database is one text file in the termcap format ("termcap" in the program's folder).
// Selecting an entry (with the entries it names by tc= applied first) turns it into what
// the termcap-driven emulation needs: the sequences the host sends, each with the
// capability it stands for, an index of their prefixes that decides byte by byte whether
// a received sequence is complete, partial or nothing, and a key map in which the
// terminal's keys send the entry's key strings.
//
// Matching understands the parameters %+c (a byte: the value plus c) and %d (decimal
// digits, at most kMaxParameterDigits), with %i making the decimal parameters one-based,
// so that entries such as vt52, vt100, xterm and linux address the cursor. Other parameter
// codes never match completely. A value's delays (leading padding, "$<...>") are not part
// of it, and a value of several escape sequences is recognised by its first one; when
// another capability is exactly that sequence, by its last one instead.
//
// One per session, used on the session's user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/map.h"
#include "foundation/strings.h"
#include "linkdesk/keymap/keymap.h"

class Termcap {
public:
    enum class MatchResult { None, Complete, Partial };

    // What is known of one prefix of the sequences: complete when it is the whole literal
    // head (the part before the first parameter) of at least one of them, partial when it
    // is only a shorter prefix; the sequences it begins, by index.
    struct Decision {
        enum class Kind { Partial, Complete };
        Kind kind = Kind::Partial;
        std::vector<int> indexes;
    };

    // The prefix index's buckets.
    static constexpr int kPrefixBuckets = 1023;
    // Digits of one decimal parameter; more match nothing.
    static constexpr int kMaxParameterDigits = 5;
    // Entries applied through tc= inside one another.
    static constexpr int kMaxInheritanceDepth = 16;

    // No entries, no sequences, the default key map.
    Termcap();
    Termcap(const Termcap&) = delete;
    Termcap& operator=(const Termcap&) = delete;
    ~Termcap();

    // The "termcap" file of the program's folder; empty when the folder is unknown.
    static YUnicodeString GetDefaultFilePath();

    // Replaces the entries with those of the file; false when it cannot be opened (the
    // entries are then empty). '#' lines are comments, leading blanks are dropped, and a
    // line ending with '\' goes on with the next one.
    bool LoadFile(const YUnicodeString& path);
    // The same from the text of such a file.
    void LoadText(std::string_view text);

    // For each entry, the text before its first ':' (the whole entry when it has none).
    void GetEntryNames(std::vector<std::string>& names) const;

    // Forgets what an earlier selection added, then applies the first entry that carries
    // the name among its '|'-separated aliases (exact, case-sensitive). False when no entry
    // carries it. A tc= that leads back to an entry being applied, or deeper than
    // kMaxInheritanceDepth, is ignored and named in GetProblems. Selecting the name that is
    // selected, from the same entries, keeps the selection as it is (every interpreter on
    // the entry selects it when it is made).
    bool Select(std::string_view name);
    // What the last selection ignored and why, one line each.
    const std::vector<std::string>& GetProblems() const { return problems_; }

    // Matches a received sequence against the selected sequences. Complete gives the
    // capability's identifier and string; otherwise the identifier is 0.
    MatchResult Match(std::string_view sequence, std::uint32_t& identifier,
                      std::string& capability) const;
    // One sequence against one capability string.
    static MatchResult MatchCapability(std::string_view sequence, std::string_view capability);

    // The parameters of a complete sequence: 1 (or 2) and the value(s), or -1 when the
    // sequence does not yield exactly that many (the values are then untouched).
    static int DecodeOneParameter(std::string_view sequence, std::string_view capability,
                                  int& value);
    static int DecodeTwoParameters(std::string_view sequence, std::string_view capability,
                                   int& first, int& second);
    // The number of parameters decoded (the first in first, every later one in second), or
    // -1 when the sequence does not fit the capability.
    static int DecodeParameters(std::string_view sequence, std::string_view capability, int& first,
                                int& second);

    // A capability value decoded: \E, \n and friends, octal, ^X; cut before an ESC that
    // follows its first character, so that it holds one escape sequence.
    static std::string Unescape(std::string_view text);
    // The delay of a value removed: the padding before it ("50\E[J", "3.5*\E[K") and
    // every "$<...>" in it, which say how long to wait after sending, never what is sent.
    static std::string RemoveDelays(std::string_view value);

    // A copy of the key map; the caller owns it.
    std::unique_ptr<Keymap> GetKeymapCopy() const;
    const Keymap& GetKeymap() const { return keymap_; }

    // The selected entries' fields in the order they were taken, and the sequences with
    // their identifiers.
    const std::vector<std::string>& GetFields() const { return fields_; }
    const std::vector<std::string>& GetCapabilityStrings() const { return capabilityStrings_; }
    const std::vector<std::uint32_t>& GetCapabilityIdentifiers() const {
        return capabilityIdentifiers_;
    }

private:
    // Unescape without the cut.
    static std::string DecodeEscapes(std::string_view text);
    // Cuts the value before an ESC that follows its first character; true when it did.
    static bool CutAtSecondEscape(std::string& value);

    void AddLine(YString line, std::string& entry);
    void Clear();
    bool SelectEntry(std::string_view name, int depth);
    void ParseEntry(std::string_view text, int depth);
    void ApplyCapabilities(const std::vector<std::string>& fields);
    void AddSequence(std::string value, std::uint32_t identifier, std::string lastPart);
    void AddPrefixes(const std::string& value, int index);
    void MoveShadowedSequences();

    std::vector<std::string> entries_;
    std::vector<std::string> fields_;
    std::vector<std::string> capabilityStrings_;
    std::vector<std::uint32_t> capabilityIdentifiers_;
    // Whether a sequence's value was cut at a second escape sequence: another capability
    // that is exactly the same sequence is preferred to it, and when one is, the cut
    // capability is recognised by its last escape sequence instead (a "clear" of home +
    // erase by the erase).
    std::vector<bool> cut_;
    // The last escape sequence of a cut value (empty when not cut).
    std::vector<std::string> lastParts_;
    // The length of each sequence's literal head (the text before its first parameter).
    std::vector<std::size_t> headLengths_;
    Keymap keymap_;
    YMap<YString, Decision> prefixes_{kPrefixBuckets};
    // The entries being applied, innermost last (tc= cycles).
    std::vector<std::size_t> applying_;
    std::vector<std::string> problems_;
    // The name of the current selection and whether an entry carried it, until the entries
    // change.
    std::optional<std::string> selectedName_;
    bool selectedFound_ = false;
};
