// DEFINE_VERSION_NOTE: puts the version note that platform/version_info.h reads into the
// file being built. Each program or library uses it once, in one source file that the
// link always keeps (its main file), with the values the build passes from one place.
#pragma once

#include "platform/version_info.h"

// name: a variable name; fileType: VFT_APP or VFT_DLL; the versions as
// (major << 16 | minor, build << 16 | revision); company and product as UTF-8 literals
// of fewer than 64 bytes.
#define DEFINE_VERSION_NOTE(name, fileType, fileMS, fileLS, productMS, productLS, company, \
                            product)                                                       \
    extern const ::platform::VersionNote name;                                             \
    __attribute__((section(".note.ondrel.version"), used, aligned(4)))                     \
    const ::platform::VersionNote name = {                                                 \
        sizeof(::platform::kVersionNoteOwner) - 1,                                         \
        sizeof(::platform::VersionNoteData),                                               \
        ::platform::kVersionNoteType,                                                      \
        "Ondrel",                                                                          \
        {fileType, fileMS, fileLS, productMS, productLS, company, product}}
