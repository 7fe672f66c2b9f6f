// A libLinkdesk.so of another build, for the test that the program never loads one through
// LD_LIBRARY_PATH: it has the library's name and none of its symbols, so a program that
// loads it in place of its own cannot start.
extern "C" int ForeignLinkdeskBuild();

extern "C" int ForeignLinkdeskBuild() {
    return 1;
}
