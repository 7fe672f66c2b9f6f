// TellUser: hands a report of the program's own message table to the calling thread's
// router (topic 0), which shows it to the user from a loop of its own (report_routing.h),
// so that nothing waits for the box.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/types.h"

void TellUser(platform::DWORD code, std::initializer_list<std::u16string_view> inserts = {});
