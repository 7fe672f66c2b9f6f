// The load rules of a session's options that read more than the option itself: the logon
// list with its older form, and the remote layouts defaulted from the global options.
#include "linkdesk/config/expect_send.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_capi_string.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/text_states.h"

namespace {

constexpr char16_t kSessionOlderList[] = u"Login Script";

// The older list's plain text from its stored form (sealed or encoded); false when the
// stored form cannot be decoded here.
bool SessionReadOlderList(YProfileKey& key, YUnicodeString& older) {
    YUnicodeString stored;
    if (!YProfileSz::LoadString(key, kSessionOlderList, stored) || stored.IsEmpty()) {
        return true;
    }
    const SecretRead read = LoadEncodedSecret(kSessionOlderList, stored);
    older = read.text;
    return !read.undecodable;
}

}  // namespace

void SessionConfig::LoadLogonList(YProfileKey* key) {
    YUnicodeString olderForm;
    if (key != nullptr && YProfileSz::LoadString(*key, kSessionOlderList, olderForm) &&
        !olderForm.IsEmpty() && !IsCapiForm(olderForm)) {
        encodedOlderList_ = std::make_unique<YProfileEncodedString>();
        encodedOlderList_->Init(key, kSessionOlderList, u"");
    }
    auto* list = &Option(opt::LoginScriptV2);
    if (key == nullptr || !list->IsModifiedFlag()) {
        return;  // no key, or the list is stored: the older one is not read
    }
    YUnicodeString older;
    older.MakeSecure();
    if (!SessionReadOlderList(*key, older)) {
        // Sealed for another user or machine, or damaged: the list loads empty (the unseal
        // failure is traced) and stays unwritten, so that nothing replaces it.
        olderListUndecodable_ = true;
        list->SetModified(false);
        return;
    }
    YUnicodeString text;
    bool sendInitialReturn = true;
    if (!older.IsEmpty() && MigrateSimpleScriptToV2(older, text, sendInitialReturn)) {
        list->SetValue(text);
        list->Checkpoint();
        auto* sendReturn = &Option(opt::SendInitialCarriageReturn);
        Correct(*sendReturn, sendInitialReturn);
    }
}

bool SessionConfig::SaveOlderLogonList(YProfileKey& key) {
    // Unchanged and unforced, the option writes only to replace its encoded form.
    return encodedOlderList_ == nullptr || encodedOlderList_->Save(&key, false);
}

void SessionConfig::ApplyRemoteLayouts(bool defaultLayouts) {
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    YLock lock(global.Get());
    auto& placement = Option(opt::RemoteFrameWindowPlacement);
    if (placement.IsModifiedFlag() && !defaultLayouts) {
        Correct(placement, global->Get(opt::global::RemoteFrameWindowSize));
    }

    auto& frame = Option(opt::RemoteExplorerFrameState);
    if (frame.GetValue().IsEmpty()) {
        YUnicodeString text = global->Get(opt::global::RemoteExplorerFrameState);
        frame.SetValue(text);
        frame.ParseText();
        if (defaultLayouts) {
            frame.numbers[0] = 1;
            frame.numbers[1] = -1;
            frame.numbers[2] = -1;
            frame.FormatText(text);
        }
        Correct(frame, text);
    }

    auto& list = Option(opt::RemoteListViewState);
    if (list.GetValue().IsEmpty()) {
        YUnicodeString text = global->Get(opt::global::RemoteListViewState);
        list.SetValue(text);
        list.ParseText();
        if (defaultLayouts) {
            list.number1 = 1;
            list.number2 = 1;
            list.number3 = 1;
            list.number4 = 0;
            list.columnCount = 0;
            list.columns.RemoveAll();
            list.FormatText(text);
        }
        Correct(list, text);
    }
}

bool SessionConfig::GetResolved(OptionKey<SessionScope, OptionKind::TriState> key) const {
    return ResolveWithGlobalConfig(*this, key.index);
}
