// The templates and strings of the session log, printing and transfer pages, registered
// with the library's module the first time one of those pages is made.
#pragma once

void RegisterLogPrintTransferResources();
