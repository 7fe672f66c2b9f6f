// IScriptCommandLine: what the program's command line gives a window's scripts: the script
// arguments ("/ARG") and the script to run ("/SCRIPT"). NullScriptCommandLine gives none.
//
// Every call comes on the window's thread.
#pragma once

#include <string>
#include <vector>

class IScriptCommandLine {
public:
    // The script arguments of the command line, in order.
    virtual std::vector<std::u16string> GetScriptArguments() = 0;
    // The script the command line names, handed out once: the first session that logs on
    // runs it instead of its own logon actions. Empty: none (any more).
    virtual std::u16string TakeScriptPath() = 0;

protected:
    ~IScriptCommandLine() = default;
};

class NullScriptCommandLine : public IScriptCommandLine {
public:
    virtual ~NullScriptCommandLine() = default;

    std::vector<std::u16string> GetScriptArguments() override { return {}; }
    std::u16string TakeScriptPath() override { return {}; }
};
