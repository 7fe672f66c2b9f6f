// The shared library's module record: the name "Linkdesk" under which its message table
// is found, and the tables its reports take their texts from (its own, then the
// foundation's, which is compiled into the library).
#pragma once

#include "foundation/interfaces.h"
#include "platform/module.h"

// The module that the library's reports name; registered when the library is loaded.
platform::HMODULE GetLinkdeskModule();

// Fills a caller's report (when there is one) with the library's message `id` and one
// insert, naming the library's module: the caller's report may name any module, and the
// text is the library's.
void FillLinkdeskReport(IReportMessageParams* report, platform::DWORD id, const char16_t* insert);
