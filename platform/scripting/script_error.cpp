// The error object an engine hands to its site.
#include "platform/scripting/script_error.h"

#include "platform/automation/counted_interfaces.h"

namespace platform {

namespace {

// Turns an engine's report into an error object that a site can query, and into an EXCEPINFO.
// CreateScriptError copies the report into a ScriptError, so the object keeps answering after the
// engine changes or drops its own report. The object fills an EXCEPINFO through FillExcepInfo,
// which can also be called without one. Each text goes out as a new BSTR that the receiver must
// free.
BSTR NewText(const std::u16string& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

class ScriptError final : public CountedObject<IActiveScriptError, IID_IActiveScriptError> {
public:
    explicit ScriptError(ScriptErrorReport report) : report_(std::move(report)) {}

    HRESULT GetExceptionInfo(EXCEPINFO* info) override {
        if (info == nullptr) {
            return E_POINTER;
        }
        FillExcepInfo(report_, info);
        return S_OK;
    }
    HRESULT GetSourcePosition(DWORD_PTR* context, ULONG* line, LONG* position) override {
        if (context != nullptr) {
            *context = report_.context;
        }
        if (line != nullptr) {
            *line = report_.line;
        }
        if (position != nullptr) {
            *position = report_.position;
        }
        return S_OK;
    }
    // S_OK with an empty string means the line itself is empty; E_FAIL means the report holds no
    // line text.
    HRESULT GetSourceLineText(BSTR* text) override {
        if (text == nullptr) {
            return E_POINTER;
        }
        *text = nullptr;
        if (!report_.lineText) {
            return E_FAIL;
        }
        *text = NewText(*report_.lineText);
        return *text != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    ~ScriptError() override = default;

    const ScriptErrorReport report_;
};

}  // namespace

IActiveScriptError* CreateScriptError(const ScriptErrorReport& report) {
    return new ScriptError(report);
}

// Overwrites info without freeing strings it held, so pass one that owns none.
void FillExcepInfo(const ScriptErrorReport& report, EXCEPINFO* info) {
    *info = EXCEPINFO{};
    info->scode = report.scode;
    info->bstrSource = NewText(report.source);
    info->bstrDescription = NewText(report.description);
}

}  // namespace platform
