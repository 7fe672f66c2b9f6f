// Data objects: data offered in clipboard formats through a counted interface, so that a
// drag or the clipboard can hand it from a source to a receiver that asks for a format.
//
// Only global memory (TYMED_HGLOBAL) of the content aspect is offered. GetData always
// hands out a new block that the receiver owns and frees with ReleaseStgMedium. A data
// object may be asked from any thread.
//
// OleSetClipboard places a data object's formats on the clipboard (as copies: the object
// is not kept); OleGetClipboard gives a data object that reads the clipboard, with its text
// conversions, whenever it is asked.
#pragma once

#include <vector>

#include "platform/errors.h"
#include "platform/framework/clipboard_memory.h"
#include "platform/types.h"
#include "platform/unknown.h"

namespace platform {

using CLIPFORMAT = WORD;

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;

constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068u);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);
constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006Bu);
constexpr HRESULT CLIPBRD_E_CANT_OPEN = static_cast<HRESULT>(0x800401D0u);
constexpr HRESULT CLIPBRD_E_CANT_EMPTY = static_cast<HRESULT>(0x800401D1u);
constexpr HRESULT CLIPBRD_E_CANT_SET = static_cast<HRESULT>(0x800401D2u);

// What a receiver asks for: a format, the aspect (DVASPECT_CONTENT), the index (-1: all
// of it) and the media it takes (TYMED_HGLOBAL).
struct FORMATETC {
    CLIPFORMAT cfFormat;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

// The content aspect, all of it, in global memory.
constexpr FORMATETC ContentFormat(CLIPFORMAT format) {
    return FORMATETC{format, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// What a receiver gets: the medium and its block. With pUnkForRelease set, releasing the
// medium releases that object instead of freeing the block.
struct STGMEDIUM {
    DWORD tymed;
    HGLOBAL hGlobal;
    IUnknown* pUnkForRelease;
};

class IDataObject : public IUnknown {
public:
    // Fills `medium` with a new block of the format's data. DV_E_FORMATETC when the format
    // is not offered, DV_E_DVASPECT, DV_E_LINDEX or DV_E_TYMED for an aspect, index or
    // media the object does not give, E_INVALIDARG for a null argument, E_OUTOFMEMORY.
    virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
    // S_OK when GetData would give the format, else the error it would report.
    virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
    // The formats offered, in order.
    virtual HRESULT EnumFormats(std::vector<FORMATETC>* formats) = 0;

protected:
    ~IDataObject() = default;
};

// Frees the medium's block (or releases its pUnkForRelease) and clears the medium.
void ReleaseStgMedium(STGMEDIUM* medium);

// Empties the clipboard and places every format the object offers (a null object only
// empties it). CLIPBRD_E_CANT_OPEN when the clipboard is open elsewhere, CLIPBRD_E_CANT_SET
// when a format could not be read from the object or placed.
HRESULT OleSetClipboard(IDataObject* data);
// A new data object (one reference, the caller's) that reads the clipboard. E_INVALIDARG
// for a null argument.
HRESULT OleGetClipboard(IDataObject** data);

namespace data_object {

// The check every data object makes of a request: S_OK, or the error of data_object.h.
HRESULT CheckRequest(const FORMATETC* format);

}  // namespace data_object

}  // namespace platform
