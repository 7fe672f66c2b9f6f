// FrameSizing: the main frame's size around the terminal and its placement. The window takes
// exactly the terminal's area plus what its bars, frame and scroll bars need, a user's
// resizing goes in whole cells (the window manager's resize increments), and the placement is
// saved on every move and size and taken back from the session's or the global "Window
// Placement".
#pragma once

#include <optional>

#include "platform/window/window_types.h"

namespace platform {
class FrameWnd;
struct CREATESTRUCTW;
struct MINMAXINFO;
struct WINDOWPLACEMENT;
}  // namespace platform

class FrameStatusBar;
class IFrameDocument;
struct FrameStartOptions;

// What the sizing asks of its frame's window modes.
class IFrameSizingSite {
public:
    virtual bool IsFullScreen() const = 0;
    // Into full screen or out of it (a session saved in full screen opens in full screen).
    virtual void ToggleFullScreen() = 0;
    // "Disable Resize" of the first session: the user cannot change the size.
    virtual bool IsResizeDisabled() const = 0;

protected:
    ~IFrameSizingSite() = default;
};

class FrameSizing {
public:
    FrameSizing(platform::FrameWnd& frame, IFrameSizingSite& site, const FrameStatusBar& status,
                const FrameStartOptions& options)
        : frame_(frame), site_(site), status_(status), options_(options) {}

    void SetDocument(IFrameDocument* document) { document_ = document; }
    // The window opens with a session moved from another window: its cursor stays where it
    // is when the window first shows (otherwise the active session's cursor goes home).
    void SetKeepCursor(bool keep) { keepCursor_ = keep; }

    // The outer size of the window around a terminal area of width x height pixels, with the
    // bars shown now; (0, 0) while the window is minimized.
    platform::SIZE CalcFrameSizeForTerminal(int width, int height);
    // Remembers the terminal's size (when both are non-zero) and fits the window around it;
    // with dontMove it only computes the size.
    void ResizeToTerminal(int width, int height, bool dontMove);
    void RefitToTerminal();
    // True while a placement is applied (the window's own size then comes with it).
    bool IsPlacing() const { return placing_; }
    // Takes the placement saved for the active session (or the global one); with usePosition
    // the session's fixed position. A session saved in full screen opens in full screen.
    void SetWindowPlacementFromConfig(bool usePosition);
    // Gives the window a placement, as a placement being applied.
    void ApplyPlacement(const platform::WINDOWPLACEMENT& placement);
    // True once the window was first activated.
    bool IsActivated() const { return activated_; }

    // The window's life: its initial size and position (before it is made), where it was
    // made, its activation (the show command the first one uses, then what follows it), and
    // its moves and sizes.
    void PlaceInitially(platform::CREATESTRUCTW& create);
    void RecordCreatedPlace();
    int FirstShowCommand(int showCommand) const;
    void AfterActivateFrame(int showCommand);
    void OnActivate(bool active);
    void OnMove();
    void SavePlacement();
    void OnGetMinMaxInfo(platform::MINMAXINFO* limits) const;

private:
    // The window's client size minus the terminal's area, and the cell the terminal counts in.
    void UpdateResizeIncrements();
    // Once, when the window is first activated: the placement the document asked for while
    // the window was not shown yet, or the Default session's saved placement.
    void OnFirstActivation();
    platform::HWND Window() const;

    platform::FrameWnd& frame_;
    IFrameSizingSite& site_;
    const FrameStatusBar& status_;
    const FrameStartOptions& options_;
    IFrameDocument* document_ = nullptr;
    // The terminal's area the window fits, and the re-entry guards of moving it.
    platform::SIZE terminalSize_{};
    platform::SIZE computedSize_{};
    bool refitting_ = false;
    bool placing_ = false;
    bool activated_ = false;
    // A placement the document asked for before the first activation (usePosition then).
    std::optional<bool> pendingPlacement_;
    // Set for a window opened with a moved session.
    bool keepCursor_ = false;
    // Where the window was made: one its opener moved elsewhere keeps that place.
    platform::POINT createdAt_{};
};
