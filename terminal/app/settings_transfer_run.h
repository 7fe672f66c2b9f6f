// The program's settings export and import runs ("/EXPORT file", "/IMPORT file"): the
// global options ("global") copied between the configuration store and a settings document
// by the configuration store's export and import (profile/import_export_settings.h), with
// their progress and errors printed on standard error, and the run's exit code.
#pragma once

#include "foundation/strings.h"

class SettingsTransferRun {
public:
    // The exit code of a run whose report carried an error, or of a switch without a file.
    static constexpr int kFailedExitCode = 255;

    // Exports into the file (or imports from it) with the installed store factory; the
    // run's reports of topics 200 to 202 reach standard error. The exit code: 0, or 255
    // when the run reported an error.
    static int Export(const YUnicodeString& file);
    static int Import(const YUnicodeString& file);
};
