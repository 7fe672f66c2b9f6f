// Report messages: the counted record that carries a failure or a notice through the
// system, and the calls that publish one to the calling thread's router.
//
// A report holds a message id (or a system error code), the module whose message table
// holds its text, insert strings and a topic. Operations return success or failure and
// fill a caller's report; the caller decides whether to show, log or pass it on. The text
// is produced on demand from message tables (see report_text.cpp).
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "foundation/array.h"
#include "foundation/interfaces.h"
#include "platform/module.h"
#include "platform/types.h"

class YReportMessageRouter;

// Bit 29 of a message id: set on every id of the system's own message tables; a code
// without it is a system error code.
constexpr platform::DWORD kCustomerMessageBit = 0x20000000;

class YReportMessageParams : public IReportMessageParams {
public:
    // Code 0 (success) and the default module.
    YReportMessageParams();
    explicit YReportMessageParams(platform::DWORD code);
    YReportMessageParams(platform::DWORD code, platform::HMODULE module);
    // Copies code, module and inserts; the topic of the copy is -1.
    YReportMessageParams(const YReportMessageParams& other);
    YReportMessageParams& operator=(const YReportMessageParams& other);
    ~YReportMessageParams() override;

    platform::ULONG AddRef() override;
    platform::ULONG Release() override;
    void Reset(platform::DWORD code) override;
    IReportMessageParams* Assign(const IReportMessageParams* other) override;
    platform::DWORD GetCode() const override { return code_; }
    void SetCode(platform::DWORD code) override { code_ = code; }
    platform::LONG GetTopic() const override { return topic_; }
    void SetTopic(platform::LONG topic) override { topic_ = topic; }
    int AddInsert(const char16_t* text) override;
    int AddInsert(const char* text) override;
    int AddFormattedInsert(const char16_t* format, platform::DWORD argument) override;
    platform::HMODULE GetModule() const override { return module_; }
    const char16_t* GetText() const override;
    const char16_t* GetSingleLineText() const override;
    int GetTextLength() const override;
    const char16_t* const* GetInserts() const override { return inserts_.GetData(); }
    int GetInsertCount() const override { return inserts_.GetSize(); }

private:
    void CopyFrom(const IReportMessageParams& other);
    void ClearInserts();
    void ClearText();
    const char16_t* ProduceText(platform::DWORD widthFlag) const;

    platform::LONG topic_ = -1;
    YArray<char16_t*> inserts_{0, 2, 0};  // heap copies, owned
    platform::DWORD code_;
    platform::HMODULE module_;
    mutable std::optional<std::u16string> text_;  // produced on first demand
    std::atomic<platform::ULONG> references_{1};
};

// A new heap report with one reference.
IReportMessageParams* NewReportMessageParams(platform::DWORD code, platform::HMODULE module);

// Makes the reports that ReportMessage publishes: the process-wide report factory, which
// is NewReportMessageParams.
IReportMessageParams* CreateReport(platform::DWORD code, platform::HMODULE module);

// Publishes a copy of the report under the topic; the caller's report stays as it is.
void ReportMessage(platform::LONG topic, const IReportMessageParams& report);
// Publishes a report of that code (with the default module), optionally with one insert.
void ReportMessage(platform::LONG topic, platform::DWORD code);
void ReportMessage(platform::LONG topic, platform::DWORD code, const char16_t* insert);
// Sets the report's topic and hands it to the calling thread's router; a thread without a
// router drops it.
void PublishReport(platform::LONG topic, IReportMessageParams* report);

// The module whose message table every report made without one uses. The program sets it
// to its own module at start-up; until then it is null, which looks in the program's
// module.
platform::HMODULE GetDefaultReportModule();
void SetDefaultReportModule(platform::HMODULE module);

// The calling thread's router, without a reference, or null. The application installs the
// getter; without one there is no router and reports are dropped.
using ReportRouterGetter = YReportMessageRouter* (*)();
YReportMessageRouter* GetThreadReportMessageRouter();
void SetThreadReportMessageRouterGetter(ReportRouterGetter getter);
