// The file types and their image lists, made once at start-up.
#include "terminal/app/file_type_icons.h"

FileTypeIcons::~FileTypeIcons() {
    icons_.reset();
    if (smallImages_ != nullptr) {
        platform::ImageList_Destroy(smallImages_);
    }
    if (largeImages_ != nullptr) {
        platform::ImageList_Destroy(largeImages_);
    }
}

bool FileTypeIcons::Prepare() {
    if (!fileTypes_) {
        fileTypes_ = std::make_unique<FileTypeManager>();
    }
    if (!icons_) {
        icons_ = std::make_unique<IconManager>(fileTypes_.get(), &smallImages_, &largeImages_);
    }
    int slot = 0;
    for (const unsigned icon : fixedImageIcons_) {
        icons_->SetResourceNumber(slot++, icon);
    }
    if (!icons_->PrepareImageLists()) {
        return false;
    }
    // Every fixed image but the executables' (which never enters the lists) has a place.
    for (slot = 0; slot < static_cast<int>(fixedImageIcons_.size()); ++slot) {
        if (slot != IconManager::IMGINDX_EXECUTABLE && icons_->ImageIndex(slot) < 0) {
            return false;
        }
    }
    return true;
}
