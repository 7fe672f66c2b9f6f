// The templates, icons and texts of the Session Options dialog's Connection and Logon
// Actions pages and of the expect/send pair dialog, registered with the library's module the
// first time one of them is made.
#pragma once

void RegisterSessionConnectionPagesResources();
