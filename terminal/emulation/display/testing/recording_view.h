// RecordingView: a test view that plays the view's four roles with the recording ones
// (surface and scroll bars, frame, pointer and caret), all writing to one log, so that a test sees
// every call in order and reaches each role's state through one object.
#pragma once

#include "terminal/emulation/display/term_view_roles.h"
#include "terminal/emulation/display/testing/fake_display_services.h"
#include "terminal/emulation/display/testing/recording_frame.h"
#include "terminal/emulation/display/testing/recording_log.h"
#include "terminal/emulation/display/testing/recording_pointer.h"
#include "terminal/emulation/display/testing/recording_surface.h"

class RecordingView : public RecordingLog,
                      public RecordingSurface,
                      public RecordingFrame,
                      public RecordingPointer {
public:
    // A canvas of columns x rows slots; the client size starts as its pixel size.
    explicit RecordingView(int columns = 80, int rows = 24)
        : RecordingSurface(static_cast<RecordingLog&>(*this), columns, rows),
          RecordingFrame(static_cast<RecordingLog&>(*this)),
          RecordingPointer(static_cast<RecordingLog&>(*this)) {}

    // The four roles, for the display's constructor.
    TermViewRoles Roles() { return {*this, *this, *this, *this}; }
};
