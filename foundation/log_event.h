// Log events: the record a log destination writes as one line of a W3C extended log. It
// carries the W3C fields (time stamp, session, topic, addresses, user, method, resource,
// status, byte counts) together with a report.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "foundation/internet_address_interface.h"
#include "foundation/strings.h"
#include "platform/types.h"

class ILogEvent {
public:
    virtual ~ILogEvent() = default;

    // The time stamp, UTC.
    virtual void GetTime(platform::FILETIME* time) const = 0;
    // The session number; 0 for none.
    virtual platform::DWORD GetSession() const = 0;
    virtual platform::LONG GetTopic() const = 0;
    // The addresses with a reference the caller releases, or null when not set.
    virtual IInternetAddress* GetClientAddress() const = 0;
    virtual IInternetAddress* GetServerAddress() const = 0;
    virtual void GetUserName(IString* text) const = 0;
    virtual void GetMethod(IString* text) const = 0;
    virtual void GetResource(IString* text) const = 0;
    virtual platform::DWORD GetStatus() const = 0;
    // Client-to-server and server-to-client bytes.
    virtual platform::ULONGLONG GetBytesReceived() const = 0;
    virtual platform::ULONGLONG GetBytesSent() const = 0;
    // The report with a reference the caller releases, or null while none was set.
    virtual IReportMessageParams* GetReport() const = 0;

    virtual void SetTime(const platform::FILETIME& time) = 0;
    virtual void SetSession(platform::DWORD session) = 0;
    virtual void SetTopic(platform::LONG topic) = 0;
    // Keep a reference to the new address and drop the old one.
    virtual void SetClientAddress(IInternetAddress* address) = 0;
    virtual void SetServerAddress(IInternetAddress* address) = 0;
    virtual void SetUserName(const char16_t* text) = 0;
    virtual void SetMethod(const char16_t* text) = 0;
    virtual void SetResource(const char16_t* text) = 0;
    virtual void SetStatus(platform::DWORD status) = 0;
    virtual void SetBytesReceived(platform::ULONGLONG count) = 0;
    virtual void SetBytesSent(platform::ULONGLONG count) = 0;
    // Copies the report's code, module and inserts into the event's own report.
    virtual void SetReport(const IReportMessageParams* report) = 0;
};

class YLogEvent : public ILogEvent {
public:
    // Time stamp now; no report (the placeholder id YRK_I_REPORT_NOT_SET); everything else
    // 0, empty or null.
    YLogEvent();
    ~YLogEvent() override;
    YLogEvent(const YLogEvent&) = delete;
    YLogEvent& operator=(const YLogEvent&) = delete;

    void GetTime(platform::FILETIME* time) const override { *time = time_; }
    platform::DWORD GetSession() const override { return session_; }
    platform::LONG GetTopic() const override { return topic_; }
    IInternetAddress* GetClientAddress() const override;
    IInternetAddress* GetServerAddress() const override;
    void GetUserName(IString* text) const override;
    void GetMethod(IString* text) const override;
    void GetResource(IString* text) const override;
    platform::DWORD GetStatus() const override { return status_; }
    platform::ULONGLONG GetBytesReceived() const override { return bytesReceived_; }
    platform::ULONGLONG GetBytesSent() const override { return bytesSent_; }
    IReportMessageParams* GetReport() const override;

    void SetTime(const platform::FILETIME& time) override { time_ = time; }
    void SetSession(platform::DWORD session) override { session_ = session; }
    void SetTopic(platform::LONG topic) override { topic_ = topic; }
    void SetClientAddress(IInternetAddress* address) override { clientAddress_ = address; }
    void SetServerAddress(IInternetAddress* address) override { serverAddress_ = address; }
    void SetUserName(const char16_t* text) override { userName_ = text; }
    void SetMethod(const char16_t* text) override { method_ = text; }
    void SetResource(const char16_t* text) override { resource_ = text; }
    void SetStatus(platform::DWORD status) override { status_ = status; }
    void SetBytesReceived(platform::ULONGLONG count) override { bytesReceived_ = count; }
    void SetBytesSent(platform::ULONGLONG count) override { bytesSent_ = count; }
    void SetReport(const IReportMessageParams* report) override;

private:
    platform::FILETIME time_{};
    platform::DWORD session_ = 0;
    platform::LONG topic_ = 0;
    YUnknownPointer<IInternetAddress> clientAddress_;
    YUnknownPointer<IInternetAddress> serverAddress_;
    YUnicodeString userName_;
    YUnicodeString method_;
    YUnicodeString resource_;
    platform::DWORD status_ = 0;
    platform::ULONGLONG bytesReceived_ = 0;
    platform::ULONGLONG bytesSent_ = 0;
    IReportMessageParams* report_;  // owned reference; callers may keep theirs longer
};

// Fills a log event from a report: its topic, a copy of the report, and the session
// number when the report's single-line text starts with it ("12345: ...", exactly five
// characters before the first ':').
void FillLogEventFromReport(ILogEvent& event, IReportMessageParams* report);
