// The shell's file associations in the classes hive (HKEY_CLASSES_ROOT), read into file
// types:
//
//     .<ext>                    default value: the class name; "Content Type": a MIME type
//     .<ext>\shell\open\command default value: the program, when the class has none
//     <class>                   default value: the type's description
//     <class>\shell\open\command default value: the open-with command line
//     <class>\DefaultIcon       default value: "path",n or path,n (n the icon index)
//
// Environment references (%NAME%) in the program and the icon path are expanded.
#pragma once

#include "linkdesk/connect/file_type_definition.h"

// Fills the name, program and icon of `definition` from the class `progId`. False for an
// empty class name, a class the hive lacks, or a DefaultIcon with an unclosed quote.
bool ReadProgIdAssociation(const char16_t* progId, FileTypeDefinition* definition);

// Resets `definition` and fills it from the extension's key (given with or without its
// dot). False when the extension has no key or its class is a "CLSID\" reference.
bool ReadExtensionAssociation(const char16_t* extension, FileTypeDefinition* definition);

// Splits a DefaultIcon value into the icon file and index: a quoted path keeps every
// character inside the quotes and takes its index from ",n" after the closing quote; an
// unquoted one is cut at its first comma. False for an unclosed quote.
bool ParseDefaultIcon(const YUnicodeString& value, YUnicodeString& iconFile, int& iconIndex);
