// The data exchange calls for text, numbers and check boxes, and their validations.
#include "platform/framework/data_exchange.h"

#include <charconv>
#include <limits>
#include <string>

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"

namespace platform {
namespace {

// Moves values between a dialog's controls and the caller's variables, in the direction
// saveAndValidate gives, and checks them when saving. PrepareCtrl records the control each DDX_
// call works on, and both Fail and DDV_MaxChars act on that record, so a DDV_ call has to follow
// the DDX_ call of its value directly. Once Fail has set the failed flag, later calls return
// before preparing another control, which leaves the focus on the first one at fault.
std::u16string Number(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Parses a decimal int with blanks around; false for anything else or out of range.
bool ParseInt(const std::u16string& text, int& value) {
    std::string narrow;
    for (char16_t unit : text) {
        // Must come before the narrowing cast, which keeps only the low byte: U+0131 would turn
        // into 0x31, the digit 1.
        if (unit > 0x7F) {
            return false;
        }
        narrow.push_back(static_cast<char>(unit));
    }
    const auto first = narrow.find_first_not_of(" \t");
    const auto last = narrow.find_last_not_of(" \t");
    // Empty or all-blank text has no first character, and npos must not be used as an offset
    // below.
    if (first == std::string::npos) {
        return false;
    }
    const char* begin = narrow.data() + first;
    const char* end = narrow.data() + last + 1;
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    if (*begin == '+') {
        ++begin;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Both tests are needed: "12a" converts to 12 without an error but stops at the a, while
    // "3000000000" is read to its end and reports out of range for a 32-bit int.
    return error == std::errc() && stop == end;
}

}  // namespace

HWND DataExchange::PrepareCtrl(UINT id) {
    lastControl_ = dialog->GetDlgItem(id);
    return lastControl_;
}

void DataExchange::Fail(const std::u16string& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    // Focus moves after the message box has returned, because the box takes the focus while it is
    // up.
    if (lastControl_ != nullptr) {
        dialog->GotoDlgCtrl(lastControl_);
    }
    failed = true;
}

void DDX_Text(DataExchange* exchange, UINT id, std::u16string& value) {
    if (exchange->failed) {
        return;
    }
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->saveAndValidate) {
        value = WindowText(control);
    } else {
        SetWindowTextW(control, value.c_str());
    }
}

void DDX_Text(DataExchange* exchange, UINT id, int& value) {
    if (exchange->failed) {
        return;
    }
    HWND control = exchange->PrepareCtrl(id);
    if (!exchange->saveAndValidate) {
        SetWindowTextW(control, Number(value).c_str());
        return;
    }
    // Parsing into a local leaves the caller's value unchanged when the text is rejected.
    int parsed = 0;
    if (!ParseInt(WindowText(control), parsed)) {
        exchange->Fail(u"Enter a whole number.");
        return;
    }
    value = parsed;
}

void DDX_Check(DataExchange* exchange, UINT id, int& value) {
    if (exchange->failed) {
        return;
    }
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->saveAndValidate) {
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
    } else {
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDV_MaxChars(DataExchange* exchange, const std::u16string& value, int maxChars) {
    if (exchange->failed) {
        return;
    }
    if (!exchange->saveAndValidate) {
        // The control last prepared is the edit box of the value.
        SendMessageW(exchange->LastControl(), EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        return;
    }
    // The size counts UTF-16 units, so a character stored as a surrogate pair counts as two.
    if (value.size() > static_cast<std::size_t>(maxChars)) {
        exchange->Fail(u"Enter no more than " + Number(maxChars) + u" characters.");
    }
}

void DDV_MinMaxInt(DataExchange* exchange, int value, int minimum, int maximum) {
    if (exchange->failed || !exchange->saveAndValidate) {
        return;
    }
    // Both bounds are allowed values: with 1 to 10, 1 and 10 pass while 0 and 11 fail.
    if (value < minimum || value > maximum) {
        exchange->Fail(u"Enter a whole number from " + Number(minimum) + u" to " + Number(maximum) +
                       u".");
    }
}

}  // namespace platform
