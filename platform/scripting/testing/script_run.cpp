// Running a script as the host does.
#include "platform/scripting/testing/script_run.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/scripting/testing/case_dialogs.h"
#include "platform/scripting/testing/script_cases.h"
#include "platform/scripting/testing/test_host.h"
#include "platform/text.h"

namespace scripting_testing {

using namespace platform;

// Runs script text in a fresh engine and compares the result with case files. RunScript gathers
// what the host and the site recorded into a ScriptRun, reading both after the engine is closed
// and before the host is released. CheckScriptCases runs it once per case, with a CaseFolder
// standing for "$TEMP" on the way in and back, and turns mismatches in output, calls or errors
// into readable lines. DescribeError gives a reported error the wording the case files use, so
// errors compare as plain text.
ScriptRun RunScript(const EngineFactory& create, std::u16string_view text) {
    ScriptRun run;
    TestHost* host = TestHost::Create();
    CaseDialogs dialogs(*host);
    RecordingSite site;
    site.AddItem(u"host", host);
    site.AddItem(u"ondrel", host);
    IActiveScript* engine = nullptr;
    IActiveScriptParse* parse = nullptr;
    if (FAILED(create(&engine)) ||
        FAILED(engine->QueryInterface(IID_IActiveScriptParse, reinterpret_cast<void**>(&parse)))) {
        // A factory or interface failure shows only here: main keeps S_OK and the lists hold
        // whatever was recorded so far.
        run.parsed = E_FAIL;
    } else {
        parse->InitNew();
        // The site comes before the named items, because the engine turns to its site to resolve
        // them.
        engine->SetScriptSite(&site);
        engine->AddNamedItem(u"host", SCRIPTITEM_ISVISIBLE);
        engine->AddNamedItem(u"ondrel", SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISPERSISTENT);
        engine->SetScriptState(SCRIPTSTATE_STARTED);
        // ParseScriptText takes a null-terminated string, which a view does not promise, hence the
        // copy.
        const std::u16string code(text);
        run.parsed = parse->ParseScriptText(code.c_str(), nullptr, nullptr, nullptr, 0, 0,
                                            SCRIPTTEXT_ISVISIBLE, nullptr, nullptr);
        IDispatch* global = nullptr;
        // A text that failed to parse or run is not followed by a call of its "main".
        if (run.parsed == S_OK && SUCCEEDED(engine->GetScriptDispatch(nullptr, &global))) {
            OLECHAR name[] = u"main";
            OLECHAR* names[] = {name};
            DISPID id = 0;
            // A script without "main" fails this lookup and leaves run.main at S_OK, the same
            // value as a "main" that succeeded.
            if (SUCCEEDED(global->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
                DISPPARAMS none{nullptr, nullptr, 0, 0};
                run.main = global->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none,
                                          nullptr, nullptr, nullptr);
            }
            global->Release();
        }
        engine->SetScriptState(SCRIPTSTATE_UNINITIALIZED);
        engine->Close();
        parse->Release();
    }
    // This stands outside the branch above because a factory may have made an engine that then
    // lacks the parse interface; its reference still has to be given back.
    if (engine != nullptr) {
        engine->Release();
    }
    run.output = host->Output();
    run.log = host->Log();
    run.errors = site.Errors();
    host->Release();
    return run;
}

namespace {

// A scratch folder of a case's own, removed with what the case left in it: "$TEMP" in the
// script names it, and its path reads "$TEMP" again in what the script wrote and called.
class CaseFolder {
public:
    // The process id separates test programs running side by side, and the counter separates cases
    // within one process.
    CaseFolder() {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path() /
                 ("ondrel_case_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                    .string();
        std::filesystem::create_directories(path_);
    }
    ~CaseFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the first object still uses it.
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    std::u16string Into(std::u16string script) const {
        const std::u16string folder = ToUtf16(path_, CP_UTF8);
        // The search resumes behind the inserted path, so a token inside the path itself is not
        // replaced again.
        for (std::size_t at = script.find(kToken); at != std::u16string::npos;
             at = script.find(kToken, at + folder.size())) {
            script.replace(at, kToken.size(), folder);
        }
        return script;
    }
    std::vector<std::string> Back(std::vector<std::string> lines) const {
        for (std::string& line : lines) {
            // The step of 5 is the length of "$TEMP", which moves the search past the text just
            // put in.
            for (std::size_t at = line.find(path_); at != std::string::npos;
                 at = line.find(path_, at + 5)) {
                line.replace(at, path_.size(), "$TEMP");
            }
        }
        return lines;
    }

private:
    static constexpr std::u16string_view kToken = u"$TEMP";
    std::string path_;
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += "\n    [" + line + "]";
    }
    return joined.empty() ? " (none)" : joined;
}

}  // namespace

std::vector<std::string> CheckScriptCases(const std::string& path, const EngineFactory& create) {
    std::string problem;
    const std::vector<ScriptCase> cases = ReadScriptCases(path, &problem);
    // A malformed or empty file comes back as a difference, so it cannot pass for a file whose
    // cases all ran as written.
    if (!problem.empty()) {
        return {problem};
    }
    if (cases.empty()) {
        return {path + ": no cases"};
    }
    // A variable of known value, for the cases that read the environment.
    ::setenv("ONDREL_CASE_VALUE", "case value", 1);
    std::vector<std::string> differences;
    for (const ScriptCase& test : cases) {
        const std::string where = path + ":" + std::to_string(test.fileLine) + ": " + test.name;
        // Declared before the run and destroyed at the end of the iteration, so the folder exists
        // for the whole run and the next case gets a new one.
        const CaseFolder folder;
        ScriptRun run = RunScript(create, folder.Into(test.script));
        run.output = folder.Back(std::move(run.output));
        run.log = folder.Back(std::move(run.log));
        if (run.output != test.output) {
            differences.push_back(where + ": output" + Lines(run.output) + "\n  expected" +
                                  Lines(test.output));
        }
        // Calls are compared only where the case lists them; output and errors are compared for
        // every case.
        if (test.calls && run.log != *test.calls) {
            differences.push_back(where + ": calls" + Lines(run.log) + "\n  expected" +
                                  Lines(*test.calls));
        }
        std::vector<std::string> errors;
        for (const ReportedError& error : run.errors) {
            errors.push_back(DescribeError(error));
        }
        // A case without an error expects an empty list, so an unexpected report, or a second one,
        // is a difference.
        const std::vector<std::string> expected =
            test.error ? std::vector<std::string>{*test.error} : std::vector<std::string>{};
        if (errors != expected) {
            differences.push_back(where + ": errors" + Lines(errors) + "\n  expected" +
                                  Lines(expected));
        }
    }
    return differences;
}

std::string DescribeError(const ReportedError& error) {
    const auto scode = static_cast<ULONG>(error.scode);
    char number[16];
    // Scodes of the form 0x800Annnn carry the language's number in their low half: 0x800A000B
    // gives "11", while 0x80040005 stays in hexadecimal.
    if ((scode & 0xFFFF0000u) == 0x800A0000u) {
        std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(scode & 0xFFFFu));
    } else {
        std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(scode));
    }
    return std::string(number) + " line " + std::to_string(error.line + 1) + ": " +
           FromUtf16(error.description, CP_UTF8);
}

}  // namespace scripting_testing
