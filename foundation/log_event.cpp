// The log event record and its filling from a report.
#include "foundation/log_event.h"

#include "foundation/messages.h"
#include "foundation/report.h"
#include "platform/text.h"
#include "platform/time.h"

using namespace platform;

namespace {

IInternetAddress* Referenced(const YUnknownPointer<IInternetAddress>& address) {
    if (address.IsValid()) {
        address->AddRef();
    }
    return address.Get();
}

}  // namespace

YLogEvent::YLogEvent() : report_(NewReportMessageParams(YRK_I_REPORT_NOT_SET, nullptr)) {
    GetSystemTimeAsFileTime(&time_);
}

YLogEvent::~YLogEvent() {
    report_->Release();
}

IInternetAddress* YLogEvent::GetClientAddress() const {
    return Referenced(clientAddress_);
}

IInternetAddress* YLogEvent::GetServerAddress() const {
    return Referenced(serverAddress_);
}

void YLogEvent::GetUserName(IString* text) const {
    text->Assign(static_cast<const char16_t*>(userName_), userName_.GetLength(), false);
}

void YLogEvent::GetMethod(IString* text) const {
    text->Assign(static_cast<const char16_t*>(method_), method_.GetLength(), false);
}

void YLogEvent::GetResource(IString* text) const {
    text->Assign(static_cast<const char16_t*>(resource_), resource_.GetLength(), false);
}

IReportMessageParams* YLogEvent::GetReport() const {
    if (report_->GetCode() == YRK_I_REPORT_NOT_SET) {
        return nullptr;
    }
    report_->AddRef();
    return report_;
}

void YLogEvent::SetReport(const IReportMessageParams* report) {
    report_->Assign(report);
}

void FillLogEventFromReport(ILogEvent& event, IReportMessageParams* report) {
    event.SetTopic(report->GetTopic());
    event.SetReport(report);
    // The single-line text comes from a copy: the report's own text cache is shared by
    // its two forms, and other destinations still read its multi-line text.
    IReportMessageParams* copy = NewReportMessageParams(0, nullptr);
    copy->Assign(report);
    const std::u16string_view text(copy->GetSingleLineText());
    if (text.find(u':') == 5) {
        // Read as a decimal number would be: leading white space skipped, digits up to
        // the first other character.
        std::u16string_view digits = text.substr(0, 5);
        while (!digits.empty() && iswspace(digits.front())) {
            digits.remove_prefix(1);
        }
        DWORD session = 0;
        for (const char16_t c : digits) {
            if (c < u'0' || c > u'9') {
                break;
            }
            session = session * 10 + static_cast<DWORD>(c - u'0');
        }
        event.SetSession(session);
    }
    copy->Release();
}
