// The optional message box and its plain stand-in.
#include "linkdesk/config/optional_message_box.h"

#include <atomic>

#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"

namespace {

// Sends a reminder question to a replaceable box function held in one atomic pointer. While that
// pointer is null, a plain Yes/No box answers instead and leaves the option untouched.
std::atomic<OptionalMessageBoxFunction> g_optionalMessageBox{nullptr};

int PlainOptionalMessageBox(const YUnicodeString& message, const YUnicodeString&, YProfile<int>&,
                            const YUnicodeString&, platform::UINT icon) {
    const int answer =
        platform::AfxMessageBox(static_cast<const char16_t*>(message), platform::MB_YESNO | icon);
    // Yes (6) becomes IDOK (1), the affirmative answer callers expect; No becomes IDCANCEL.
    return answer == platform::IDYES ? platform::IDOK : platform::IDCANCEL;
}

}  // namespace

OptionalMessageBoxFunction SetOptionalMessageBox(OptionalMessageBoxFunction box) {
    return g_optionalMessageBox.exchange(box);
}

int OptionalMessageBox(const YUnicodeString& message, const YUnicodeString& checkBoxText,
                       YProfile<int>& option, const YUnicodeString& buttonText,
                       platform::UINT icon) {
    // Loaded once, so the null test and the call use the same pointer even if it is exchanged
    // meanwhile.
    const OptionalMessageBoxFunction box = g_optionalMessageBox.load();
    return (box ? box : PlainOptionalMessageBox)(message, checkBoxText, option, buttonText, icon);
}
