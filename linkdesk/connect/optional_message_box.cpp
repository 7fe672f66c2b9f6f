// The optional message box, so far as a Yes/No message box.
#include "linkdesk/connect/optional_message_box.h"

#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"

int OptionalMessageBox(const YUnicodeString& message, const YUnicodeString&, YProfile<int>&,
                       const YUnicodeString&, platform::UINT icon) {
    const int answer =
        platform::AfxMessageBox(static_cast<const char16_t*>(message), platform::MB_YESNO | icon);
    return answer == platform::IDYES ? platform::IDOK : platform::IDCANCEL;
}
