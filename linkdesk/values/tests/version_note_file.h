// Program files for tests of the version test: a minimal 64-bit ELF file that carries the
// version note of platform/version_info.h with chosen fields, or none.
#pragma once

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/version_info.h"

struct NoteFields {
    std::uint32_t type = platform::VFT_APP;
    std::uint32_t versionMS = 0x00050002;
    std::string company = "Yorlith Software, Inc.";
};

// A minimal 64-bit ELF file: the header, then the note (when asked), then two section
// headers (the null one and the note's).
inline std::string ElfFile(const NoteFields* fields, std::uint32_t noteSizeDelta = 0) {
    platform::VersionNote note{};
    note.nameSize = 7;
    note.descriptorSize = sizeof(platform::VersionNoteData) + noteSizeDelta;
    note.type = platform::kVersionNoteType;
    std::memcpy(note.owner, "Ondrel", 7);
    if (fields != nullptr) {
        note.data.fileType = fields->type;
        note.data.fileVersionMS = fields->versionMS;
        std::strncpy(note.data.companyName, fields->company.c_str(),
                     sizeof(note.data.companyName) - 1);
    }
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 2;
    header.e_shoff = sizeof(Elf64_Ehdr) + sizeof(note);
    Elf64_Shdr sections[2]{};
    sections[1].sh_type = fields != nullptr ? SHT_NOTE : SHT_PROGBITS;
    sections[1].sh_offset = sizeof(Elf64_Ehdr);
    sections[1].sh_size = sizeof(note);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(&note), sizeof(note));
    bytes.append(reinterpret_cast<const char*>(sections), sizeof(sections));
    return bytes;
}
