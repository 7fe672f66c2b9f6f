// The library's set-up by the program that loads it, first of all: the application's name,
// which the configuration model reads from here on (sessions' relevant side, the global
// options' keys, policies, messages) instead of any global application object, and the
// report router its reports go to.
#pragma once

#include "foundation/report.h"

// Stores the application's name and, when given, the getter of the report router of the
// calling thread. Called once, on the main thread, before anything else of the library.
void LinkdeskDllInit(const char16_t* applicationName, ReportRouterGetter routerGetter);
