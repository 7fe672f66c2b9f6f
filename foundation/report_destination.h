// Report destinations: where a router's reports and log events end up (the console, a log
// file, a window). Each destination accepts only the topics registered with it, under the
// names it prints; "Unknown" names a topic that is not registered. Topic names of the
// system: 200 "info", 201 "warn", 202 "err", 800 "valid", and 0 "Severe" on the
// destinations that receive a log destination's own failures.
#pragma once

#include "foundation/array.h"
#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "platform/types.h"

class ILogEvent;

class YReportMessageDestination {
public:
    // One registered topic and its name (at most 31 characters; longer names are cut).
    struct TopicEntry {
        platform::LONG topic;
        char16_t name[32];
    };

    // The name is written as the x-source field of W3C lines.
    explicit YReportMessageDestination(const char16_t* name);
    virtual ~YReportMessageDestination() = default;
    YReportMessageDestination(const YReportMessageDestination&) = delete;
    YReportMessageDestination& operator=(const YReportMessageDestination&) = delete;

    // Both first test HasTopic with the topic of what they receive and ignore it when that
    // topic is not registered.
    virtual void OnReport(IReportMessageParams* report) = 0;
    virtual void OnLogEvent(ILogEvent* event) = 0;

    void AddTopic(platform::LONG topic, const char16_t* name);
    bool HasTopic(platform::LONG topic) const;
    // The registered name, or "Unknown".
    YUnicodeString GetTopicName(platform::LONG topic) const;
    const YUnicodeString& GetName() const { return name_; }

    // The event as one W3C extended log line, ending with LF:
    //   date time x-source x-topic x-session c-ip c-port cs-username cs-method uri-stem
    //   sc-status cs-bytes sc-bytes bytes s-ip s-port "x-message"
    // Without date and time the line starts at x-source. Text fields are escaped: '%' as
    // %25, '"' as %22, characters outside 32-126 as '%' and their UTF-16 value in at least
    // two upper-case hex digits (U+20AC is %20AC, so the escapes cannot always be read
    // back unambiguously), a space as %20, and an empty field as "-". x-message keeps its
    // spaces and may be empty. The byte total is "-" when the sum does not fit 64 bits.
    void FormatW3CLine(ILogEvent* event, YUnicodeString& line, bool withDateAndTime) const;

private:
    YUnicodeString name_;
    YArray<TopicEntry> topics_{10, 2, 0};
};
