// The message box dialog.
#include "platform/dialogs/message_box_dialog.h"

#include <algorithm>

#include "platform/controls/common_controls.h"
#include "platform/controls/static_control.h"
#include "platform/dialogs/dialog_placement.h"
#include "platform/framework/message_box.h"
#include "platform/framework/monitors.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/shell_execute.h"
#include "platform/framework/window_centring.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {
namespace {

// The layout in pixels (the dialog font's cells are 6 x 13).
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMinimumTextWidth = 120;
constexpr int kTextSlack = 4;

// Null stands for a box without an icon. The constructor, OnInitDialog and Arrange each ask here,
// so they agree on whether the icon item exists.
const char16_t* IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return IDI_ERROR;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONWARNING:
            return IDI_WARNING;
        case MB_ICONINFORMATION:
            return IDI_INFORMATION;
        default:
            return nullptr;
    }
}

// The text with every word wider than `width` broken by line feeds where the line is
// full, so that a long path or a name without spaces wraps like the words around it.
std::u16string BreakLongWords(HWND window, const std::u16string& text, int width) {
    const auto widthOf = [window](std::u16string_view part) {
        return static_cast<int>(MeasureText(window, std::u16string(part), 0).cx);
    };
    std::u16string shown;
    std::size_t start = 0;
    while (start < text.size()) {
        // A word ends at a space or a line feed. Two separators in a row give an empty word, which
        // needs no measuring.
        std::size_t end = text.find_first_of(u" \n", start);
        end = end == std::u16string::npos ? text.size() : end;
        std::u16string_view word(text.data() + start, end - start);
        int wordWidth = word.empty() ? 0 : widthOf(word);
        // A single character is left whole even when it is wider than the limit; otherwise the
        // loop could not end.
        while (wordWidth > width && word.size() > 1) {
            // A first guess from the word's mean character width, then a few steps to the
            // longest part that fits.
            std::size_t fits = std::clamp<std::size_t>(
                word.size() * static_cast<std::size_t>(width) / static_cast<std::size_t>(wordWidth),
                1, word.size() - 1);
            // For 40 characters measuring 400 pixels and a width of 150, the guess is 40 * 150 /
            // 400 = 15. Wide characters at the front can make that too long, so it shrinks, but
            // not below 1, which keeps the outer loop moving.
            while (fits > 1 && widthOf(word.substr(0, fits)) > width) {
                --fits;
            }
            // The guess can also be too short, so it grows while the next character fits. At least
            // one character stays for the rest, since the whole word is known to be too wide.
            while (fits + 1 < word.size() && widthOf(word.substr(0, fits + 1)) <= width) {
                ++fits;
            }
            shown.append(word.substr(0, fits));
            shown += u'\n';
            word.remove_prefix(fits);
            wordWidth = widthOf(word);
        }
        shown.append(word);
        // The separator is copied as it was; the last word has none when the text ends with it.
        if (end < text.size()) {
            shown += text[end];
        }
        start = end + 1;
    }
    return shown;
}

bool HasButton(const std::vector<MessageBoxButton>& buttons, int id) {
    return std::any_of(buttons.begin(), buttons.end(),
                       [id](const MessageBoxButton& button) { return button.id == id; });
}

}  // namespace

// The order matters beyond the display: the constructor picks the default button by its position.
// An unlisted type gives a lone OK, so the result is not empty.
std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
        case MB_YESNO:
            return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
        case MB_CANCELTRYCONTINUE:
            return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}};
        default:
            return {{IDOK, u"OK"}};
    }
}

const MessageMap* MessageBoxDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommandRange<&MessageBoxDialog::OnButton>(IDOK, IDCONTINUE),
    };
    static const MessageMap map = MessageMap::Of<StandardDialog>(entries);
    return &map;
}

MessageBoxDialog::MessageBoxDialog(HWND owner, std::u16string text, std::u16string caption,
                                   UINT type)
    : StandardDialog(std::move(caption), 100, 50),
      text_(std::move(text)),
      type_(type),
      buttons_(MessageBoxButtons(type)) {
    SetOwnerWindow(owner);
    // The items' places are set when the text is measured (Arrange).
    const std::size_t defaultIndex =
        std::min<std::size_t>((type & MB_DEFMASK) >> 8, buttons_.size() - 1);
    // The default index counts from 0: MB_DEFBUTTON2 is 0x100, and shifting it by 8 gives 1. An
    // index past the end is clamped, so MB_DEFBUTTON4 with Yes and No makes No the default.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        layout_.Button(buttons_[i].text, static_cast<UINT>(buttons_[i].id), Place{0, 0, 50, 14},
                       i == defaultIndex);
    }
    if (IconOf(type) != nullptr) {
        layout_.Add(WC_STATIC, u"", kIconId, SS_ICON, Place{0, 0, 21, 20});
    }
    // SS_NOPREFIX shows an '&' in the text as it is, instead of underlining the next character.
    layout_.Add(WC_STATIC, text_, kTextId, SS_LEFT | SS_NOPREFIX, Place{0, 0, 50, 8});
}

bool MessageBoxDialog::OnInitDialog() {
    StandardDialog::OnInitDialog();
    if (const char16_t* icon = IconOf(type_)) {
        SendMessageW(GetDlgItem(kIconId), STM_SETICON,
                     reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon)), 0);
    }
    // Arrange sets the final size, so it has to run before CenterWindow, which would otherwise
    // centre the box by its provisional size.
    Arrange();
    CenterWindow(hwnd_);
    MessageBeep(type_ & MB_ICONMASK);
    const HWND defaultButton = GetDlgItem(GetDefID());
    if (defaultButton != nullptr) {
        GotoDlgCtrl(defaultButton);
        return false;
    }
    return true;
}

void MessageBoxDialog::Arrange() {
    // The box stays inside the work area of the monitor it shows on (its owner's): a text
    // too long for it is cut at the bottom.
    const HWND owner = GetWindow(hwnd_, GW_OWNER);
    // The structure's size must be filled in before the call, as GetMonitorInfoW checks it.
    MONITORINFO monitor{sizeof(MONITORINFO), {}, {}, 0};
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : hwnd_, MONITOR_DEFAULTTONEAREST),
                    &monitor);
    RECT window{};
    RECT client{};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    // A client rectangle starts at 0, so its right edge is its width. The difference is the frame,
    // which is taken off the work area here and added back for SetWindowPos, which expects the
    // outer size.
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    const int maxWidth = static_cast<int>(monitor.rcWork.right - monitor.rcWork.left) - frameWidth;
    const int maxHeight =
        static_cast<int>(monitor.rcWork.bottom - monitor.rcWork.top) - frameHeight;

    const bool hasIcon = IconOf(type_) != nullptr;
    // The text starts at 12 + 32 + 12 = 56 with an icon, at 12 without.
    const int textLeft = kMargin + (hasIcon ? kIconSize + kIconGap : 0);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // On a screen 1920 pixels wide with a work area of nearly that width, half the screen is the
    // smaller value and the text wraps at 960. The minimum of 120 wins when very little room is
    // left.
    const int wrapWidth = std::max(
        kMinimumTextWidth, std::min(screenWidth / 2, maxWidth - textLeft - kTextSlack - kMargin));
    const std::u16string shown = BreakLongWords(hwnd_, text_, wrapWidth);
    // The control gets the same broken text that is measured next; with the original text its
    // lines could differ from the measured height.
    SetWindowTextW(GetDlgItem(kTextId), shown.c_str());
    const SIZE text = MeasureText(hwnd_, shown, wrapWidth);
    // Each button brings a gap and the last gap is taken off: three buttons need 3 * 81 - 6 = 237.
    const int buttonsWidth =
        static_cast<int>(buttons_.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // The row of buttons with its margins sets a lower bound that holds even against the monitor's
    // width, so three buttons give at least 261.
    const int width = std::min(std::max(textLeft + static_cast<int>(text.cx) + kTextSlack + kMargin,
                                        buttonsWidth + 2 * kMargin),
                               std::max(maxWidth, buttonsWidth + 2 * kMargin));
    // Below the text: a margin, the buttons and a margin.
    const int belowText = kMargin + 4 + kButtonHeight + kMargin;
    // The space below the text is 12 + 4 + 23 + 12 = 51, so with a maximum height of 700 the text
    // gets at most 637. The outer maximum stops a tiny work area from giving a negative height.
    const int textHeight =
        std::max(0, std::min(static_cast<int>(text.cy), maxHeight - kMargin - belowText));
    // An icon keeps the content at least 32 high. A text of 13 then starts at 12 + (32 - 13) / 2 =
    // 21.
    const int contentHeight = std::max(textHeight, hasIcon ? kIconSize : 0);
    // The text is centred on the icon when it is shorter than the icon.
    const int textTop = kMargin + (contentHeight - textHeight) / 2;
    if (hasIcon) {
        PlaceChild(GetDlgItem(kIconId),
                   RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize});
    }
    // A few pixels more than measured, so that a line never wraps again in the box.
    PlaceChild(GetDlgItem(kTextId),
               RECT{textLeft, textTop,
                    std::min(textLeft + static_cast<int>(text.cx) + kTextSlack, width - kMargin),
                    textTop + textHeight});
    // These distances must match belowText, from which the text's height limit was worked out; a
    // change in one needs the same change in the other.
    const int buttonsTop = kMargin + contentHeight + kMargin + 4;
    int x = (width - buttonsWidth) / 2;
    for (const MessageBoxButton& button : buttons_) {
        PlaceChild(GetDlgItem(static_cast<UINT>(button.id)),
                   RECT{x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight});
        x += kButtonWidth + kButtonGap;
    }
    const int height = buttonsTop + kButtonHeight + kMargin;
    // SWP_NOMOVE makes the zero position ignored, so just the size changes here.
    SetWindowPos(hwnd_, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The message map accepts the whole id range, so an id outside this box's set can arrive and is
// dropped. IDCANCEL goes through OnCancel, which may end a box that has no Cancel button.
void MessageBoxDialog::OnButton(UINT id) {
    if (static_cast<int>(id) == IDCANCEL) {
        OnCancel();
    } else if (HasButton(buttons_, static_cast<int>(id))) {
        EndDialog(static_cast<int>(id));
    }
}

void MessageBoxDialog::OnCancel() {
    if (HasButton(buttons_, IDCANCEL)) {
        EndDialog(IDCANCEL);
    } else if (buttons_.size() == 1 && buttons_[0].id == IDOK) {
        // A lone OK leaves nothing to decide, so closing counts as pressing it. Yes and No match
        // neither branch, and the box stays open until one is pressed.
        EndDialog(IDOK);
    }
}

int ShowMessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                   UINT type) {
    MessageBoxDialog box(owner, text, caption, type);
    const LONG_PTR result = box.DoModal();
    // A negative result from DoModal is not a button id and is turned into 0.
    return result < 0 ? 0 : static_cast<int>(result);
}

}  // namespace platform::dialogs
