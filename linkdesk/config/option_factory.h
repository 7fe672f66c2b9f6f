// The option objects of table rows: made and loaded with the row's default, copied,
// assigned and loaded again, one kind at a time. OptionRecord is their only user.
#pragma once

#include <cstdint>
#include <memory>

#include "linkdesk/config/option_record.h"

// A new option of the row's kind named `name`, loaded from `key` (null: the default; an
// absent value takes the default and is marked so that the next save writes it). Under
// KeepStored a number with a range or a map is one that keeps its stored value.
std::unique_ptr<YProfileData> MakeRowOption(const OptionRow& row, const char16_t* name,
                                            YProfileKey* key, OptionCorrection correction);
// A copy of the option (value, checkpoint and flag); null for a kind that is not copied
// (the global colour schemes).
std::unique_ptr<YProfileData> CloneRowOption(const OptionRow& row, const YProfileData& source);
// The target takes the source's value by assignment; false for a kind that has none.
bool AssignRowOption(const OptionRow& row, YProfileData& target, const YProfileData& source);
// Reads the option's stored value from `key` again when the key holds it (unmodified at
// that value); false when it does not, or for a kind that is not read again.
bool ReloadRowOption(const OptionRow& row, YProfileData& option, YProfileKey& key);
// The row's older value from `key`, when it is stored, as the default of an option that
// loading found absent.
void TakeLegacyDefault(const OptionRow& row, YProfileData& option, YProfileKey& key);

// A stored number as the row reads it: a value of its map replaced, then brought into its
// range.
std::int64_t AdjustRowNumber(const OptionRow& row, std::int64_t stored);
// A stored text as the row reads it: a value of its map replaced.
const char16_t* AdjustRowText(const OptionRow& row, const YUnicodeString& stored);
