// VtDispatcher: select graphic rendition: the VT forms (attributes, the eight colours,
// the 256-colour and direct-colour forms of 38 and 48, with ';' or with ':' between their
// sub-parameters) and the SCO form.
#include "terminal/emulation/fixed_palette.h"
#include "terminal/emulation/vt_dispatcher.h"

namespace {

constexpr int kAttributeBits = TERM_ATTR_BOLD | TERM_ATTR_UNDERLINE | TERM_ATTR_BLINK |
                               TERM_ATTR_REVERSE | TERM_ATTR_INVISIBLE;

// The attribute that SGR 1, 4, 5, 7, 8 set and 22, 24, 25, 27, 28 clear (0: none).
int AttributeOf(int parameter) {
    switch (parameter % 20) {
        case 1:
        case 2:  // 22 clears bold
            return TERM_ATTR_BOLD;
        case 4:
            return TERM_ATTR_UNDERLINE;
        case 5:
            return TERM_ATTR_BLINK;
        case 7:
            return TERM_ATTR_REVERSE;
        case 8:
            return TERM_ATTR_INVISIBLE;
        default:
            return 0;
    }
}

// The palette entry of 38 or 48 given as sub-parameters (38:5:n, 38:2:r:g:b, 38:2::r:g:b),
// or -1.
int SubParameterColor(const SequenceParameters& params, int index) {
    const int count = params.SubParameterCount(index);
    if (count >= 2 && params.SubParameter(index, 0) == 5) {
        const int color = params.SubParameter(index, 1);
        return color <= 255 ? color : -1;
    }
    if (count >= 4 && params.SubParameter(index, 0) == 2) {
        // Five sub-parameters name a colour space before the levels.
        const int first = count >= 5 ? 2 : 1;
        const int red = params.SubParameter(index, first);
        const int green = params.SubParameter(index, first + 1);
        const int blue = params.SubParameter(index, first + 2);
        if (red <= 255 && green <= 255 && blue <= 255) {
            return NearestPaletteEntry(red, green, blue);
        }
    }
    return -1;
}

}  // namespace

void ApplySgrColor(const SequenceParameters& params, int& index, bool sco, bool zeroResets,
                   SgrColors& colors) {
    const int p = params.Parameter(index);
    const int last = params.LastParameter();
    if (params.SubParameterCount(index) > 0) {
        if ((p == 38 || p == 48) && !sco) {
            const int color = SubParameterColor(params, index);
            if (color >= 0) {
                (p == 38 ? colors.foreground : colors.background) = color;
            }
        }
    } else if (p == 0) {
        if (zeroResets) {
            colors = SgrColors{};
        }
    } else if (p >= 30 && p <= 37) {
        colors.foreground = p - 30;
    } else if (p == 39) {
        colors.foreground = -1;
    } else if (p >= 40 && p <= 47) {
        colors.background = p - 40;
    } else if (p == 49) {
        colors.background = -1;
    } else if ((p == 38 || p == 48) && !sco) {
        // The parameters that follow count only when they were received.
        const int available = last - index;
        int color = -1;
        if (available >= 2 && params.Parameter(index + 1) == 5) {
            if (params.Parameter(index + 2) <= 255) {
                color = params.Parameter(index + 2);
            }
            index += 2;
        } else if (available >= 4 && params.Parameter(index + 1) == 2) {
            const int red = params.Parameter(index + 2);
            const int green = params.Parameter(index + 3);
            const int blue = params.Parameter(index + 4);
            if (red <= 255 && green <= 255 && blue <= 255) {
                color = NearestPaletteEntry(red, green, blue);
            }
            index += 4;
        } else {
            index = last;
        }
        if (color >= 0) {
            (p == 38 ? colors.foreground : colors.background) = color;
        }
    }
}

void VtDispatcher::SelectGraphicRendition() {
    SgrColors colors{screen_.GetForegroundColor(), screen_.GetBackgroundColor()};
    for (int i = 0; i <= params_.LastParameter(); ++i) {
        const int p = params_.Parameter(i);
        if (p == 10) {
            state_.rendition &= ~EmulatorState::kRenditionDisplayControls;
        } else if (p == 11) {
            state_.rendition |= EmulatorState::kRenditionDisplayControls;
        } else {
            ApplyRendition(i);
            ApplySgrColor(params_, i, false, SgrZeroResetsColors(), colors);
        }
    }
    SetColors(colors);
}

// The attributes of parameter `index` that the VT and SCO forms share; other values are
// ignored. Of the sub-parameter forms only 4:n counts: 4:0 clears underline, 4:1 to 4:5
// (the underline styles) set it.
void VtDispatcher::ApplyRendition(int index) {
    const int p = params_.Parameter(index);
    if (params_.SubParameterCount(index) > 0) {
        const int style = params_.SubParameter(index, 0);
        if (p == 4 && style == 0) {
            state_.rendition &= ~TERM_ATTR_UNDERLINE;
        } else if (p == 4 && style <= 5) {
            state_.rendition |= TERM_ATTR_UNDERLINE;
        }
    } else if (p == 0) {
        state_.rendition &= ~kAttributeBits;
    } else if (p == 1 || p == 4 || p == 5 || p == 7 || p == 8) {
        state_.rendition |= AttributeOf(p);
    } else if (p == 22 || p == 24 || p == 25 || p == 27 || p == 28) {
        state_.rendition &= ~AttributeOf(p);
    }
}

bool VtDispatcher::SgrZeroResetsColors() const {
    return core_.Options().sgrZeroResetsAnsiColor && !state_.scoAnsi;
}

void VtDispatcher::SetColors(const SgrColors& colors) {
    screen_.SetForegroundColor(colors.foreground);
    screen_.SetBackgroundColor(colors.background);
}

// The SCO form: as the VT form, but 10 to 12 select fonts and 38 and 48 mean nothing.
void VtDispatcher::ScoSelectGraphicRendition() {
    SgrColors colors{screen_.GetForegroundColor(), screen_.GetBackgroundColor()};
    for (int i = 0; i <= params_.LastParameter(); ++i) {
        const int p = params_.Parameter(i);
        if (p == 10) {
            state_.rendition &=
                ~(EmulatorState::kRenditionDisplayControls | EmulatorState::kRenditionGraphicsAll);
        } else if (p == 11) {
            state_.rendition |= EmulatorState::kRenditionDisplayControls;
        } else if (p == 12) {
            state_.rendition |=
                EmulatorState::kRenditionDisplayControls | EmulatorState::kRenditionGraphicsAll;
        } else {
            ApplyRendition(i);
            ApplySgrColor(params_, i, true, SgrZeroResetsColors(), colors);
        }
    }
    SetColors(colors);
}
