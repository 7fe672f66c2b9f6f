// OleDataObject: the framework's view of a data object a receiver was handed (by a drag
// over a drop target) or took from the clipboard (AttachClipboard): asks whether a format
// is offered and gets its data.
#pragma once

#include "platform/framework/data_object.h"

namespace platform {

class OleDataObject {
public:
    OleDataObject() = default;
    ~OleDataObject();
    OleDataObject(const OleDataObject&) = delete;
    OleDataObject& operator=(const OleDataObject&) = delete;

    // Wraps the object (after releasing the one wrapped before); with `autoRelease` the
    // wrapper releases it when it lets it go, so it takes over the caller's reference.
    void Attach(IDataObject* data, bool autoRelease = true);
    // Lets the object go without releasing it and returns it.
    IDataObject* Detach();
    // Lets the object go, releasing it when the wrapper was asked to.
    void Release();
    // Wraps a data object that reads the clipboard.
    bool AttachClipboard();
    IDataObject* GetIDataObject() const { return data_; }

    // Whether the object offers the format (by default as global memory of the content).
    bool IsDataAvailable(CLIPFORMAT format, const FORMATETC* formatEtc = nullptr) const;
    // Fills `medium` with the format's data, which the caller frees with ReleaseStgMedium;
    // false when nothing is wrapped or the object does not give it.
    bool GetData(CLIPFORMAT format, STGMEDIUM* medium, const FORMATETC* formatEtc = nullptr) const;

private:
    IDataObject* data_ = nullptr;
    bool autoRelease_ = false;
};

}  // namespace platform
