// The file types of the file-transfer program and their icons, made at start-up when that
// program is installed beside this one: the file-type manager, the two image lists (small
// and large) and the icon manager that fills them, with the program's icons for the fixed
// images (folders, unknown extensions, executables and the rest). The lists live as long as
// this object.
#pragma once

#include <memory>

#include "linkdesk/connect/file_type_manager.h"
#include "linkdesk/connect/icon_manager.h"
#include "platform/drawing/image_lists.h"

class FileTypeIcons {
public:
    FileTypeIcons() = default;
    ~FileTypeIcons();
    FileTypeIcons(const FileTypeIcons&) = delete;
    FileTypeIcons& operator=(const FileTypeIcons&) = delete;

    // Makes what is still missing and fills the image lists; false when they cannot be made.
    bool Prepare();

    FileTypeManager* GetFileTypeManager() { return fileTypes_.get(); }
    IconManager* GetIconManager() { return icons_.get(); }

    // The program's icon resource of each fixed image, by slot.
    static constexpr unsigned kFixedImageIcons[] = {234, 240, 239, 242, 238, 241, 243, 236,
                                                    237, 246, 244, 235, 247, 248, 245};

private:
    std::unique_ptr<FileTypeManager> fileTypes_;
    std::unique_ptr<IconManager> icons_;
    platform::HIMAGELIST smallImages_ = nullptr;
    platform::HIMAGELIST largeImages_ = nullptr;
};
