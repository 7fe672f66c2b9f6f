// Fakes of the display's services for tests: a counted session that owns a screen and its
// view state, the global options and the program's command line, each answering from
// settable fields and recording what it is told.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/counted_object.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/session_view_state.h"
#include "terminal/emulation/screen/term_screen.h"

struct FakeDisplaySessionSettings {
    int rows = 24;
    int columns = 80;
    int lineCapacity = 132;
    int scrollback = 100;
    bool colorArrays = true;
    bool schemeOverrides = false;
};

// A counted session that owns a screen; make it with Create.
class FakeDisplaySession final : public YUnknown<IDisplaySession> {
public:
    static YUnknownPointer<FakeDisplaySession> Create(
        const FakeDisplaySessionSettings& settings = {});

    // The palette colour that the fake gives an index: distinct for every index.
    static COLORREF DefaultPalette(int index) {
        return 0x00A00000u | static_cast<COLORREF>(index & 0xFF);
    }

    // Counts the lookups in screenReads.
    TermScreen& GetScreen() override {
        ++screenReads;
        return screen_;
    }
    SessionViewState& GetViewState() override { return viewState_; }
    bool HasConnection() override { return hasConnection; }
    bool IsConnected() override { return connected; }
    void SetInputPaused(bool paused) override;
    bool GetCursorBlink() override { return cursorBlink; }
    void SetCursorBlink(bool on) override { cursorBlink = on; }
    int GetCursorStyle() override { return cursorStyle; }
    void SetCursorStyle(int style) override { cursorStyle = style; }
    // Counts the copies in paletteCopies.
    void GetPalette(DisplayPalette& out) override;
    // Counts the reads in optionReads.
    void GetDisplayOptions(DisplaySessionOptions& out) override {
        ++optionReads;
        out = options;
    }
    YUnicodeString GetColorSchemeName() override { return colorSchemeName; }
    std::shared_ptr<const UserFontMap> LoadUserFontMap() override;
    void SaveCurrentSize(int rows, int columns) override;
    YUnicodeString GetWindowTitle() override { return windowTitle; }
    YUnicodeString GetButtonBarName() override { return buttonBarName; }
    platform::BYTE GetTabStatusFlag() override { return tabStatusFlag; }
    void SetTabStatusFlag(platform::BYTE value) override { tabStatusFlag = value; }
    bool IsLocked() override { return locked; }
    // Words are runs of letters, digits and '_', or of spaces; any other byte stands alone.
    int GetWordStart(int row, int column) override;
    int GetWordEnd(int row, int column) override;
    void SendRaw(const char* bytes, std::size_t length) override { sent.append(bytes, length); }
    int GetMouseTrackingMode() override { return mouseTrackingMode; }

    // Settable state.
    DisplaySessionOptions options;
    bool hasConnection = true;
    bool connected = true;
    bool inputPaused = false;
    bool cursorBlink = true;
    int cursorStyle = 0;
    DisplayPalette palette{};
    YUnicodeString colorSchemeName;
    std::shared_ptr<const UserFontMap> userFontMap;
    YUnicodeString windowTitle;
    YUnicodeString buttonBarName;
    platform::BYTE tabStatusFlag = 0;
    bool locked = false;
    int mouseTrackingMode = 0;

    // Recorded: pause changes ("pause", "resume"), saved sizes ("30x100"), font-map loads.
    std::vector<std::string> events;
    std::string sent;
    int fontMapLoads = 0;
    int paletteCopies = 0;
    int optionReads = 0;
    int screenReads = 0;

private:
    explicit FakeDisplaySession(const FakeDisplaySessionSettings& settings);

    TermScreen screen_;
    SessionViewState viewState_;
};

class FakeDisplayOptions : public IDisplayOptions {
public:
    bool GetUseSystemCaret() override { return useSystemCaret; }
    bool GetFocusDoesNotAffectBlink() override { return focusDoesNotAffectBlink; }
    // The scheme of that name (case-insensitive), else the "Monochrome" entry, else the
    // default record.
    TermColorScheme FindColorScheme(const YUnicodeString& name) override;
    bool GetCopyOnSelect() override { return copyOnSelect; }
    bool GetPasteOnMiddleButton() override { return pasteOnMiddleButton; }
    bool GetPasteOnRightButton() override { return pasteOnRightButton; }
    bool GetRightClickPopupShown() override { return rightClickPopupShown; }

    bool useSystemCaret = false;
    bool focusDoesNotAffectBlink = false;
    bool copyOnSelect = false;
    bool pasteOnMiddleButton = false;
    bool pasteOnRightButton = false;
    bool rightClickPopupShown = true;
    std::vector<std::pair<YUnicodeString, TermColorScheme>> schemes;
};

class FakeDisplayCommandLine : public IDisplayCommandLine {
public:
    int GetMaxCols() override { return maxCols; }
    YUnicodeString GetColorSchemeName() override { return colorScheme; }
    bool IsNoSelect() override { return noSelect; }

    int maxCols = 132;
    YUnicodeString colorScheme;
    bool noSelect = false;
};
