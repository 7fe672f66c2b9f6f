// The connected-time text.
#include "terminal/session/window/connected_time.h"

#include <cstdio>

namespace {

// Turns the seconds since the connect into the pane's text and keeps the last result. GetText
// rebuilds text_ in the connected state; otherwise it returns the stored text, which is empty
// until the first rebuild.
constexpr std::int64_t kConnectedSecondsPerDay = 86400;
constexpr std::int64_t kConnectedShownDays = 100;
constexpr std::size_t kConnectedTextWidth = 11;

}  // namespace

const std::u16string& ConnectedTime::GetText(int state, std::int64_t now, bool neverShowSeconds) {
    if (state != kConnectedState) {
        return text_;
    }
    std::int64_t elapsed = now - connectTime_;
    // A clock set back behind the connect time counts as zero.
    if (elapsed < 0) {
        elapsed = 0;
    }
    // After 101 days and 59 seconds, 101 % 100 leaves 1 day and rest is 59, giving 01d:00:00:59.
    const std::int64_t days = (elapsed / kConnectedSecondsPerDay) % kConnectedShownDays;
    const std::int64_t rest = elapsed % kConnectedSecondsPerDay;
    const int hours = static_cast<int>(rest / 3600);
    const int minutes = static_cast<int>(rest / 60 % 60);
    const int seconds = static_cast<int>(rest % 60);
    char buffer[32];
    int length = 0;
    if (days > 0) {
        length = std::snprintf(buffer, sizeof buffer, "%02lldd:", static_cast<long long>(days));
    }
    if (neverShowSeconds) {
        std::snprintf(buffer + length, sizeof buffer - length, "%02d:%02d", hours, minutes);
    } else {
        std::snprintf(buffer + length, sizeof buffer - length, "%02d:%02d:%02d", hours, minutes,
                      seconds);
    }
    std::u16string text;
    for (const char* p = buffer; *p != '\0'; ++p) {
        text += static_cast<char16_t>(*p);
    }
    // 02:03:04 has 8 characters and gets 3 blanks; days with seconds take 12 and are not cut.
    if (text.size() < kConnectedTextWidth) {
        text.insert(0, kConnectedTextWidth - text.size(), u' ');
    }
    text_ = text;
    return text_;
}
