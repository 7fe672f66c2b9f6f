// OleDataSource: the framework's source of data for a drag or the clipboard. Its owner
// caches blocks of global memory under formats, then drags the data (DoDragDrop) or puts
// it on the clipboard (SetClipboard).
//
// The data lives in a counted data object (GetDataObject) that a drag or a receiver may
// hold beyond the source's own life; the source itself is an ordinary object with one
// owner, which may destroy it as soon as the drag or the copy is over.
#pragma once

#include "platform/framework/data_object.h"
#include "platform/framework/drag_drop.h"

namespace platform {

class OleDataSource {
public:
    OleDataSource();
    ~OleDataSource();
    OleDataSource(const OleDataSource&) = delete;
    OleDataSource& operator=(const OleDataSource&) = delete;

    // Offers the block under the format (by default the content aspect in global memory).
    // The source owns the block from now on; an earlier block of the format is freed.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL memory, const FORMATETC* formatEtc = nullptr);
    // Frees every cached block.
    void Empty();

    // Drags the data (see drag_drop.h); the effect the drop took, DROPEFFECT_NONE when the
    // drag was cancelled or nothing took it.
    DROPEFFECT DoDragDrop(DROPEFFECT allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE |
                                                      DROPEFFECT_LINK);
    // Replaces the clipboard's contents with the cached formats; false when the clipboard
    // could not take them.
    bool SetClipboard();

    // The data object behind the source (not counted for the caller).
    IDataObject* GetDataObject() const;

private:
    class Cache;
    Cache* cache_;
};

}  // namespace platform
