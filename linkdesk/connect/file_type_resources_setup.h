// The file-type dialogs' resources (resources/linkdesk/file_types.rc) as part of the
// library's module: registered once, on the first call, by each of those dialogs.
#pragma once

void RegisterFileTypeResources();
