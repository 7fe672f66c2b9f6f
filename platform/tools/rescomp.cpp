// rescomp: compiles a resource script (dialog templates, string tables, menus,
// accelerator tables, icons, cursors and bitmaps) into C++ tables and a header of its
// symbols.
//
//   rescomp SOURCE OUT_CPP OUT_H TABLE_NAME [DEPFILE]
//
// The source is UTF-8 text in the platform's resource-script form:
//
//   #define IDD_CONNECT 100          symbols: a name for a number expression
//   STRINGTABLE
//   BEGIN
//       61700 "Failed to create the document."
//   END
//   IDD_CONNECT DIALOG 0, 0, 200, 80             (DIALOGEX is the same)
//   STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
//   EXSTYLE 0
//   CAPTION "Connect"
//   FONT 8, "MS Shell Dlg"
//   BEGIN
//       LTEXT "&Host:", IDC_STATIC, 7, 7, 40, 8
//       EDITTEXT IDC_HOST, 50, 7, 100, 12, ES_AUTOHSCROLL
//       DEFPUSHBUTTON "OK", IDOK, 7, 60, 50, 14
//       CONTROL "", IDC_LINK, "Static", SS_NOTIFY, 7, 40, 80, 8
//   END
//   128 MENU
//   BEGIN
//       POPUP "&File"
//       BEGIN
//           MENUITEM "&New\tCtrl+N", ID_FILE_NEW
//           MENUITEM SEPARATOR
//           MENUITEM "E&xit", ID_APP_EXIT, GRAYED
//       END
//   END
//   128 ACCELERATORS
//   BEGIN
//       "N", ID_FILE_NEW, VIRTKEY, CONTROL       (also SHIFT, ALT, NOINVERT)
//       VK_F1, ID_HELP, VIRTKEY
//       "^C", ID_COPY                            (a character: "a", or Ctrl+letter "^A")
//   END
//   128 ICON "app.png"           (also CURSOR and BITMAP: a PNG file, relative to the script)
//
// Statements: LTEXT, RTEXT, CTEXT ("Static"); EDITTEXT ("Edit"); PUSHBUTTON, DEFPUSHBUTTON,
// CHECKBOX, AUTOCHECKBOX, RADIOBUTTON, AUTORADIOBUTTON, GROUPBOX ("Button"); CONTROL with
// its class. Each has its kind's default style (WS_TABSTOP for buttons and edit boxes,
// WS_GROUP for labels) plus WS_CHILD | WS_VISIBLE; a style given in the statement is
// added, and NOT removes bits. BEGIN/END and { } are the same. Numbers are decimal or 0x
// hexadecimal; // and /* */ comments. Texts take "" for a quote and the escapes \n \t \\.
//
// OUT_H declares `extern const platform::ResourceTables TABLE_NAME;` and one constant per
// #define; OUT_CPP holds the tables sorted by id; DEPFILE, when given, names the script and
// the files its images came from (OUT_CPP: SOURCE files...). Any fault, such as a missing image
// file or one that is no PNG file, is reported as FILE:LINE: error: ... and the tool exits with
// status 1 without writing anything.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "rescomp_output.h"
#include "rescomp_parser.h"

using namespace rescomp;

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: rescomp SOURCE OUT_CPP OUT_H TABLE_NAME [DEPFILE]\n";
        return 1;
    }
    const std::string sourcePath = argv[1];
    std::ifstream input(sourcePath, std::ios::binary);
    if (!input) {
        std::cerr << sourcePath << ": error: cannot open the file\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << input.rdbuf();
    std::string source = buffer.str();
    if (source.starts_with("\xEF\xBB\xBF")) {
        source.erase(0, 3);
    }
    Script script;
    Failure failure{0, ""};
    const std::string folder = std::filesystem::path(sourcePath).parent_path().string();
    if (!Parser(source, folder).Parse(script, failure)) {
        std::cerr << sourcePath << ":" << failure.line << ": error: " << failure.message << "\n";
        return 1;
    }
    const bool written =
        WriteFile(argv[2], Tables(script, argv[4])) &&
        WriteFile(argv[3], Header(script, argv[4])) &&
        (argc == 5 || WriteFile(argv[5], Dependencies(script, sourcePath, argv[2])));
    return written ? 0 : 1;
}
