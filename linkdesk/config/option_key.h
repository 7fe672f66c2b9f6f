// Typed option keys: one constant per row of an option table, generated from the table
// (opt::DisableZModem, opt::Rows, opt::global::MaxColumns). A key names its scope, its
// row and its kind, so a configuration reads and writes it as
//     config.Get(opt::DisableZModem)        // bool
//     config.Set(opt::Emulation, u"VT220")
//     config.Option(opt::NormalFont)        // the YProfileLogFont itself
// and a misspelt option, or an option of another scope or kind, does not compile.
//
// OptionKindTraits maps each kind to its option class and, for kinds with one value, to
// that value and how it is read and written. The common kinds are here; the composite
// kinds of one scope (the global colour schemes, the session key map) are declared beside
// that scope's table.
#pragma once

#include <type_traits>
#include <utility>

#include "linkdesk/config/option_row.h"
#include "linkdesk/config/session_options_text.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_blowfish_string.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/profile_multi_line.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/secure_string_option.h"
#include "linkdesk/values/text_states.h"

class YProfileBlob;
class YSerialDeviceConfig;

// The scopes: which configuration a key belongs to.
struct GlobalScope;
struct SessionScope;
struct TerminalScope;
struct FirewallScope;
struct RemoteHostScope;
struct FolderOrderScope;

template <class Scope, OptionKind K>
struct OptionKey {
    int index;  // the row in the scope's table
};

template <OptionKind K>
struct OptionKindTraits;

// A kind of one value read and written through the option's GetValue and SetValue.
template <class OptionClass,
          class ValueType = std::decay_t<decltype(std::declval<const OptionClass&>().GetValue())>>
struct OptionValueTraits {
    using Option = OptionClass;
    using Value = ValueType;
    static Value Read(const Option& option) { return option.GetValue(); }
    static void Write(Option& option, const Value& value) { option.SetValue(value); }
};

// A kind whose option is a composite: used through the option object alone.
template <class OptionClass>
struct OptionObjectTraits {
    using Option = OptionClass;
};

// clang-format off
template <> struct OptionKindTraits<OptionKind::Flag> : OptionValueTraits<YProfile<bool>> {};
template <> struct OptionKindTraits<OptionKind::Number> : OptionValueTraits<YProfile<int>> {};
template <> struct OptionKindTraits<OptionKind::Unsigned>
    : OptionValueTraits<YProfile<unsigned int>> {};
template <> struct OptionKindTraits<OptionKind::UnsignedLong>
    : OptionValueTraits<YProfile<unsigned long>> {};
template <> struct OptionKindTraits<OptionKind::TriState>
    : OptionValueTraits<YProfile<YTriState>> {};
template <> struct OptionKindTraits<OptionKind::Text> : OptionValueTraits<YProfileString> {};
template <> struct OptionKindTraits<OptionKind::SecureText>
    : OptionValueTraits<YProfileSecureString> {};
template <> struct OptionKindTraits<OptionKind::ControlText>
    : OptionValueTraits<YProfileControlText> {};
template <> struct OptionKindTraits<OptionKind::Encoded>
    : OptionValueTraits<YProfileEncodedString> {};
template <> struct OptionKindTraits<OptionKind::MultiLine>
    : OptionValueTraits<YProfileMultiLineString> {};
template <> struct OptionKindTraits<OptionKind::TextList>
    : OptionValueTraits<YProfileStringList> {};
template <> struct OptionKindTraits<OptionKind::Placement>
    : OptionValueTraits<YProfileWindowPlacement> {};
template <> struct OptionKindTraits<OptionKind::Font> : OptionValueTraits<YProfileLogFont> {};
template <> struct OptionKindTraits<OptionKind::Margins>
    : OptionValueTraits<YProfileMarginData> {};
template <> struct OptionKindTraits<OptionKind::Colors>
    : OptionValueTraits<YProfileCustomColors> {};
template <> struct OptionKindTraits<OptionKind::ListViewState>
    : OptionValueTraits<YProfileListViewState> {};
template <> struct OptionKindTraits<OptionKind::FrameState>
    : OptionValueTraits<YProfileExplorerFrameState> {};
template <> struct OptionKindTraits<OptionKind::Blob> : OptionObjectTraits<YProfileBlob> {};
template <> struct OptionKindTraits<OptionKind::SerialGroup>
    : OptionObjectTraits<YSerialDeviceConfig> {};
// clang-format on

// A password: its text, never its stored form.
template <>
struct OptionKindTraits<OptionKind::Secret> {
    using Option = YProfileBlowfishString;
    using Value = YUnicodeString;
    static Value Read(const Option& option) { return option.GetText(); }
    static void Write(Option& option, const Value& value) { option.SetText(value); }
};

template <OptionKind K>
concept OptionKindWithValue = requires {
    typename OptionKindTraits<K>::Value;
};
