// IFrameToolsDocument: what the frame's tools and custom commands ask of the window's
// document: the active session's key map for the keymap editor, its button functions and
// button bar, its connection's public-key assistant, and a session connected in a tab.
// NullFrameToolsDocument answers as a document without an active session.
//
// Every call comes on the window's thread.
#pragma once

#include <string>

class IPublicKeyAssistant;
class ISessionConfig;

class IFrameToolsDocument {
public:
    // The key map the keymap editor starts from: the active session's "Keymap Name" and,
    // for "Custom", its "Keymap Filename" with path variables expanded (else empty); false
    // without an active session or while it is locked.
    virtual bool GetActiveKeymap(std::u16string& name, std::u16string& file) = 0;
    // The active session takes the key map "Custom" from the file (read again when it is the
    // file it has, so that edits take effect).
    virtual void LoadActiveCustomKeymap(const std::u16string& file) = 0;
    // The active session carries out a button's function as it does a mapped key's (the
    // key-function code and the text it runs); false without an active session or while
    // it is locked.
    virtual bool RunButtonFunction(int code, const std::u16string& text) = 0;
    // The active session shows the button bar of that name ("User Button Bar Name").
    virtual void SetActiveButtonBarName(const std::u16string& name) = 0;
    // The active connection's public-key assistant (public_key_assistant.h); null without
    // an active session, while it is not connected or when its connection has none.
    virtual IPublicKeyAssistant* GetPublicKeyAssistant() = 0;
    // Connects the configuration in the active tab when that can be reused, else in a new
    // tab; `title` names the tab when not empty.
    virtual bool ConnectInTab(ISessionConfig& config, bool forceNewTab,
                              const std::u16string& title) = 0;

protected:
    ~IFrameToolsDocument() = default;
};

// A document without an active session as the frame's tools see it.
class NullFrameToolsDocument : public IFrameToolsDocument {
public:
    virtual ~NullFrameToolsDocument() = default;

    bool GetActiveKeymap(std::u16string& name, std::u16string& file) override {
        name.clear();
        file.clear();
        return false;
    }
    void LoadActiveCustomKeymap(const std::u16string&) override {}
    bool RunButtonFunction(int, const std::u16string&) override { return false; }
    void SetActiveButtonBarName(const std::u16string&) override {}
    IPublicKeyAssistant* GetPublicKeyAssistant() override { return nullptr; }
    bool ConnectInTab(ISessionConfig&, bool, const std::u16string&) override { return false; }
};
