// RecordingFrame: a frame role for tests that answers its states from settable fields and
// logs what it is asked to do (sizing, caption, icon, button bar, flash, menus); the status
// text is kept.
#pragma once

#include <functional>
#include <string>

#include "terminal/emulation/display/term_frame.h"
#include "terminal/emulation/display/testing/recording_log.h"

// The answers a frame gives while the view is sized.
struct FrameStates {
    bool resizeToTerminal = false;
    bool placing = false;
    bool zoomed = false;
    bool zoomedAtSysCommand = false;
    bool shownMinimized = false;
    bool resizing = false;
};

class RecordingFrame : public ITermFrame {
public:
    explicit RecordingFrame(RecordingLog& log) : log_(log) {}

    FrameStates frame;
    int maxClientWidth = 1024;
    int maxClientHeight = 768;
    // ResizeTerminal: called when set; its answer is the frame's (true when unset).
    std::function<bool(int rows, int columns)> onResizeTerminal;
    // The status text; statusIdle while the frame shows its idle text.
    std::u16string statusText;
    bool statusIdle = true;

    bool IsFrameResizeToTerminal() override { return frame.resizeToTerminal; }
    bool IsFramePlacing() override { return frame.placing; }
    bool IsFrameZoomed() override { return frame.zoomed; }
    bool WasFrameZoomedAtSysCommand() override { return frame.zoomedAtSysCommand; }
    bool WasFrameShownMinimized() override { return frame.shownMinimized; }
    bool IsFrameResizing() override { return frame.resizing; }
    void ResizeFrameToTerminal(int width, int height, int flag) override;
    void FitFontToSize(int width, int height) override;
    void GetAvailableTerminalSize(int& width, int& height) override;
    void RecreateFontsFromDocument() override { Log("RecreateFontsFromDocument"); }
    bool ResizeTerminal(int rows, int columns) override;
    void UpdateFrameIcon() override { Log("UpdateFrameIcon"); }
    void SelectButtonMap(const YUnicodeString& name) override;
    void SetFrameTitle(const YUnicodeString& text) override;
    void FlashFrame() override { Log("FlashFrame"); }
    void SetStatusText(const char16_t* text) override;
    YUnicodeString GetStatusText() override;
    void TrackContextMenu(int x, int y) override;
    void ShowRightClickPopupDialog() override { Log("ShowRightClickPopupDialog"); }

private:
    void Log(std::string line) { log_.calls.push_back(std::move(line)); }

    RecordingLog& log_;
};
