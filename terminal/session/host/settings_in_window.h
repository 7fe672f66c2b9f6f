// ISettingsInWindow: a session's settings as its window applies them: the accelerators of
// "CUA Copy Paste", changed settings applied to a session and its window, the update the
// document announced before it updated its views, and the 132-column mode. The view and the
// frame's menus find it on the window's document. NullSettingsInWindow applies nothing.
//
// Every call comes on the window's thread.
#pragma once

#include <string>

class TermSession;

class ISettingsInWindow {
public:
    // "CUA Copy Paste" changed: the accelerators are loaded again.
    virtual void ReloadDefaultAccelerator() = 0;
    // Applies the session's changed settings to it and its window; true when the view must
    // be laid out again.
    virtual bool ApplySessionSettings(TermSession& session) = 0;
    // The update the document announced before it updated its views: kind 0 nothing, 1 the
    // resize mode (value), 2 the column count (value), 3 the colour scheme (name), 4 the
    // font, 5 a search found text.
    virtual int GetViewUpdate(int& value, std::u16string& name) = 0;
    // The window runs in 132-column mode (the narrow font is chosen then).
    virtual bool IsColumnMode132() = 0;

protected:
    ~ISettingsInWindow() = default;
};

class NullSettingsInWindow : public ISettingsInWindow {
public:
    virtual ~NullSettingsInWindow() = default;

    void ReloadDefaultAccelerator() override {}
    bool ApplySessionSettings(TermSession&) override { return false; }
    int GetViewUpdate(int& value, std::u16string& name) override {
        value = 0;
        name.clear();
        return 0;
    }
    bool IsColumnMode132() override { return false; }
};
