// RecordingSite: a script site for tests that hands out the host objects it was given as
// named items and records what the engine tells it: each error with its place and line,
// the states it went through, and how often script code was entered and left. Its window
// interface names kSiteWindow as the owner of the engine's dialogs.
#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scripting/active_script.h"

namespace scripting_testing {

struct ReportedError {
    platform::SCODE scode = 0;
    std::u16string source;
    std::u16string description;
    platform::DWORD_PTR context = 0;
    platform::ULONG line = 0;  // from 0
    platform::LONG position = 0;
    std::optional<std::u16string> lineText;
};

class RecordingSite final : public platform::IActiveScriptSite,
                            public platform::IActiveScriptSiteWindow {
public:
    // The window the site names as the owner of dialogs (no real window).
    static inline const platform::HWND kSiteWindow = reinterpret_cast<platform::HWND>(0x5173);

    RecordingSite() = default;
    ~RecordingSite();
    RecordingSite(const RecordingSite&) = delete;
    RecordingSite& operator=(const RecordingSite&) = delete;

    // The object GetItemInfo hands out for the name (compared without regard to case); the
    // site holds a reference.
    void AddItem(const std::u16string& name, platform::IDispatch* object);

    const std::vector<ReportedError>& Errors() const { return errors_; }
    const std::vector<platform::SCRIPTSTATE>& States() const { return states_; }
    int Entered() const { return entered_; }
    int Left() const { return left_; }
    platform::ULONG References() const { return count_; }

    // The site lives on the test's stack: its count is only watched.
    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override;
    platform::ULONG AddRef() override { return ++count_; }
    platform::HRESULT GetWindow(platform::HWND* window) override;
    platform::HRESULT EnableModeless(platform::BOOL) override { return platform::S_OK; }
    platform::ULONG Release() override { return --count_; }

    platform::HRESULT GetLCID(platform::LCID* locale) override;
    platform::HRESULT GetItemInfo(const platform::OLECHAR* name, platform::DWORD returnMask,
                                  platform::IUnknown** item,
                                  platform::ITypeInfo** typeInfo) override;
    platform::HRESULT GetDocVersionString(platform::BSTR* version) override;
    platform::HRESULT OnScriptTerminate(const platform::VARIANT* result,
                                        const platform::EXCEPINFO* info) override;
    platform::HRESULT OnStateChange(platform::SCRIPTSTATE state) override;
    platform::HRESULT OnScriptError(platform::IActiveScriptError* error) override;
    platform::HRESULT OnEnterScript() override;
    platform::HRESULT OnLeaveScript() override;

private:
    std::atomic<platform::ULONG> count_{1};
    std::map<std::u16string, platform::IDispatch*> items_;  // by folded name
    std::vector<ReportedError> errors_;
    std::vector<platform::SCRIPTSTATE> states_;
    int entered_ = 0;
    int left_ = 0;
};

}  // namespace scripting_testing
