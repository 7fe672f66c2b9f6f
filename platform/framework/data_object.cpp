// Media, the request check, and the data object over the clipboard.
#include "platform/framework/data_object.h"

#include "platform/framework/clipboard.h"
#include "platform/framework/data_object_counted.h"

namespace platform {

namespace data_object {

// Presents the clipboard as a data object, and copies another data object's formats onto the
// clipboard. Ownership of the memory blocks shapes both directions: reading copies a block that
// stays the clipboard's, while placing hands over a block that the clipboard then owns.
// CheckRequest screens a request before the clipboard is touched and returns the error of the
// first field that does not fit. OleSetClipboard opens and closes the clipboard around
// PlaceFormats, which relies on it being open.
HRESULT CheckRequest(const FORMATETC* format) {
    if (format == nullptr) {
        return E_INVALIDARG;
    }
    if (format->dwAspect != DVASPECT_CONTENT) {
        return DV_E_DVASPECT;
    }
    if (format->lindex != -1) {
        return DV_E_LINDEX;
    }
    if ((format->tymed & TYMED_HGLOBAL) == 0) {
        return DV_E_TYMED;
    }
    return S_OK;
}

}  // namespace data_object

namespace {

// Reads the clipboard each time it is asked; holds nothing of its own.
class ClipboardDataObject final : public data_object::Counted<IDataObject> {
public:
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
        if (medium == nullptr) {
            return E_INVALIDARG;
        }
        if (const HRESULT checked = data_object::CheckRequest(format); FAILED(checked)) {
            return checked;
        }
        if (!OpenClipboard(nullptr)) {
            return CLIPBRD_E_CANT_OPEN;
        }
        // This result stands when the clipboard has no data for the format; the medium is then
        // left untouched.
        HRESULT result = DV_E_FORMATETC;
        if (HGLOBAL held = GetClipboardData(format->cfFormat)) {
            // The held handle belongs to the clipboard and may be used only while it is open, so
            // the copy is made before CloseClipboard.
            HGLOBAL copy = GlobalCopy(held);
            result = copy != nullptr ? S_OK : E_OUTOFMEMORY;
            *medium = STGMEDIUM{copy != nullptr ? TYMED_HGLOBAL : TYMED_NULL, copy, nullptr};
        }
        CloseClipboard();
        return result;
    }

    HRESULT QueryGetData(const FORMATETC* format) override {
        if (const HRESULT checked = data_object::CheckRequest(format); FAILED(checked)) {
            return checked;
        }
        // This test needs no open clipboard, so it can succeed where GetData returns
        // CLIPBRD_E_CANT_OPEN.
        return IsClipboardFormatAvailable(format->cfFormat) ? S_OK : DV_E_FORMATETC;
    }

    HRESULT EnumFormats(std::vector<FORMATETC>* formats) override {
        if (formats == nullptr) {
            return E_INVALIDARG;
        }
        if (!OpenClipboard(nullptr)) {
            return CLIPBRD_E_CANT_OPEN;
        }
        formats->clear();
        // Passing 0 asks for the first format, and each result is passed back to get the next; 0
        // ends the list.
        for (UINT format = EnumClipboardFormats(0); format != 0;
             format = EnumClipboardFormats(format)) {
            formats->push_back(ContentFormat(static_cast<CLIPFORMAT>(format)));
        }
        CloseClipboard();
        return S_OK;
    }
};

// Places every format of the object on the open clipboard.
HRESULT PlaceFormats(IDataObject* data) {
    std::vector<FORMATETC> formats;
    if (FAILED(data->EnumFormats(&formats))) {
        return CLIPBRD_E_CANT_SET;
    }
    // A failure returns at once and leaves the formats placed so far; the caller then empties the
    // clipboard.
    for (const FORMATETC& format : formats) {
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium))) {
            return CLIPBRD_E_CANT_SET;
        }
        if (medium.pUnkForRelease != nullptr) {
            // The block stays the object's: the clipboard takes a copy.
            HGLOBAL copy = GlobalCopy(medium.hGlobal);
            // Released only after the copy, since letting the object go may free the block being
            // read.
            ReleaseStgMedium(&medium);
            medium = STGMEDIUM{TYMED_HGLOBAL, copy, nullptr};
        }
        // A null block here includes a failed GlobalCopy above. Once SetClipboardData succeeds the
        // system owns the block, so the medium is released only on failure.
        if (medium.hGlobal == nullptr ||
            SetClipboardData(format.cfFormat, medium.hGlobal) == nullptr) {
            ReleaseStgMedium(&medium);
            return CLIPBRD_E_CANT_SET;
        }
    }
    return S_OK;
}

}  // namespace

// Both kinds of medium end up cleared, so a second call on the same medium releases nothing.
void ReleaseStgMedium(STGMEDIUM* medium) {
    if (medium == nullptr) {
        return;
    }
    if (medium->pUnkForRelease != nullptr) {
        medium->pUnkForRelease->Release();
    } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal != nullptr) {
        GlobalFree(medium->hGlobal);
    }
    *medium = STGMEDIUM{TYMED_NULL, nullptr, nullptr};
}

HRESULT OleSetClipboard(IDataObject* data) {
    if (!OpenClipboard(nullptr)) {
        return CLIPBRD_E_CANT_OPEN;
    }
    // The old contents go before anything is placed; with null data the work ends here.
    HRESULT result = EmptyClipboard() ? S_OK : CLIPBRD_E_CANT_EMPTY;
    if (SUCCEEDED(result) && data != nullptr) {
        result = PlaceFormats(data);
        if (FAILED(result)) {
            EmptyClipboard();  // all formats or none
        }
    }
    CloseClipboard();
    return result;
}

HRESULT OleGetClipboard(IDataObject** data) {
    if (data == nullptr) {
        return E_INVALIDARG;
    }
    *data = new ClipboardDataObject;
    return S_OK;
}

}  // namespace platform
