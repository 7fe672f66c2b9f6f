// The file types of the file-transfer program and their icons, made at start-up when that
// program is installed beside this one: the file-type manager, the two image lists (small
// and large) and the icon manager that fills them, with the program's icons for the fixed
// images (folders, unknown extensions, executables and the rest; resources/ondrel/ondrel.rc).
// The lists live as long as this object.
#pragma once

#include <memory>
#include <span>

#include "linkdesk/connect/file_type_manager.h"
#include "linkdesk/connect/icon_manager.h"
#include "platform/drawing/image_lists.h"

class FileTypeIcons {
public:
    // The program's icon resource of each fixed image, by slot.
    static constexpr unsigned kFixedImageIcons[] = {234, 240, 239, 242, 238, 241, 243, 236,
                                                    237, 246, 244, 235, 247, 248, 245};

    // The fixed images' icon resources: the program's, or another table of 15 slots.
    explicit FileTypeIcons(std::span<const unsigned, 15> fixedImageIcons = kFixedImageIcons)
        : fixedImageIcons_(fixedImageIcons) {}
    ~FileTypeIcons();
    FileTypeIcons(const FileTypeIcons&) = delete;
    FileTypeIcons& operator=(const FileTypeIcons&) = delete;

    // Makes what is still missing and fills the image lists; false when they cannot be made or
    // a fixed image that belongs in them has no icon.
    bool Prepare();

    FileTypeManager* GetFileTypeManager() { return fileTypes_.get(); }
    IconManager* GetIconManager() { return icons_.get(); }
    platform::HIMAGELIST GetSmallImages() const { return smallImages_; }
    platform::HIMAGELIST GetLargeImages() const { return largeImages_; }

private:
    std::span<const unsigned, 15> fixedImageIcons_;
    std::unique_ptr<FileTypeManager> fileTypes_;
    std::unique_ptr<IconManager> icons_;
    platform::HIMAGELIST smallImages_ = nullptr;
    platform::HIMAGELIST largeImages_ = nullptr;
};
