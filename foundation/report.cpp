// Report records: construction, copies, inserts, and publishing to the thread's router.
#include "foundation/report.h"

#include <cstring>

#include "foundation/report_router.h"
#include "foundation/strings.h"

using platform::DWORD;
using platform::HMODULE;
using platform::LONG;
using platform::ULONG;

namespace {

// Keeps a message code, its module and private copies of the insert strings, and delivers reports
// to the router of the calling thread. Publishing a constant report makes a counted heap copy,
// stamps the topic on it, routes it and then gives up its own reference. Two process-wide atomics
// are shared by all threads: the default module and the getter that finds a thread's router. Both
// should be set early, because a report takes the default module when it is constructed or reset,
// and a report published without a router is dropped.
std::atomic<HMODULE> defaultReportModule{nullptr};
std::atomic<ReportRouterGetter> routerGetter{nullptr};

char16_t* HeapCopy(const char16_t* text, std::size_t length) {
    auto* copy = new char16_t[length + 1];
    std::memcpy(copy, text, length * sizeof(char16_t));
    copy[length] = u'\0';
    return copy;
}

}  // namespace

YReportMessageParams::YReportMessageParams() : YReportMessageParams(0) {}

YReportMessageParams::YReportMessageParams(DWORD code)
    : YReportMessageParams(code, GetDefaultReportModule()) {}

YReportMessageParams::YReportMessageParams(DWORD code, HMODULE module)
    : code_(code), module_(module) {}

// The reference count, topic and produced text are not taken over; the copy starts with its own.
YReportMessageParams::YReportMessageParams(const YReportMessageParams& other)
    : code_(other.code_), module_(other.module_) {
    CopyFrom(other);
}

YReportMessageParams& YReportMessageParams::operator=(const YReportMessageParams& other) {
    // CopyFrom clears this report's inserts before it reads the other's, so copying onto itself
    // would lose them.
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

YReportMessageParams::~YReportMessageParams() {
    // The array holds bare pointers, so the strings must be freed by hand.
    ClearInserts();
}

ULONG YReportMessageParams::AddRef() {
    return ++references_;
}

ULONG YReportMessageParams::Release() {
    // The count is kept in a local because no member may be read after `delete this`. Reports on
    // the stack must not be released down to zero.
    const ULONG remaining = --references_;
    if (remaining == 0) {
        delete this;
    }
    return remaining;
}

// Goes back to the default module as well, so a module chosen at construction is lost; the topic
// stays.
void YReportMessageParams::Reset(DWORD code) {
    ClearInserts();
    ClearText();
    code_ = code;
    module_ = GetDefaultReportModule();
}

// Copies through the interface, so that a report of another implementation is copied too
// rather than leaving this one at its old code.
IReportMessageParams* YReportMessageParams::Assign(const IReportMessageParams* other) {
    // Null leaves this report unchanged, and so does the report itself.
    if (other != nullptr && other != this) {
        CopyFrom(*other);
    }
    return this;
}

void YReportMessageParams::CopyFrom(const IReportMessageParams& other) {
    // The stored text belongs to the old code and inserts, so it goes first. The topic is not
    // copied; PublishReport sets it.
    ClearText();
    ClearInserts();
    code_ = other.GetCode();
    module_ = other.GetModule();
    const char16_t* const* inserts = other.GetInserts();
    for (int i = 0; i < other.GetInsertCount(); ++i) {
        // AddInsert makes its own copy of each string, so the two reports can be destroyed in
        // either order.
        AddInsert(inserts[i]);
    }
}

void YReportMessageParams::ClearInserts() {
    for (int i = 0; i < inserts_.GetSize(); ++i) {
        delete[] inserts_[i];
    }
    inserts_.RemoveAll();
}

void YReportMessageParams::ClearText() {
    text_.reset();
}

int YReportMessageParams::AddInsert(const char16_t* text) {
    // Null counts as empty text: an insert is still added, and those after it keep their numbers.
    const std::u16string_view view = text ? std::u16string_view(text) : std::u16string_view();
    char16_t* copy = HeapCopy(view.data(), view.size());
    // Until Add succeeds nothing else owns the copy, so it is freed here if the array cannot grow.
    try {
        return inserts_.Add(copy);
    } catch (...) {
        delete[] copy;
        throw;
    }
}

int YReportMessageParams::AddInsert(const char* text) {
    const YUnicodeString converted(text ? text : "", -1, false);
    // The cast selects the char16_t overload. The converted string dies on return, which is fine
    // because that overload copies it.
    return AddInsert(static_cast<const char16_t*>(converted));
}

int YReportMessageParams::AddFormattedInsert(const char16_t* format, DWORD argument) {
    YUnicodeString formatted;
    formatted.Format(format, argument);
    return AddInsert(static_cast<const char16_t*>(formatted));
}

const char16_t* YReportMessageParams::GetText() const {
    return ProduceText(0);
}

const char16_t* YReportMessageParams::GetSingleLineText() const {
    // This flag makes FormatMessage ignore the regular line breaks in the message text.
    return ProduceText(platform::FORMAT_MESSAGE_MAX_WIDTH_MASK);
}

int YReportMessageParams::GetTextLength() const {
    // Only measures text that is already stored and does not produce it, so it gives 0 while there
    // is none.
    return text_ ? static_cast<int>(text_->size()) : 0;
}

IReportMessageParams* NewReportMessageParams(DWORD code, HMODULE module) {
    // The caller holds a reference and ends it with Release, as ReportMessage does.
    return new YReportMessageParams(code, module);
}

IReportMessageParams* CreateReport(DWORD code, HMODULE module) {
    return NewReportMessageParams(code, module);
}

void ReportMessage(LONG topic, const IReportMessageParams& report) {
    // The caller's report is constant and may live on its stack, so a heap copy is what gets the
    // topic and goes to the router.
    IReportMessageParams* copy = CreateReport(report.GetCode(), report.GetModule());
    copy->Assign(&report);
    PublishReport(topic, copy);
    // Gives up only this function's reference; a router that keeps the report beyond the call
    // needs an AddRef of its own.
    copy->Release();
}

void ReportMessage(LONG topic, DWORD code) {
    const YReportMessageParams report(code);
    ReportMessage(topic, report);
}

void ReportMessage(LONG topic, DWORD code, const char16_t* insert) {
    YReportMessageParams report(code);
    report.AddInsert(insert);
    ReportMessage(topic, report);
}

void PublishReport(LONG topic, IReportMessageParams* report) {
    report->SetTopic(topic);
    if (YReportMessageRouter* router = GetThreadReportMessageRouter()) {
        router->RouteReport(report);
    }
}

HMODULE GetDefaultReportModule() {
    return defaultReportModule;
}

void SetDefaultReportModule(HMODULE module) {
    defaultReportModule = module;
}

YReportMessageRouter* GetThreadReportMessageRouter() {
    // Read once into a local, so the null test and the call use the same pointer even if another
    // thread changes the getter.
    const ReportRouterGetter getter = routerGetter;
    return getter ? getter() : nullptr;
}

void SetThreadReportMessageRouterGetter(ReportRouterGetter getter) {
    // A null getter turns routing off: no router is found and published reports are dropped.
    routerGetter = getter;
}
