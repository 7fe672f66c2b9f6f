// Fuzzes the layout texts that the file-transfer program shares: the bytes as a list-view
// state and as a frame state. Parsing must never crash or grow beyond the bounded column
// text, and a parsed list-view state must format to a text that parses to the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "linkdesk/values/text_states.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/text.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 12;

using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    const std::u16string text = platform::ToUtf16(
        std::string(reinterpret_cast<const char*>(data), size), platform::CP_UTF8);
    YProfileListViewState state;
    state.SetValue(ToYUnicodeString(text));
    state.ParseText();
    Check(state.columns.GetSize() <= static_cast<int>(YProfileListViewState::kMaxColumnText));
    Check(state.columns.GetSize() == (state.columns.IsEmpty() ? 0 : state.columnCount));

    YUnicodeString formatted;
    state.FormatText(formatted);
    YProfileListViewState again;
    again.SetValue(formatted);
    again.ParseText();
    // The columns part (after the fifth comma) reads back whole when it fits the bound.
    const std::u16string_view written = ToU16View(formatted);
    std::size_t columnsAt = 0;
    for (int commas = 0; commas < 5 && columnsAt != std::u16string_view::npos; ++commas) {
        columnsAt = written.find(u',', columnsAt == 0 ? 0 : columnsAt + 1);
    }
    if (!state.columns.IsEmpty() && columnsAt != std::u16string_view::npos &&
        written.size() - columnsAt - 1 <= YProfileListViewState::kMaxColumnText) {
        Check(again.columns.GetSize() == state.columns.GetSize());
        for (int i = 0; i < state.columns.GetSize(); ++i) {
            Check(again.columns[i].number == state.columns[i].number);
        }
    }

    YProfileExplorerFrameState frame;
    frame.SetValue(ToYUnicodeString(text));
    frame.ParseText();
    return 0;
}
