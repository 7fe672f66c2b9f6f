// Detection and start of the sibling programs (see sibling_programs.h).
#include "linkdesk/config/sibling_programs.h"

#include <utility>

#include "foundation/file.h"
#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/maker_program.h"
#include "platform/errors.h"
#include "platform/framework/message_box.h"
#include "platform/shell_launch.h"

namespace {

// One client program: its file name, the least major version that counts, and what
// detection found.
struct ClientProgram {
    const char16_t* fileName;
    platform::DWORD minimumMajor;
    // Detection fills in the path even when the program does not count, so the path means
    // something only together with the found flag. Readers go through FoundProgramPath for that
    // reason.
    YUnicodeString path;
    bool found = false;
};

struct ClientPrograms {
    ClientProgram ondrel{u"Ondrel", 5, {}};
    ClientProgram quelltern{u"Quelltern", 5, {}};
    ClientProgram ferrowin{u"Ferrowin", 3, {}};
    SiblingLauncher launcher;
};

ClientPrograms& TheClientPrograms() {
    // Created on first use and never deleted, so the references handed out stay valid until the
    // process ends.
    static ClientPrograms* programs = new ClientPrograms;
    return *programs;
}

YUnicodeString FoundProgramPath(const ClientProgram& program) {
    return program.found ? program.path : YUnicodeString();
}

// Starts the program when it was found; otherwise, or when it does not start, warns with
// the product word and the path.
bool LaunchSibling(const ClientProgram& program, int productId,
                   const std::vector<std::u16string>& arguments) {
    const YUnicodeString path = FoundProgramPath(program);
    // An empty path means the program was not found or was switched off. Nothing is started then,
    // and the warning below carries an empty path.
    if (!path.IsEmpty()) {
        // The program's path is the first element, and each argument stays an element of its own,
        // so paths with spaces need no quoting here.
        std::vector<std::u16string> command{ToU16String(path)};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const SiblingLauncher& launcher = TheClientPrograms().launcher;
        // A launcher set through SetSiblingLauncher takes the place of the platform call and must
        // likewise return ERROR_SUCCESS when the program started.
        const platform::DWORD error =
            launcher ? launcher(command) : platform::LaunchProgram(command);
        if (error == platform::ERROR_SUCCESS) {
            return true;
        }
    }
    YReportMessageParams report(LDK_E_SIBLING_LAUNCH_FAILED, GetLinkdeskModule());
    report.AddInsert(GetProductName(productId));
    report.AddInsert(path);
    GetUserPrompts().ShowMessage(report, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

}  // namespace

// A null folder leaves the earlier results as they are. Any other call overwrites all three,
// including a product that was switched off, so SwitchOffSiblingProduct has to come after
// detection.
void DetectClientApplications(const char16_t* folder) {
    if (folder == nullptr) {
        return;
    }
    ClientPrograms& programs = TheClientPrograms();
    for (ClientProgram* program : {&programs.ondrel, &programs.quelltern, &programs.ferrowin}) {
        program->path = CombinePath(folder, program->fileName);
        program->found = IsMakerProgramFile(program->path, program->minimumMajor);
    }
}

bool IsOndrelInstalled() {
    return TheClientPrograms().ondrel.found;
}

bool IsQuellternOrOndrelInstalled() {
    return IsQuellternInstalled() || IsOndrelInstalled();
}

bool IsQuellternInstalled() {
    return TheClientPrograms().quelltern.found;
}

bool IsFerrowinInstalled() {
    return TheClientPrograms().ferrowin.found;
}

bool CanLaunchTerminalApp() {
    return IsQuellternInstalled();
}

bool CanLaunchFileTransferApp() {
    return IsFerrowinInstalled();
}

bool IsIntegrated() {
    // Ondrel rules integration out even when the other two are present; only Quelltern and
    // Ferrowin without it count.
    return !IsOndrelInstalled() && IsQuellternInstalled() && IsFerrowinInstalled();
}

// The sibling's name is written only when the result is true; otherwise the caller's string keeps
// its content.
bool IsIntegrated(YUnicodeString& sibling) {
    if (!IsIntegrated()) {
        return false;
    }
    // Ferrowin gets Quelltern as its sibling, and any other running product gets Ferrowin.
    sibling = GetCurrentAppProductID() == kProductFerrowin ? u"Quelltern" : u"Ferrowin";
    return true;
}

YUnicodeString GetOndrelPath() {
    return FoundProgramPath(TheClientPrograms().ondrel);
}

YUnicodeString GetQuellternPath() {
    return FoundProgramPath(TheClientPrograms().quelltern);
}

YUnicodeString GetFerrowinPath() {
    return FoundProgramPath(TheClientPrograms().ferrowin);
}

bool LaunchFileTransferApp(const std::vector<std::u16string>& arguments) {
    return LaunchSibling(TheClientPrograms().ferrowin, kProductFerrowin, arguments);
}

bool LaunchTerminalApp(const std::vector<std::u16string>& arguments) {
    const ClientPrograms& programs = TheClientPrograms();
    // Quelltern is preferred when both terminal programs are found. When neither is, the call
    // below still runs, so that the user gets the warning, with Ondrel's product name.
    if (programs.quelltern.found) {
        return LaunchSibling(programs.quelltern, kProductQuelltern, arguments);
    }
    return LaunchSibling(programs.ondrel, kProductOndrel, arguments);
}

std::vector<std::u16string> MakeSiblingSessionArguments(
    const std::vector<std::u16string>& commandLine, const YUnicodeString& sessionPath) {
    // Works on a copy, so the caller's command line is unchanged. The switch and the session path
    // are added as two separate arguments: one existing argument gives three in all.
    std::vector<std::u16string> arguments = commandLine;
    arguments.push_back(u"/S");
    arguments.push_back(ToU16String(sessionPath));
    return arguments;
}

// Clears only the found flag, which is enough to make the path read as empty and the installed
// tests false. Product numbers other than these two are ignored.
void SwitchOffSiblingProduct(int productId) {
    ClientPrograms& programs = TheClientPrograms();
    if (productId == kProductQuelltern) {
        programs.quelltern.found = false;
    } else if (productId == kProductFerrowin) {
        programs.ferrowin.found = false;
    }
}

SiblingLauncher SetSiblingLauncher(SiblingLauncher launcher) {
    // The swap leaves the previous launcher in the parameter, which is returned so that the caller
    // can put it back later. Setting an empty one restores the platform call.
    std::swap(TheClientPrograms().launcher, launcher);
    return launcher;
}
