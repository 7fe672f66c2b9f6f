// The utility's version text, "6.1.4 (build 489)", handed to the protocol plug-ins.
#pragma once

const char16_t* GetMigrateVersionText();
