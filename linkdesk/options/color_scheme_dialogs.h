// The colour-scheme editor (ColorSchemesDialog) and the prompt for a new scheme's name
// (NewColorSchemeDialog), opened by the global colour-scheme page and the session's
// appearance page.
//
// The editor works on its own copy of the scheme (editedScheme) and shows it live in the
// preview (color_schemes_ctrl.h). The attribute list picks one attribute; the two colour
// buttons show the colour of the attributes an edit applies to (light grey when they
// differ, the button face when none is selected) and open the colour chooser with the
// global custom colours, starting from the foreground (or background) of the attribute
// chosen in the list (light grey without one). A colour chosen with OK goes, as the nearest
// colour the display shows, to every attribute the edit applies to; Cancel changes nothing.
// The scheme "Windows" shows the system's colours, so its colour buttons are disabled; its
// switches stay editable. The check boxes change the scheme's switches at once. OK and
// Cancel only close: the caller takes editedScheme when it differs from its saved record.
#pragma once

#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/options/color_schemes_ctrl.h"

class GlobalConfig;

class ColorSchemesDialog : public YPluginDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 11413;
    static constexpr platform::UINT kAttributeListId = 1280;
    static constexpr platform::UINT kPreviewPlaceId = 1278;
    static constexpr platform::UINT kForegroundId = 1007;
    static constexpr platform::UINT kBackgroundId = 1008;
    static constexpr platform::UINT kAdvancedId = 1033;
    static constexpr platform::UINT kOverstrikeBoldId = 1009;
    static constexpr platform::UINT kShowUnderlineId = 1284;
    static constexpr platform::UINT kEnableBlinkId = 1285;
    // What a colour button shows for attributes of different colours.
    static constexpr platform::COLORREF kMixedColor = 0xC0C0C0;

    // `config` keeps the chooser's custom colours; `blinkInterval` in milliseconds (0: the
    // default).
    ColorSchemesDialog(const ProfileColorScheme& scheme, GlobalConfig* config,
                       platform::UINT blinkInterval);

    bool OnInitDialog() override;

    ColorSchemesCtrl& GetPreview() { return preview_; }
    // The colour a button shows now.
    platform::COLORREF ShownColor(bool foreground) const;

    ProfileColorScheme editedScheme;

private:
    void OnAttributeChanged();
    platform::LRESULT OnPreviewChanged(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnDrawItem(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnForeground() { ChooseColor(true); }
    void OnBackground() { ChooseColor(false); }
    void OnAdvanced();
    void OnOverstrikeBold() { TakeSwitch(kOverstrikeBoldId, 1); }
    void OnShowUnderline() { TakeSwitch(kShowUnderlineId, 2); }
    void OnEnableBlink() { TakeSwitch(kEnableBlinkId, 3); }
    // The switch byte takes the box's state.
    void TakeSwitch(platform::UINT boxId, int switchIndex);

    void FillAttributeList();
    void ChooseColor(bool foreground);
    void RepaintColorButtons();

    GlobalConfig* globalConfig_;
    // Shows 2 or 8 attributes, as the dialog lists them.
    ColorSchemesCtrl preview_;
};

class NewColorSchemeDialog : public YPluginDialog {
public:
    static constexpr platform::UINT kTemplateId = 11412;
    static constexpr platform::UINT kNameId = 1288;

    explicit NewColorSchemeDialog(platform::Wnd* parent);

    void DoDataExchange(platform::DataExchange* exchange) override;

    // The name as typed (not trimmed or checked: the caller refuses names a scheme cannot
    // have).
    YUnicodeString name;
};
