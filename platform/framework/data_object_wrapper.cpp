// The receiver's wrapper of a data object.
#include "platform/framework/data_object_wrapper.h"

namespace platform {
namespace {

// Wraps one data object and forwards format requests to it, with autoRelease_ recording whether
// the wrapper has a reference to give back. Attach and the destructor both go through Release, so
// the previous object is let go first. RequestFor fills in the default request and lets the format
// argument override the one in formatEtc.
FORMATETC RequestFor(CLIPFORMAT format, const FORMATETC* formatEtc) {
    FORMATETC request = formatEtc != nullptr ? *formatEtc : ContentFormat(format);
    request.cfFormat = format;
    return request;
}

}  // namespace

OleDataObject::~OleDataObject() {
    Release();
}

void OleDataObject::Attach(IDataObject* data, bool autoRelease) {
    Release();
    data_ = data;
    autoRelease_ = autoRelease;
}

IDataObject* OleDataObject::Detach() {
    IDataObject* data = data_;
    data_ = nullptr;
    autoRelease_ = false;
    return data;
}

void OleDataObject::Release() {
    // Read before Detach, which resets the flag. Detach also clears data_, so the wrapper no
    // longer points to the object when its Release may delete it.
    const bool release = autoRelease_;
    IDataObject* data = Detach();
    if (data != nullptr && release) {
        data->Release();
    }
}

bool OleDataObject::AttachClipboard() {
    IDataObject* clipboard = nullptr;
    if (FAILED(OleGetClipboard(&clipboard))) {
        return false;
    }
    // The reference from OleGetClipboard passes to the wrapper, so it is not released here.
    Attach(clipboard, true);
    return true;
}

bool OleDataObject::IsDataAvailable(CLIPFORMAT format, const FORMATETC* formatEtc) const {
    if (data_ == nullptr) {
        return false;
    }
    const FORMATETC request = RequestFor(format, formatEtc);
    return data_->QueryGetData(&request) == S_OK;
}

bool OleDataObject::GetData(CLIPFORMAT format, STGMEDIUM* medium,
                            const FORMATETC* formatEtc) const {
    if (data_ == nullptr || medium == nullptr) {
        return false;
    }
    const FORMATETC request = RequestFor(format, formatEtc);
    return SUCCEEDED(data_->GetData(&request, medium));
}

}  // namespace platform
