// Drag and drop inside the process: drop targets registered on windows, and the drag loop
// that carries a data object from a source to the target under the mouse.
//
// The drag loop (DoDragDrop) runs on the source's thread while a mouse button is held. It
// captures the mouse, so every mouse message of that thread comes to it wherever the
// pointer is, and follows the pointer: the target is the registered window under it, or
// the nearest registered ancestor of that window (window_from_point.h). The target hears
// DragEnter when the pointer comes onto it, DragOver as the pointer moves, as the key state
// changes and every kDragOverInterval milliseconds of the message clock while it rests
// (so that a target can scroll), DragLeave when the pointer leaves it or the drag is
// cancelled, and Drop when the buttons are released over it while it answers an effect.
// Each call reaches the target on the thread that registered it (a cross-thread send while
// the source's thread waits), so a target sees all its calls on its own thread. Other
// messages of the source's thread (timers, paint, posted messages) are dispatched as usual
// meanwhile.
//
// Effects: the source allows some of DROPEFFECT_COPY, MOVE and LINK; the target answers
// with the effect it would take, which the loop limits to the allowed ones
// (DROPEFFECT_SCROLL, a target's note that it scrolled, passes). The key state given to
// the target is MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_SHIFT, MK_CONTROL and MK_ALT as the
// source's thread sees them.
//
// The drag ends: with a drop when no button that was down at its start is still down
// (DRAGDROP_S_DROP with the effect the target took, or DROPEFFECT_NONE when no target was
// there, or it answered none, in which case it hears DragLeave instead of Drop); cancelled
// by Escape, by losing the capture or by WM_QUIT (which is posted again) (DRAGDROP_S_CANCEL,
// DROPEFFECT_NONE).
#pragma once

#include "platform/errors.h"
#include "platform/framework/data_object.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "platform/window/window_types.h"

namespace platform {

using DROPEFFECT = DWORD;

constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;

// The Alt key in a drag's key state (beside the MK_ flags of window_messages.h).
constexpr DWORD MK_ALT = 0x0020;

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);

// How often a drag asks the target under a resting pointer again (message clock).
constexpr UINT kDragOverInterval = 50;
// The rectangle, centred on the press, that the mouse must leave before a press becomes a
// drag (DragDetect).
constexpr int kDragWidth = 4;
constexpr int kDragHeight = 4;

// A window's drop target. Points are in screen coordinates. `effect` holds, on the way in,
// the effects the source allows (for Drop: the effect the target answered last) and, on
// the way out, the effect the target takes.
class IDropTarget : public IUnknown {
public:
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINT point, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINT point, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINT point, DWORD* effect) = 0;

protected:
    ~IDropTarget() = default;
};

// Makes `target` the drop target of a window of the calling thread (holding a reference
// until RevokeDragDrop); its calls come on this thread. DRAGDROP_E_INVALIDHWND for a
// handle that is not a window of the calling thread, E_INVALIDARG for a null target,
// DRAGDROP_E_ALREADYREGISTERED when the window has one.
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
// DRAGDROP_E_NOTREGISTERED when the window has no drop target.
HRESULT RevokeDragDrop(HWND window);

// Runs the drag loop (see the file comment) with the data, allowing `allowedEffects`;
// the effect taken goes to `*effect`. E_INVALIDARG for a null argument or no allowed effect.
HRESULT DoDragDrop(IDataObject* data, DWORD allowedEffects, DWORD* effect);

// With the left button down (as the calling thread's key state says) on a window of the
// calling thread, else FALSE at once: captures the mouse and
// follows it until it leaves the kDragWidth x kDragHeight rectangle centred on `point`
// (screen coordinates), TRUE; or until the left button is released (also where the thread
// does not hear it: the input has it up), Escape is pressed or WM_QUIT is pending, FALSE.
// Mouse and keyboard messages are consumed meanwhile in the order they came (a key typed
// after the release stays queued); other messages wait. The capture is released at the end.
BOOL DragDetect(HWND window, POINT point);

}  // namespace platform
