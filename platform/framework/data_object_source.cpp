// The data source's cache: a counted data object holding blocks under formats.
#include "platform/framework/data_object_source.h"

#include <algorithm>
#include <mutex>

#include "platform/framework/data_object_counted.h"

namespace platform {

// Keeps global memory blocks, one per clipboard format, in a counted data object that drags and
// receivers read. OleDataSource creates the Cache with one reference and gives that up in its
// destructor, so a receiver holding its own reference can go on reading. Blocks put in belong to
// the Cache, and GetData hands out copies. One mutex guards the entry list; Put and Empty take
// blocks out under it and free them after unlocking.
class OleDataSource::Cache final : public data_object::Counted<IDataObject> {
public:
    ~Cache() override { Empty(); }

    void Put(const FORMATETC& format, HGLOBAL memory) {
        HGLOBAL replaced = nullptr;
        {
            std::lock_guard guard(lock_);
            auto found = Find(format.cfFormat);
            if (found != entries_.end()) {
                replaced = found->memory;
                *found = Entry{format, memory};
            } else {
                entries_.push_back(Entry{format, memory});
            }
        }
        // Caching the same handle again must not free it, because the new entry still refers to
        // it.
        if (replaced != nullptr && replaced != memory) {
            GlobalFree(replaced);
        }
    }

    void Empty() {
        std::vector<Entry> entries;
        {
            std::lock_guard guard(lock_);
            // The swap empties the list in one step, so other threads find no entry whose block is
            // about to be freed.
            entries.swap(entries_);
        }
        for (const Entry& entry : entries) {
            GlobalFree(entry.memory);
        }
    }

    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
        if (medium == nullptr) {
            return E_INVALIDARG;
        }
        // Held until the copy is made, so that Put or Empty on another thread cannot free the
        // block while it is read.
        std::lock_guard guard(lock_);
        const HRESULT offered = QueryLocked(format);
        if (FAILED(offered)) {
            return offered;
        }
        // Find cannot miss here: QueryLocked found the entry under the same lock.
        HGLOBAL copy = GlobalCopy(Find(format->cfFormat)->memory);
        if (copy == nullptr) {
            return E_OUTOFMEMORY;
        }
        *medium = STGMEDIUM{TYMED_HGLOBAL, copy, nullptr};
        return S_OK;
    }

    HRESULT QueryGetData(const FORMATETC* format) override {
        std::lock_guard guard(lock_);
        return QueryLocked(format);
    }

    HRESULT EnumFormats(std::vector<FORMATETC>* formats) override {
        if (formats == nullptr) {
            return E_INVALIDARG;
        }
        std::lock_guard guard(lock_);
        formats->clear();
        for (const Entry& entry : entries_) {
            formats->push_back(entry.format);
        }
        return S_OK;
    }

private:
    struct Entry {
        FORMATETC format;
        HGLOBAL memory;
    };

    std::vector<Entry>::iterator Find(CLIPFORMAT format) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& entry) { return entry.format.cfFormat == format; });
    }

    // The caller must already hold lock_; std::mutex is not recursive, so locking again here would
    // be an error.
    HRESULT QueryLocked(const FORMATETC* format) {
        if (const HRESULT checked = data_object::CheckRequest(format); FAILED(checked)) {
            return checked;
        }
        auto found = Find(format->cfFormat);
        if (found == entries_.end()) {
            return DV_E_FORMATETC;
        }
        // CheckRequest has tested only the request's media; this compares them with the media the
        // entry was cached with, which the caller of CacheGlobalData may have chosen.
        return (found->format.tymed & format->tymed) != 0 ? S_OK : DV_E_TYMED;
    }

    std::mutex lock_;
    std::vector<Entry> entries_;
};

OleDataSource::OleDataSource() : cache_(new Cache) {}

OleDataSource::~OleDataSource() {
    cache_->Release();
}

void OleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL memory, const FORMATETC* formatEtc) {
    FORMATETC offered = formatEtc != nullptr ? *formatEtc : ContentFormat(format);
    // The format argument overrides the one in formatEtc, since Put and Find use cfFormat as the
    // key.
    offered.cfFormat = format;
    cache_->Put(offered, memory);
}

void OleDataSource::Empty() {
    cache_->Empty();
}

DROPEFFECT OleDataSource::DoDragDrop(DROPEFFECT allowedEffects) {
    DWORD effect = DROPEFFECT_NONE;
    // The qualified name reaches the free function; unqualified, it would find this member. The
    // reported effect counts only after a completed drop.
    if (platform::DoDragDrop(cache_, allowedEffects, &effect) != DRAGDROP_S_DROP) {
        return DROPEFFECT_NONE;
    }
    return effect;
}

bool OleDataSource::SetClipboard() {
    // The clipboard receives copies, so the cache keeps its blocks.
    return SUCCEEDED(OleSetClipboard(cache_));
}

IDataObject* OleDataSource::GetDataObject() const {
    return cache_;
}

}  // namespace platform
