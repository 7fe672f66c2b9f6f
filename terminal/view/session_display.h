// SessionDisplay: a window's terminal session as the terminal display sees it
// (IDisplaySession): its screen, cursor look, palette, connection state and terminal
// options, and the view state the display keeps for the session while its tab is hidden.
//
// The view keeps one per session it has shown, holding the session by a counted reference,
// so that a tab's selection and scroll position survive tab switches. Used only on the
// window's thread.
#pragma once

#include "foundation/counted_object.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/session_view_state.h"

class TermSession;

class SessionDisplay final : public YUnknown<IDisplaySession> {
public:
    static YUnknownPointer<SessionDisplay> Create(TermSession& session);

    TermSession& Session() const { return *session_.Get(); }

    TermScreen& GetScreen() override;
    SessionViewState& GetViewState() override { return viewState_; }
    bool HasConnection() override;
    bool IsConnected() override;
    void SetInputPaused(bool paused) override;
    bool GetCursorBlink() override;
    void SetCursorBlink(bool on) override;
    int GetCursorStyle() override;
    void SetCursorStyle(int style) override;
    void GetPalette(DisplayPalette& palette) override;
    void GetDisplayOptions(DisplaySessionOptions& options) override;
    YUnicodeString GetColorSchemeName() override;
    std::shared_ptr<const UserFontMap> LoadUserFontMap() override;
    void SaveCurrentSize(int rows, int columns) override;
    YUnicodeString GetWindowTitle() override;
    YUnicodeString GetButtonBarName() override;
    platform::BYTE GetTabStatusFlag() override;
    void SetTabStatusFlag(platform::BYTE value) override;
    bool IsLocked() override;
    int GetWordStart(int row, int column) override;
    int GetWordEnd(int row, int column) override;
    void SendRaw(const char* bytes, std::size_t length) override;
    int GetMouseTrackingMode() override;

private:
    explicit SessionDisplay(TermSession& session);

    YUnknownPointer<TermSession> session_;
    SessionViewState viewState_;
};
