// The saved layout of command bars in the configuration store: the key interface of the
// layout (platform/commandbars/command_bars_state.h) over a store key, and the save and
// restore of a frame's bars under it.
//
// The frame keeps its layout in the XML-file store as the document "OndrelMenuToolbar.xml"
// of its configuration folder, root element "Settings", key "CommandBars" below it
// (OpenCommandBarsLayoutKey gives that key).
#pragma once

#include <memory>

#include "foundation/strings.h"
#include "platform/commandbars/command_bars_state.h"
#include "profile/profile_store.h"

class YProfileCommandBarsStateKey : public platform::CommandBarsStateKey {
public:
    // `document`, when given, is a key above `key` that must outlive it (the XML-file store
    // writes a document when its document key goes).
    explicit YProfileCommandBarsStateKey(std::unique_ptr<YProfileKey> key,
                                         std::unique_ptr<YProfileKey> document = nullptr)
        : document_(std::move(document)), key_(std::move(key)) {}
    std::unique_ptr<platform::CommandBarsStateKey> OpenSubKey(const std::u16string& name) override;
    bool GetString(const std::u16string& name, std::u16string& value) override;
    bool SetString(const std::u16string& name, const std::u16string& value) override;
    bool GetDword(const std::u16string& name, platform::DWORD& value) override;
    bool SetDword(const std::u16string& name, platform::DWORD value) override;
    bool DeleteSubKey(const std::u16string& name) override;

private:
    std::unique_ptr<YProfileKey> document_;
    std::unique_ptr<YProfileKey> key_;
};

// The "CommandBars" key of the layout document on a store of the XML-file back end (the
// configuration folder, root name "Settings"); the document is written when the key is
// destroyed.
std::unique_ptr<YProfileCommandBarsStateKey> OpenCommandBarsLayoutKey(YProfileStore& store);
