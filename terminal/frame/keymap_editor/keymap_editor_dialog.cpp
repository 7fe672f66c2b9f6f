// The keymap editor: the key buttons of the picture, the selection and its mapping text,
// the modifiers and Num Lock, mapping a key, and loading and saving the map.
#include "terminal/frame/keymap_editor/keymap_editor_dialog.h"

#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/keyboard/keyboard_button.h"
#include "linkdesk/keyboard/next_key_dialog.h"
#include "linkdesk/keyboard/selected_key_dialog.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/frame_messages.h"
#include "terminal/frame/keymap_editor/keymap_editor_layout.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Shows a picture of the keyboard on which the user picks a key, sees its mapping and changes it,
// and loads or saves the whole map. A click on a key button reaches OnKeyButton, which selects its
// slot; a click on the key already selected opens the mapping dialog. The button's virtual key
// joined with the modifier bits is the index into keymap_. selectedSlot_ alone does not make a
// selection: SelectedButton also wants the button latched, so callers must expect null. Changes of
// key, modifiers or map are shown through UpdateMappingText, and modified_ decides whether closing
// asks about saving.
constexpr char16_t kEditorCaption[] = u"Keymap Editor";
constexpr char16_t kKeymapFilter[] = u"Keymap Files (*.key)|*.key|All Files (*.*)|*.*||";
constexpr char16_t kUntitled[] = u"untitled.key";
constexpr DWORD kLoadFlags = 0x1014;  // the file must exist
constexpr DWORD kSaveFlags = 0x14;

// The key-button combination of the check boxes (Ctrl 1, Shift 2, Alt 4) as the captions
// show it: the layout gives no other characters under Ctrl or Alt alone.
int DisplayStateOf(int combination) {
    // Ctrl with Shift (3) and Alt with Shift (6) both fall to the default and show the Shift
    // captions. Only Ctrl and Alt together give states of their own, 5 without Shift and 7 with
    // it.
    switch (combination) {
        case 0:
        case KeyboardButton::Ctrl:
        case KeyboardButton::Alt:
            return 0;
        case KeyboardButton::Alt | KeyboardButton::Ctrl:
            return 5;
        case KeyboardButton::Alt | KeyboardButton::Ctrl | KeyboardButton::Shift:
            return 7;
        default:
            return KeyboardButton::Shift;
    }
}

// What an unmapped key types under the combination, as the mapping text shows it: the
// arrows of the Symbol font as arrows, a control character in its escape form.
std::u16string TypedText(const KeyboardButton& button, int combination) {
    const std::u16string cap = button.CapText(combination);
    if (cap.size() == 1 && IsSymbolArrow(cap[0])) {
        return std::u16string(1, SymbolGlyphToUnicode(cap[0]));
    }
    // Only a cap of exactly one character is converted. Longer caps pass through as they are, and
    // so does an empty one, which MappingText relies on to show nothing instead of a pair of
    // quotes.
    if (cap.size() == 1 && (cap[0] < 0x20 || cap[0] == 0x7F)) {
        return button.SendText(combination);
    }
    return cap;
}

std::u16string Quoted(const std::u16string& text) {
    return u"\"" + text + u"\"";
}

// Replaces the first %s only, and returns a format without one unchanged. The inserted text is not
// searched, so a file name that itself contains %s comes out intact.
std::u16string WithInsert(std::u16string format, const std::u16string& insert) {
    const std::size_t at = format.find(u"%s");
    if (at != std::u16string::npos) {
        format.replace(at, 2, insert);
    }
    return format;
}

bool IsChecked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

}  // namespace

// The emulation name "Custom" means the map is read from keymapFile; any other name is looked up
// among the built-in maps. Both ways end in the default map when loading fails, so the editor has
// a map to work on in each case.
KeymapEditorDialog::KeymapEditorDialog(const std::u16string& emulation,
                                       const std::u16string& keymapFile, GlobalConfig* config,
                                       Wnd* parent)
    : Dialog(kTemplateId, parent),
      config_(config),
      fileName_(keymapFile),
      keymap_(std::make_unique<Keymap>()) {
    RegisterTerminalFrameResources();
    if (emulation == u"Custom") {
        YReportMessageParams report;
        if (!keymap_->Load(fileName_, &report)) {
            // A new object, so that nothing read before the failure is left beneath the defaults.
            keymap_ = std::make_unique<Keymap>();
            keymap_->LoadDefault();
        }
        // Also called after a successful load, since the report may still carry a message then.
        ShowLoadReport(report);
    } else if (!LoadBuiltinKeymap(*keymap_, emulation)) {
        keymap_->LoadDefault();
    }
    if (keymap_->ContainsComments() != 0) {
        WarnOfComments();
    }
}

KeymapEditorDialog::~KeymapEditorDialog() = default;

bool KeymapEditorDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    // The modifier state belongs to the KeyboardButton class, not to one button, so a state left
    // by an earlier editor would otherwise show in the new captions.
    KeyboardButton::SetModifier(0);
    BuildKeyboard();
    SetWindowPos(hwnd_, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    LayOutControls();
    UpdateMappingText();
    return true;
}

// Builds the main keys, the modifier keys and the keypad digits, in that order for the first and
// last: the keypad pass looks up the navigation buttons that the first pass put in keyboard_.
// ownedButtons_ owns every button made here, while keyboard_, modifierKeys_ and keypad_ hold plain
// pointers that are valid only as long as it does.
void KeymapEditorDialog::BuildKeyboard() {
    auto make = [this](const KeySlot& slot, bool digit) -> KeyboardButton* {
        std::unique_ptr<KeyboardButton> button;
        if (digit) {
            button = std::make_unique<NumpadButton>(slot.scanCode, slot.extended, slot.caption,
                                                    slot.captionStyle, slot.virtualKey);
        } else {
            button = std::make_unique<KeyboardButton>(slot.scanCode, slot.extended, slot.caption,
                                                      slot.captionStyle, slot.fixedCaption);
        }
        ownedButtons_.push_back(std::move(button));
        return ownedButtons_.back().get();
    };

    const std::span<const KeySlot> keys = KeyboardSlots();
    const std::vector<RECT> keyRects = LayOutKeySlots(keys);
    for (std::size_t slot = 0; slot < keys.size(); ++slot) {
        // A slot that is not a key gets no button but still uses up its index. Button id minus
        // kFirstKeyButtonId is therefore the position in KeyboardSlots, and the pointer in a
        // skipped slot must not be used.
        if (keys[slot].kind != KeySlot::Key) {
            continue;
        }
        KeyboardButton* button = make(keys[slot], false);
        button->Create(WS_CHILD | WS_VISIBLE, keyRects[slot], this,
                       kFirstKeyButtonId + static_cast<UINT>(slot));
        keyboard_[slot].shown = button;
    }

    const std::span<const KeySlot> modifiers = ModifierKeySlots();
    const std::vector<RECT> modifierRects = LayOutKeySlots(modifiers);
    for (std::size_t slot = 0; slot < modifiers.size(); ++slot) {
        if (modifiers[slot].kind != KeySlot::Key) {
            continue;
        }
        KeyboardButton* button = make(modifiers[slot], false);
        // Disabled and without an id of their own, these keys are only part of the picture. The
        // modifiers are set with the check boxes.
        button->Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, modifierRects[slot], this, 0);
        modifierKeys_[slot].shown = button;
    }

    const std::span<const KeySlot> keypad = KeypadSlots();
    const std::vector<RECT> keypadRects = LayOutKeySlots(keypad);
    for (std::size_t slot = 0; slot < keypad.size(); ++slot) {
        if (keypad[slot].kind != KeySlot::Key) {
            continue;
        }
        const auto overlaid = static_cast<std::size_t>(keypad[slot].overlaysSlot);
        KeyboardButton* digit = make(keypad[slot], true);
        // Created hidden, with the same id as the navigation key in its place. A click on either
        // one gives OnKeyButton the same slot, and OnNumlock decides which of the two is in view.
        digit->Create(WS_CHILD, keypadRects[slot], this,
                      kFirstKeyButtonId + static_cast<UINT>(overlaid));
        keypad_[slot] = {keyboard_[overlaid].shown, digit, keyboard_[overlaid].shown};
    }
}

// Places the controls from the fixed dialog size and each control's own size, not from where they
// are now, so it can run any number of times with the same result.
void KeymapEditorDialog::LayOutControls() {
    auto sizeOf = [this](UINT id) {
        RECT rect{};
        GetWindowRect(GetDlgItem(id), &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    };
    auto place = [this, &sizeOf](UINT id, int x, int y) {
        const SIZE size = sizeOf(id);
        MoveWindow(GetDlgItem(id), x, y, size.cx, size.cy, TRUE);
    };
    const int w = sizeOf(IDCANCEL).cx;
    const int h = sizeOf(IDCANCEL).cy;
    const int mw = sizeOf(IDC_KEYMAP_MAP_SELECTED).cx;
    const int mh = sizeOf(IDC_KEYMAP_MAP_SELECTED).cy;
    const SIZE numlock = sizeOf(IDC_KEYMAP_NUMLOCK);
    place(IDC_KEYMAP_ALT, 130, 180);
    place(IDC_KEYMAP_CTRL, 180, 180);
    place(IDC_KEYMAP_SHIFT, 230, 180);
    // The coordinates are the centre of the box: a width of 40 puts its left edge at 552 - 20 =
    // 532.
    place(IDC_KEYMAP_NUMLOCK, 552 - numlock.cx / 2, 22 - numlock.cy / 2);
    // The four buttons form two columns, all measured by the size of Cancel. Load's bottom edge is
    // at kHeight - h - 44 and Cancel's top at kHeight - h - 37, a gap of 7; the columns are 10
    // apart.
    place(IDCANCEL, kWidth - w - 20, kHeight - h - 37);
    place(IDC_KEYMAP_LOAD, kWidth - w - 20, kHeight - 2 * h - 44);
    place(IDC_KEYMAP_SAVE_AS, kWidth - 2 * w - 30, kHeight - h - 37);
    place(IDC_KEYMAP_SAVE, kWidth - 2 * w - 30, kHeight - 2 * h - 44);
    place(IDC_KEYMAP_MAP_SELECTED, 10, kHeight - mh - 37);
    place(IDC_KEYMAP_MAP_A_KEY, mw + 20, kHeight - mh - 37);
    place(IDC_KEYMAP_MAPPING_TITLE, 10, kHeight - 2 * mh - 53);
    place(IDC_KEYMAP_MAPPING, 20, kHeight - 2 * mh - 34);
}

LRESULT KeymapEditorDialog::OnSize(WPARAM, LPARAM) {
    // WM_SIZE can arrive before the dialog's controls exist, and there is nothing to place then.
    if (GetDlgItem(IDCANCEL) != nullptr) {
        LayOutControls();
    }
    return Default();
}

LRESULT KeymapEditorDialog::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    // An etched line above the mapping and the buttons.
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const HGDIOBJ previous = SelectObject(dc, black);
    MoveToEx(dc, 10, kHeight - 116, nullptr);
    LineTo(dc, kWidth - 20, kHeight - 116);
    SelectObject(dc, white);
    MoveToEx(dc, 10, kHeight - 115, nullptr);
    LineTo(dc, kWidth - 20, kHeight - 115);
    // A pen must not be deleted while it is selected into a device context, so the earlier one
    // goes back first.
    SelectObject(dc, previous);
    DeleteObject(black);
    DeleteObject(white);
    EndPaint(hwnd_, &paint);
    return 0;
}

// Gives the button now in view for a keyboard slot. A navigation key that shares its place with a
// keypad digit yields whichever of the two Num Lock shows; other keys yield their own button. The
// slot must not be negative. Keypad entries without a button have a null navigation pointer and
// are passed over.
KeyboardButton* KeymapEditorDialog::SlotButton(int slot) const {
    KeyboardButton* button = keyboard_[static_cast<std::size_t>(slot)].shown;
    for (const Buttons& pad : keypad_) {
        if (pad.navigation != nullptr && pad.navigation == button) {
            return pad.shown;
        }
    }
    return button;
}

// Returns the chosen key only while its visible button is the pressed one and still latched,
// otherwise null. A remembered slot whose button has been released thus counts as no selection.
KeyboardButton* KeymapEditorDialog::SelectedButton() const {
    if (selectedSlot_ < 0) {
        return nullptr;
    }
    KeyboardButton* button = SlotButton(selectedSlot_);
    if (button == nullptr || button != KeyboardButton::PressedButton() || button->state() == 0) {
        return nullptr;
    }
    return button;
}

void KeymapEditorDialog::Select(int slot) {
    selectedSlot_ = slot;
    KeyboardButton* button = SlotButton(slot);
    // OnMapAKey and OnNumlock select without a click on the button, so it may have to be latched
    // here. One that is latched already is left alone.
    if (button != nullptr && (button != KeyboardButton::PressedButton() || button->state() == 0)) {
        button->SetState(1);
    }
}

int KeymapEditorDialog::ModifierBits() const {
    int bits = 0;
    if (IsChecked(GetDlgItem(IDC_KEYMAP_ALT))) {
        bits |= IKeymap::kAlt;
    }
    if (IsChecked(GetDlgItem(IDC_KEYMAP_CTRL))) {
        bits |= IKeymap::kCtrl;
    }
    if (IsChecked(GetDlgItem(IDC_KEYMAP_SHIFT))) {
        bits |= IKeymap::kShift;
    }
    // The extended bit has no check box; it comes from the selected key itself. Without a
    // selection only the check boxes count.
    const KeyboardButton* button = SelectedButton();
    if (button != nullptr && button->IsExtended()) {
        bits |= IKeymap::kExtended;
    }
    return bits;
}

std::u16string KeymapEditorDialog::MappingText() const {
    const KeyboardButton* button = SelectedButton();
    if (button == nullptr) {
        return {};
    }
    const int bits = ModifierBits();
    // The map is indexed by virtual key and modifier bits in one number. For the A key (0x41) with
    // Ctrl ticked, that is 0x41 | IKeymap::kCtrl.
    const int index = button->VirtualKey() | bits;
    const int code = keymap_->GetKeyCode(index);
    switch (code) {
        case IKeymap::kFunctionNone: {
            // An unmapped key shows what it types by itself. mapModifiers turns the map's bits
            // into the combination numbers that the key buttons use.
            const std::u16string typed = TypedText(*button, SelectedKeyDialog::mapModifiers(bits));
            return typed.empty() ? std::u16string() : Quoted(typed);
        }
        case IKeymap::kFunctionSend:
            return Quoted(keymap_->GetKeyValue(index));
        case IKeymap::kFunctionRun:
            return u"RUN(" + Quoted(keymap_->GetKeyValue(index)) + u")";
        default:
            return Keymap::LookupNameByCode(code);
    }
}

// Has to follow any change of selection, modifiers or map, since it refreshes both the text and
// whether a key can be mapped at all.
void KeymapEditorDialog::UpdateMappingText() {
    SetWindowTextW(GetDlgItem(IDC_KEYMAP_MAPPING), MappingText().c_str());
    EnableWindow(GetDlgItem(IDC_KEYMAP_MAP_SELECTED), SelectedButton() != nullptr ? TRUE : FALSE);
}

void KeymapEditorDialog::OnKeyButton(UINT id) {
    const int slot = static_cast<int>(id - kFirstKeyButtonId);
    // The slot number alone is not enough: if the button is no longer latched, the click selects
    // the key again instead of opening the dialog.
    if (slot == selectedSlot_ && SelectedButton() != nullptr) {
        OnMapSelectedKey();
        return;
    }
    Select(slot);
    UpdateMappingText();
}

void KeymapEditorDialog::OnModifierChanged() {
    LayOutControls();
    const int combination = SelectedKeyDialog::mapModifiers(ModifierBits());
    const int state = DisplayStateOf(combination);
    // Ticking Ctrl alone keeps display state 0, so no caption needs repainting. The mapping text
    // is still refreshed below, because the index into the map did change.
    if (state != displayState_) {
        displayState_ = state;
        KeyboardButton::SetModifier(state);
        const std::span<const KeySlot> keys = KeyboardSlots();
        for (std::size_t slot = 0; slot < keys.size(); ++slot) {
            // Tests the kind first, because slots that are not keys have no button to repaint.
            // Fixed captions look the same in each state.
            if (keys[slot].kind == KeySlot::Key && !keys[slot].fixedCaption) {
                InvalidateRect(keyboard_[slot].shown->GetSafeHwnd(), nullptr, FALSE);
            }
        }
    }
    UpdateMappingText();
}

void KeymapEditorDialog::OnNumlock() {
    numlock_ = IsChecked(GetDlgItem(IDC_KEYMAP_NUMLOCK));
    // Must be read before the buttons are swapped. Afterwards SlotButton returns the newly shown
    // button, which is not the pressed one, and the selection would seem to be gone.
    const bool selectedWasLatched = SelectedButton() != nullptr;
    for (Buttons& pad : keypad_) {
        if (pad.digit == nullptr) {
            continue;
        }
        ShowWindow(pad.shown->GetSafeHwnd(), SW_HIDE);
        pad.shown = numlock_ ? pad.digit : pad.navigation;
        ShowWindow(pad.shown->GetSafeHwnd(), SW_SHOW);
    }
    if (selectedWasLatched) {
        // Latches the button that took the old one's place, so the same slot stays selected.
        Select(selectedSlot_);
    }
    UpdateMappingText();
}

void KeymapEditorDialog::OnMapSelectedKey() {
    KeyboardButton* button = SelectedButton();
    if (button == nullptr) {
        return;
    }
    SelectedKeyDialog dialog(config_, keymap_.get(), button, ModifierBits(), this);
    // On IDABORT both the text and modified_ stay as they were.
    if (dialog.DoModal() != IDABORT) {
        // Joined with the old value, so that a visit to the dialog without a change does not hide
        // earlier unsaved ones.
        modified_ = modified_ || dialog.keymapWasModified();
        UpdateMappingText();
    }
}

// Lets the user press the key to map instead of finding it in the picture. The pressed key is
// selected, its modifiers are copied to the check boxes, and the mapping dialog then opens as if
// the key had been chosen by hand.
void KeymapEditorDialog::OnMapAKey() {
    NextKeyDialog dialog(this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const int bits = dialog.GetModifiers();
    const int slot = FindKeyboardSlot(dialog.GetScanCode(), (bits & IKeymap::kExtended) != 0);
    // The pressed key has no place in the picture, so there is nothing to select.
    if (slot < 0) {
        return;
    }
    Select(slot);
    if (KeyboardButton* button = SelectedButton()) {
        SetFocus(button->GetSafeHwnd());
    }
    auto check = [this](UINT id, bool on) {
        SendMessageW(GetDlgItem(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    };
    check(IDC_KEYMAP_ALT, (bits & IKeymap::kAlt) != 0);
    check(IDC_KEYMAP_CTRL, (bits & IKeymap::kCtrl) != 0);
    check(IDC_KEYMAP_SHIFT, (bits & IKeymap::kShift) != 0);
    // BM_SETCHECK does not send the click notification that a user's tick does, so the captions
    // and the mapping text must be updated by hand before the dialog opens.
    OnModifierChanged();
    OnMapSelectedKey();
}

void KeymapEditorDialog::OnLoad() {
    FileDialog dialog(true, {}, u"*.key", kLoadFlags, kKeymapFilter, this);
    dialog.title = u"Load";
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // The chosen file replaces the map only when it could be read: a file that fails
    // leaves the map being edited as it was.
    auto loaded = std::make_unique<Keymap>();
    YReportMessageParams report;
    if (loaded->Load(dialog.GetPathName(), &report)) {
        keymap_ = std::move(loaded);
        fileName_ = dialog.GetPathName();
        if (keymap_->ContainsComments() != 0) {
            WarnOfComments();
        }
    }
    // Called for success and failure alike; a report with code 0 shows nothing.
    ShowLoadReport(report);
    UpdateMappingText();
}

void KeymapEditorDialog::OnSave() {
    if (fileName_.empty()) {
        SaveAs();
        return;
    }
    SaveTo(fileName_);
}

void KeymapEditorDialog::OnSaveAs() {
    SaveAs();
}

// Returns true only once a file has been written, which OnCancel relies on before it closes. After
// a failure it can hand over to SaveAs, which calls back here with the new name; the two alternate
// until a save works or the user gives up.
bool KeymapEditorDialog::SaveTo(const std::u16string& path) {
    // Without a config the map is saved in the non-Unicode form.
    const bool unicode = config_ != nullptr && config_->Get(opt::global::SaveKeymapsAsUnicode);
    if (keymap_->Save(path, unicode)) {
        modified_ = false;
        return true;
    }
    const std::u16string question =
        WithInsert(u"Unable to save: %s\n\nSave to a different filename?", path);
    if (MessageBoxW(hwnd_, question.c_str(), kEditorCaption, MB_OKCANCEL | MB_ICONEXCLAMATION) !=
        IDOK) {
        return false;
    }
    return SaveAs();
}

bool KeymapEditorDialog::SaveAs() {
    FileDialog dialog(false, u"key", fileName_.empty() ? kUntitled : fileName_, kSaveFlags,
                      kKeymapFilter, this);
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    // Only a full path is a place the user chose: a bare name would land in whatever folder
    // the program happens to run in.
    const std::u16string chosen = dialog.GetPathName();
    if (chosen.empty() || chosen.front() != u'/') {
        return false;
    }
    fileName_ = chosen;
    return SaveTo(fileName_);
}

// Closes at once when nothing has changed, otherwise asks first. Yes closes only if the save
// succeeded, so a failed or cancelled save leaves the editor open with its changes; No closes
// without saving.
void KeymapEditorDialog::OnCancel() {
    if (!modified_) {
        Dialog::OnCancel();
        return;
    }
    const std::u16string question =
        WithInsert(u"Save changes to %s ?", fileName_.empty() ? kUntitled : fileName_);
    switch (
        MessageBoxW(hwnd_, question.c_str(), kEditorCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (fileName_.empty() ? SaveAs() : SaveTo(fileName_)) {
                Dialog::OnCancel();
            }
            break;
        case IDNO:
            Dialog::OnCancel();
            break;
        default:
            break;
    }
}

void KeymapEditorDialog::ShowLoadReport(const YReportMessageParams& report) const {
    if (report.GetCode() == 0) {
        return;
    }
    // The key-map reader's reports are the library's messages.
    YReportMessageParams shown(report.GetCode(), GetLinkdeskModule());
    // The report is rebuilt with the library's module so that its text is found there. The inserts
    // are copied in their order, since the message text refers to them by position.
    for (int insert = 0; insert < report.GetInsertCount(); ++insert) {
        shown.AddInsert(report.GetInserts()[insert]);
    }
    // The two top bits of a message code give its severity, and both set means an error.
    // 0xC0000005 gets the error icon, while 0x80000005 leaves 0x80000000 after the mask and gets
    // the exclamation mark.
    MessageBoxW(hwnd_, shown.GetText(), kEditorCaption,
                (report.GetCode() & 0xC0000000) == 0xC0000000 ? MB_ICONERROR : MB_ICONEXCLAMATION);
}

void KeymapEditorDialog::WarnOfComments() const {
    YReportMessageParams warning(KME_W_KEYMAP_COMMENTS);
    MessageBoxW(hwnd_, warning.GetText(), kEditorCaption, MB_OK | MB_ICONEXCLAMATION);
}

const MessageMap* KeymapEditorDialog::ThisMessageMap() {
    // The range for key buttons ends at offset 123. A keyboard layout with slots beyond that needs
    // a wider range, or clicks on those keys will not reach OnKeyButton.
    static const MessageMapEntry entries[] = {
        MapMessage<&KeymapEditorDialog::OnSize>(WM_SIZE),
        MapMessage<&KeymapEditorDialog::OnPaint>(WM_PAINT),
        MapCommandRange<&KeymapEditorDialog::OnKeyButton>(kFirstKeyButtonId,
                                                          kFirstKeyButtonId + 123),
        MapCommand<&KeymapEditorDialog::OnModifierChanged>(IDC_KEYMAP_ALT),
        MapCommand<&KeymapEditorDialog::OnModifierChanged>(IDC_KEYMAP_CTRL),
        MapCommand<&KeymapEditorDialog::OnModifierChanged>(IDC_KEYMAP_SHIFT),
        MapCommand<&KeymapEditorDialog::OnNumlock>(IDC_KEYMAP_NUMLOCK),
        MapCommand<&KeymapEditorDialog::OnMapSelectedKey>(IDC_KEYMAP_MAP_SELECTED),
        MapCommand<&KeymapEditorDialog::OnMapAKey>(IDC_KEYMAP_MAP_A_KEY),
        MapCommand<&KeymapEditorDialog::OnLoad>(IDC_KEYMAP_LOAD),
        MapCommand<&KeymapEditorDialog::OnSave>(IDC_KEYMAP_SAVE),
        MapCommand<&KeymapEditorDialog::OnSaveAs>(IDC_KEYMAP_SAVE_AS),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}
