// The named shared memory through which a later start of the program hands its work to a
// running instance, and a running window hands its tab titles back.
//
// Hand-over (messages 1057 and 1058): the sender packs its strings one after another, each
// a 4-byte byte count (most significant byte first) and the text in UTF-8 with each UTF-16
// code unit encoded by itself (a surrogate pair as two 3-byte sequences: the packet's
// string field, foundation/packet.h), into the mapping kHandoverBufferName of exactly the
// packed length, and sends the message with the count of strings and that length. The
// receiver opens the mapping for the length given and reads the strings, trusting neither
// number: a length beyond the mapping, a count beyond the strings present or a string cut
// short reads as nothing.
//
// Tab titles (message 1056): the receiver writes, into the mapping kTabTitlesBufferName of
// the size the sender gives (or nowhere, to tell the size needed), the total byte count of
// what follows (big-endian), then for each title its byte count (big-endian) and the title
// in UTF-16, least significant byte first.
//
// Named shared memory is the user's own (platform/file_mapping.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr char16_t kHandoverBufferName[] = u"70F6E206-AD2E-41f7-8D7B-B86DEA207E8E";
inline constexpr char16_t kTabTitlesBufferName[] = u"C849410E-1C74-411b-B35E-93F41F621BE3";

// The packed form of the strings.
std::vector<platform::BYTE> PackHandoverStrings(const std::vector<std::u16string>& strings);
// The strings of a packed block: exactly `count` of them, or nothing when the block holds
// fewer or a string is cut short.
std::optional<std::vector<std::u16string>> UnpackHandoverStrings(const platform::BYTE* data,
                                                                 platform::DWORD length,
                                                                 platform::DWORD count);
// Opens the hand-over mapping for `length` bytes and reads `count` strings from it;
// nothing when the mapping is missing or smaller, or the strings are not all there. No
// strings (count 0) need no mapping.
std::optional<std::vector<std::u16string>> ReadHandoverStrings(platform::DWORD length,
                                                               platform::DWORD count);

// The tab-title block of the titles.
std::vector<platform::BYTE> PackTabTitles(const std::vector<std::u16string>& titles);
// Writes the titles into the tab-title mapping of `size` bytes, or with size 0 only
// measures: the bytes written (or needed); 0 when the mapping is missing or too small.
platform::DWORD WriteTabTitles(const std::vector<std::u16string>& titles, platform::DWORD size);
