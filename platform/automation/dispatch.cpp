// The exception record's clean-up.
#include "platform/automation/dispatch.h"

namespace platform {

// Frees the three strings, then zeroes the record so that a second call finds only nulls.
void ClearExcepInfo(EXCEPINFO* info) {
    if (info == nullptr) {
        return;
    }
    SysFreeString(info->bstrSource);
    SysFreeString(info->bstrDescription);
    SysFreeString(info->bstrHelpFile);
    *info = EXCEPINFO{};
}

}  // namespace platform
