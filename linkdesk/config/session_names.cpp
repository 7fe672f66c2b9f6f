// The names of sessions, folders and shortcut labels (see session_names.h).
#include "linkdesk/config/session_names.h"

#include "foundation/paths.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/store_names.h"

// Checks a name in two steps: CheckSessionName trims it and records the first fault found, and
// NameRefusalText turns that record into a message in the dialog's words. The trimmed name is kept
// in the record even when it is refused.
YUnicodeString TrimName(const YUnicodeString& text) {
    YUnicodeString trimmed(text);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed;
}

SessionNameCheck CheckSessionName(const YUnicodeString& text) {
    SessionNameCheck check;
    check.name = TrimName(text);
    // The tests run in a fixed order and stop at the first fault, so the store's own check sees
    // only names that passed the others.
    if (check.name.IsEmpty()) {
        check.fault = SessionNameCheck::Fault::Empty;
    } else if (FindIllegalFileNameChar(check.name, check.illegalCharacter)) {
        check.fault = SessionNameCheck::Fault::IllegalCharacter;
    } else if (IsReservedDeviceName(check.name)) {
        check.fault = SessionNameCheck::Fault::ReservedDeviceName;
    } else if (!CheckStoreName(check.name, nullptr)) {
        check.fault = SessionNameCheck::Fault::StoreName;
    }
    return check;
}

YUnicodeString StoreNameFaultText(const YUnicodeString& name) {
    YReportMessageParams report;
    // The check is run again only for the text it puts in the report; its result is not needed.
    CheckStoreName(name, &report);
    return report.GetText();
}

YUnicodeString NameRefusalText(const SessionNameCheck& check, const NameRefusalTexts& texts) {
    YUnicodeString refusal;
    switch (check.fault) {
        case SessionNameCheck::Fault::None:
            break;
        case SessionNameCheck::Fault::Empty:
            refusal = texts.empty;
            break;
        case SessionNameCheck::Fault::IllegalCharacter:
            // With the text "Invalid character" and a question mark this gives "Invalid character
            // ' ? '".
            refusal.Format(u"%1 ' %2!c! '", texts.illegalCharacter, check.illegalCharacter);
            break;
        case SessionNameCheck::Fault::ReservedDeviceName:
            refusal.Format(
                u"%1 is a reserved device name on Windows and cannot be used as a %2 name.",
                check.name, texts.nameOf);
            break;
        case SessionNameCheck::Fault::StoreName:
            refusal = StoreNameFaultText(check.name);
            break;
    }
    return refusal;
}
