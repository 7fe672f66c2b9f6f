// IProtocolPages: the pages a protocol plug-in adds to an options dialog for one session (or
// for the global options), a counted object the plug-in returns from its page factory
// (protocol_plugin_interface.h). The dialog shows and hides them as the session's protocols
// change and tells the object when the dialog goes; the object adds and removes its pages
// through the dialog's IPropertyTreeDialog. The dialog relies on no result of these calls.
#pragma once

#include "platform/unknown.h"

class IPropertyTreeDialog;
class SessionConfig;

class IProtocolPages : public platform::IUnknown {
public:
    // Show the protocol's pages for this session.
    virtual void ShowPages(IPropertyTreeDialog* dialog, SessionConfig* config) = 0;
    // Take the protocol's pages out of the tree.
    virtual void HidePages(IPropertyTreeDialog* dialog) = 0;
    // The dialog's window is being destroyed.
    virtual void OnDialogDestroy(IPropertyTreeDialog* dialog) = 0;

protected:
    ~IProtocolPages() = default;
};
