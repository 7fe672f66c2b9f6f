// What window managers read of a top-level X window beyond its title and place (internal
// to the X11 back end): its kind (a pop-up placed by the program, a dialog, a normal
// window), the size hints (a fixed size, the limits the window answers WM_GETMINMAXINFO
// with, resize increments), the EWMH states (maximised, full screen, always on top), the
// ICCCM hints (input, initial state, urgency), opacity, the icon, and activation.
#pragma once

#include <X11/Xlib.h>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::x11 {

class Connection;
class TopLevel;

// A caption-less WS_POPUP tool window (a menu, a drop-down list, a tooltip): placed by the
// program itself, so the window manager neither decorates nor moves it (override-redirect).
bool IsPlacedPopup(DWORD style, DWORD exStyle);
// The _NET_WM_WINDOW_TYPE of a new window: a placed pop-up's by its class (tooltip, combo
// box list, else pop-up menu), a dialog for an owned window, else a normal window.
Atom WindowTypeOf(const Connection& connection, HWND window, bool popup, bool owned);
// Tells window managers (_MOTIF_WM_HINTS) what the window's style offers: no decorations
// for a caption-less WS_POPUP window; else the buttons and functions of its style only (a
// dialog without WS_MINIMIZEBOX, WS_MAXIMIZEBOX or WS_THICKFRAME cannot be minimised,
// maximised or resized by the window manager either).
void WriteMotifHints(const Connection& connection, ::Window xid, DWORD style);

// What window managers read of the window's owner, brought up to date before the window
// maps (a dialog's owner is set after the window is made): transient for the owner's X
// window, a dialog's type, and modal while the owner is disabled (a modal loop runs for the
// window).
void ApplyOwner(TopLevel& topLevel);

// The EWMH states of a window that is not mapped yet, which it sets itself, with its ICCCM
// hints.
void SetInitialStates(const TopLevel& topLevel);
// Asks the window manager to add or remove states of a mapped window (`second` may be None).
void RequestStates(const TopLevel& topLevel, bool add, Atom first, Atom second);
// Writes WM_HINTS: input, the initial state and, while attention is asked, urgency.
void WriteWmHints(const TopLevel& topLevel);

// Sets the size hints for the window's client size (a window without WS_THICKFRAME keeps
// it; otherwise the limits of WM_GETMINMAXINFO and the resize increments apply), when they
// differ from those the server has.
void ApplySizeHints(TopLevel& topLevel, SIZE clientSize);
// Brings the server up to date with what the window core keeps for the window (always on
// top, opacity, attention, the icon, the size hints), changing only what differs.
void ApplyAttributes(TopLevel& topLevel);
// Stamps the window's mapping, asked just before, with the server's time: a zero-length
// change of a property of our own, whose PropertyNotify tells the time.
void StampMapping(TopLevel& topLevel);
// The thread handles a property change of the window: once it handled the stamp of the
// window's mapping, it has heard what the server did since the window showed.
void NoteMapStamp(TopLevel& topLevel, const XPropertyEvent& event);
// Raises the window and gives it the input focus; a window the server does not show yet (a
// window manager still places it) takes the focus when it shows (FocusWhenShown). The
// window manager is asked to activate it only when the focus is with no window of the
// process: between the process's own windows the focus moves at once, where a request that
// the window manager handles later would take the focus back from a window the user chose
// meanwhile.
//
// An activation asked as the window shows, before its thread handled the events that
// followed (a window whose thread paints it first, say), carries the server time of the
// mapping, so that the server refuses it when the focus was given to another window since;
// any other activation answers the focus as it is now (CurrentTime).
void Activate(TopLevel& topLevel);
// The server shows the window: it takes the input focus when an activation waited for that,
// with the time that activation carried.
void FocusWhenShown(TopLevel& topLevel);
// The window is hidden or destroyed: when it held the input focus, the focus goes to its
// owner, as a window manager gives it back from a dialog to the window it belongs to.
void HandFocusToOwner(const TopLevel& topLevel);

}  // namespace platform::x11
