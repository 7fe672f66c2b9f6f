// The one NullDisplay that serves every screen without a shown session.
#include "terminal/emulation/screen/term_display.h"

NullDisplay& NullDisplay::Instance() {
    static NullDisplay instance;
    return instance;
}
