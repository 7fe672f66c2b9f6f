// WindowSettings: a session's settings in the window: applying them to the session and the
// view, the terminal's size and columns, the views' update hints, the font's character set and
// the frame's shortcuts.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>

#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/term_session.h"

class TermDoc;

class WindowSettings final : public ISettingsInWindow {
public:
    explicit WindowSettings(TermDoc& document) : document_(document) {}
    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;

    void SetColumns80();
    void SetColumns132();
    bool ResizeTerminal(int rows, int columns);
    int GetViewUpdate(int& value, std::u16string& name) override;
    bool IsColumnMode132() override;
    void ReloadDefaultAccelerator() override;
    bool ApplySessionSettings(TermSession& session) override;
    bool ApplySessionSettings(TermSession& session, SessionConfig& config, bool force,
                              bool geometryFromConfig);
    void SetTerminalSize(int rows, int columns, int scrollback);
    // A session that arrives from another window takes this window's geometry: the opening
    // configuration's "Rows", "Cols" and "Scrollback"; in a maximised window, which keeps
    // no size in its configuration, the rows and columns its other tabs show.
    void ResizeToWindowGeometry(TermSession& session);
    int GetAcceleratorKind() const;
    // The configuration's font against the session's encoding: 0xE100001B when the
    // encoding cannot show the font's character set (the settings stay applied).
    void CheckFontCharset(TermSession& session, SessionConfig& config,
                          const platform::LOGFONTW& font);
    // The frame's shortcuts for the active session's "CUA Copy Paste" (table 131 with it,
    // 128 without) and the window's custom shortcuts; built again only when that option
    // changed or the session's terminal settings have not had them built yet.
    void UpdateDefaultAccelerator();
    void SetColumns(int columns);
    // No update is announced to the views any more (a session reset in place).
    void ForgetViewUpdate();
    // Stores the hint the views read (GetViewUpdate) and updates them.
    void UpdateViews(int kind, int value, const std::u16string& name = {});

private:
    TermDoc& document_;
    // The window runs in 132-column mode; the update the views read (TermDoc::ViewUpdate).
    bool columnMode132_ = false;
    int viewUpdateKind_ = 0;
    int viewUpdateValue_ = 0;
    std::u16string viewUpdateName_;
};
