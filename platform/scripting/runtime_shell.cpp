// WScript.Shell over the platform's environment and program launcher.
#include "platform/scripting/runtime_shell.h"

#include <string>
#include <vector>

#include "platform/automation/counted_interfaces.h"
#include "platform/automation/type_info_binding.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/scripting/runtime_objects.h"
#include "platform/shell_launch.h"

namespace platform {
namespace {

constexpr IID kShellIid = {
    0x1E6A93D4, 0x58B2, 0x4A0F, {0xB3, 0x71, 0x0C, 0x92, 0x5D, 0x28, 0xE6, 0x47}};
constexpr IID kEnvironmentIid = {
    0x1E6A93D5, 0x58B2, 0x4A0F, {0xB3, 0x71, 0x0C, 0x92, 0x5D, 0x28, 0xE6, 0x47}};

// The process environment's variables by name: a variable that is not set reads empty.
class Environment final : public TableDispatch<Environment, IDispatch> {
public:
    Environment() : TableDispatch(Table()) {}

    // Expands a reference such as %PATH% and compares the result with the reference. Expansion
    // leaves an unknown name as it was written, so an unchanged result means the variable is not
    // set.
    HRESULT get_Item(BSTR name, BSTR* value) {
        const std::u16string reference = u"%" + std::u16string(name != nullptr ? name : u"") + u"%";
        const std::u16string expanded = ExpandEnvironmentStrings(reference.c_str());
        *value = NewRuntimeText(expanded == reference ? u"" : expanded);
        return S_OK;
    }

private:
    ~Environment() override = default;

    // DISPID_VALUE makes Item the default member, so a script can write env("PATH") without naming
    // Item.
    static DispInterfaceDesc Table() {
        return {kEnvironmentIid,
                u"WshEnvironment",
                {DispPropertyGet<&Environment::get_Item>(DISPID_VALUE, u"Item", u"name")}};
    }
};

class Shell final : public TableDispatch<Shell, IDispatch> {
public:
    Shell() : TableDispatch(Table()) {}

    // This method hides the platform function of the same name inside the class, so the call must
    // be qualified; unqualified, the name would refer to this method itself.
    HRESULT ExpandEnvironmentStrings(BSTR text, BSTR* expanded) {
        *expanded =
            NewRuntimeText(::platform::ExpandEnvironmentStrings(text != nullptr ? text : u""));
        return S_OK;
    }
    // The kind ("PROCESS", "SYSTEM", "USER", "VOLATILE") names the same process environment.
    HRESULT get_Environment(VARIANT, IDispatch** environment) {
        *environment = new Environment;
        return S_OK;
    }
    // Splits the command, starts the program and turns a failure into a run-time error. exitCode
    // is written only on success.
    HRESULT Run(BSTR command, LONG, VARIANT_BOOL wait, LONG* exitCode) {
        const std::vector<std::u16string> arguments =
            CommandLineToArgvW(command != nullptr ? command : u"");
        // Only RunProgram is given this variable, so without wait the script receives 0.
        DWORD code = 0;
        const DWORD result =
            wait != VARIANT_FALSE ? RunProgram(arguments, code) : LaunchProgram(arguments);
        if (result == ERROR_FILE_NOT_FOUND) {
            return RaiseRuntimeError(kRuntimeFileNotFound);
        }
        if (result != ERROR_SUCCESS) {
            // An argument vector with no program name is the caller's mistake and raises error 5;
            // other failures to start raise error 70. The vector is looked at only after the
            // launch has failed.
            return RaiseRuntimeError(arguments.empty() ? kRuntimeInvalidCall
                                                       : kRuntimePermissionDenied);
        }
        *exitCode = static_cast<LONG>(code);
        // Exit codes above 0x7FFFFFFF reach the script as negative numbers: 0xC0000005 becomes
        // -1073741819.
        return S_OK;
    }

private:
    ~Shell() override = default;

    // The defaults given here fill in omitted arguments: a script calling Run with just a command
    // gets window style 1 and wait 0, so it does not wait for the program.
    static DispInterfaceDesc Table() {
        return {kShellIid,
                u"WshShell",
                {
                    DispMethod<&Shell::ExpandEnvironmentStrings>(1, u"ExpandEnvironmentStrings",
                                                                 u"text"),
                    DispPropertyGet<&Shell::get_Environment>(2, u"Environment", Optional(u"type")),
                    DispMethod<&Shell::Run>(3, u"Run", u"command", Optional(u"windowStyle", 1),
                                            Optional(u"wait", 0)),
                }};
    }
};

}  // namespace

IDispatch* CreateRuntimeShell() {
    return new Shell;
}

}  // namespace platform
