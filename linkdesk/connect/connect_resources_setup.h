// The connect dialog's resources (resources/linkdesk/connect.rc: its dialogs, menus,
// accelerators, strings and images) as part of the library's module, and the control
// classes its templates name: registered once, on the first call, by every dialog here.
#pragma once

void RegisterConnectResources();
