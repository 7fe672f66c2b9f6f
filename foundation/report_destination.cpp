// The topic table of a report destination.
#include "foundation/report_destination.h"

#include <algorithm>
#include <iterator>

// Keeps a destination's accepted topics as a short list that is scanned in order, so the first
// entry gives the name when a topic is registered twice.
YReportMessageDestination::YReportMessageDestination(const char16_t* name) : name_(name) {}

void YReportMessageDestination::AddTopic(platform::LONG topic, const char16_t* name) {
    TopicEntry entry{topic, {}};
    const std::u16string_view text(name != nullptr ? name : u"");
    // The entry starts zero-filled and at most 31 of its 32 units are written, so the name stays
    // terminated.
    std::copy_n(text.begin(), std::min(text.size(), std::size(entry.name) - 1), entry.name);
    topics_.Add(entry);
}

bool YReportMessageDestination::HasTopic(platform::LONG topic) const {
    for (int index = 0; index < topics_.GetSize(); ++index) {
        if (topics_[index].topic == topic) {
            return true;
        }
    }
    return false;
}

YUnicodeString YReportMessageDestination::GetTopicName(platform::LONG topic) const {
    for (int index = 0; index < topics_.GetSize(); ++index) {
        if (topics_[index].topic == topic) {
            return YUnicodeString(topics_[index].name);
        }
    }
    return YUnicodeString(u"Unknown");
}
