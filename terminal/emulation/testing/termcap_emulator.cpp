// Makes termcap emulations for tests, tools and the fuzz target.
#include "terminal/emulation/testing/termcap_emulator.h"

#include <string>
#include <vector>

// Points a fake session at a termcap database and one entry name, then builds an interpreter over
// that session's services. The render function feeds bytes through such a pair and collects the
// screen and the replies. The session holds a bare pointer to the database, so the database must
// outlive its use there.
std::unique_ptr<TermEmulator> CreateTermcapEmulator(Termcap& termcap, std::string_view entry,
                                                    FakeSession& session,
                                                    IEmulationDocument* document,
                                                    IEmulationApplication* app) {
    session.termcap = &termcap;
    session.selectedTermcapEntries = {std::string(entry)};
    session.emulation = std::string(entry);
    return std::make_unique<TermEmulator>(document, session.Services(), app);
}

RenderedScreen RenderTermcapStream(Termcap& termcap, std::string_view entry, int rows, int cols,
                                   TestEncoding encoding, std::string_view bytes) {
    // An entry that cannot be selected ends here, before a session is made, with valid false and
    // no lines.
    if (!termcap.Select(entry)) {
        RenderedScreen invalid;
        invalid.valid = false;
        return invalid;
    }
    FakeSessionSettings settings;
    settings.rows = rows;
    settings.columns = cols;
    settings.encoding = encoding;
    // Declared before the interpreter, so it is destroyed after the interpreter built on its
    // services.
    FakeSession session(settings);
    std::unique_ptr<TermEmulator> emulator = CreateTermcapEmulator(termcap, entry, session);
    session.Feed(bytes);
    emulator->RunReceived(session);
    RenderedScreen rendered = RenderScreen(session.GetScreen());
    // RenderScreen sees only the screen, so the replies come from the session.
    rendered.replies = session.replies;
    return rendered;
}

std::string_view SampleTermcapText() {
    // In cm, "%+ " adds a space to the value, so row 5 goes out as byte 0x25; in CM, %i makes both
    // values one-based.
    return "# A sample entry for tests.\n"
           "base|the inherited part:\\\n"
           "\t:bl=^G:cr=^M:le=^H:ta=^I:sf=^J:\n"
           "sample|a terminal with most capabilities:\\\n"
           "\t:co#80:li#24:am:tc=base:\\\n"
           "\t:cm=\\EY%+ %+ :CM=\\E[%i%d;%dH:ch=\\E[%i%dG:cv=\\E[%i%dd:\\\n"
           "\t:ho=\\E[H:cl=\\E[H\\E[2J:cd=\\E[J:ce=\\E[K:al=\\E[L:dl=\\E[M:dc=\\E[P:\\\n"
           "\t:up=\\EA:do=\\EB:nd=\\EC:bt=\\E[Z:is=\\Ec:rs=\\E[!p:\\\n"
           "\t:md=\\E[1m:mb=\\E[5m:mk=\\E[8m:mr=\\E[7m:me=\\E[0m:so=\\E[3m:se=\\E[23m:\\\n"
           "\t:us=\\E[4m:ue=\\E[24m:s1=^N:s0=^O:po=\\E[5i:pf=\\E[4i:\\\n"
           "\t:kl=\\E[D:kr=\\E[C:ku=\\E[A:kd=\\E[B:k1=\\EOP:kb=^H:\n";
}
