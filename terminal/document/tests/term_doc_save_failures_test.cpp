// A window's saves that do not reach the configuration folder: the save answers false and
// each file that was not written is reported by name through the thread's report routing,
// once while its saves keep failing. A folder standing where a settings file belongs makes its save
// fail whoever runs the test (root writes read-only files).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/report_router.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/text.h"
#include "terminal/document/tests/document_fixture.h"

namespace {

constexpr platform::DWORD kNotSaved = 0xE1090068;

// The test thread's router while it lives: the file each "not saved" report names.
class NotSavedRecorder final : public YReportMessageRouter {
public:
    NotSavedRecorder() {
        current = this;
        SetThreadReportMessageRouterGetter(&Current);
    }
    ~NotSavedRecorder() override {
        SetThreadReportMessageRouterGetter(nullptr);
        current = nullptr;
    }
    NotSavedRecorder(const NotSavedRecorder&) = delete;
    NotSavedRecorder& operator=(const NotSavedRecorder&) = delete;

    void RouteReport(IReportMessageParams* report) override {
        if (report->GetCode() == kNotSaved && report->GetInsertCount() == 1) {
            files.push_back(DocUtf8(report->GetInserts()[0]));
        } else {
            files.push_back("other report " + std::to_string(report->GetCode()));
        }
    }

    std::vector<std::string> files;

private:
    static YReportMessageRouter* Current() { return current; }
    static inline NotSavedRecorder* current = nullptr;
};

class TermDocSaveFailuresTest : public DocumentTest {
protected:
    static void ChangeGlobal(int position) {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        global->Set(opt::global::AutoSaveOptions, true);
        global->Set(opt::global::XPosition, position);
    }
    // A folder where the settings file belongs.
    void Block(const std::string& file) {
        std::filesystem::remove(Native("config/" + file));
        std::filesystem::create_directories(Native("config/" + file));
    }
};

}  // namespace

TEST_F(TermDocSaveFailuresTest, EachFileThatWasNotWrittenIsReportedByName) {
    const struct {
        const char* name;
        std::vector<std::string> blocked;
        std::vector<std::string> reported;
    } cases[] = {
        {"nothing blocked", {}, {}},
        {"the global options", {"Global.ini"}, {"Global.ini"}},
        {"the session", {"Sessions/Work.ini"}, {"Sessions/Work.ini"}},
        {"both", {"Global.ini", "Sessions/Work.ini"}, {"Sessions/Work.ini", "Global.ini"}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Native("config"));
        std::filesystem::create_directories(Native("config"));
        ResetGlobalConfig();
        doc_ = std::make_unique<TermDoc>();
        doc_->SetWindow(&window_);
        doc_->SetServices(&services_);
        const YUnknownPointer<SessionConfig> work = MakeConfig(u"Work");
        ASSERT_TRUE(SessionDatabase(false).Save(work.Get(), true));
        ChangeGlobal(10);
        ASSERT_TRUE(SaveGlobalConfig(false));
        OpenFirst(*work.Get());

        // What the window changed since, with the files in the way.
        work->Set(opt::Rows, 40 + round);
        ChangeGlobal(20 + round++);
        for (const std::string& file : c.blocked) {
            Block(file);
        }
        NotSavedRecorder recorder;
        EXPECT_EQ(doc_->Saver().SaveSessions(false), c.blocked.empty());
        std::vector<std::string> expected;
        for (const std::string& file : c.reported) {
            expected.push_back(Native("config/" + file));
        }
        EXPECT_EQ(recorder.files, expected);
    }
}

TEST_F(TermDocSaveFailuresTest, AutoSavesThatKeepFailingReportTheFileOnce) {
    const YUnknownPointer<SessionConfig> work = MakeConfig(u"Work");
    ASSERT_TRUE(SessionDatabase(false).Save(work.Get(), true));
    ChangeGlobal(10);
    OpenFirst(*work.Get());
    const std::string file = Native("config/Sessions/Work.ini");
    NotSavedRecorder recorder;
    Block("Sessions/Work.ini");
    for (int rows = 41; rows < 44; ++rows) {
        work->Set(opt::Rows, rows);
        doc_->Saver().SaveSessionConfig(work.Get());
    }
    EXPECT_EQ(recorder.files, std::vector<std::string>{file});
    // Saved again in between: the next failure is told again.
    std::filesystem::remove(file);
    work->Set(opt::Rows, 50);
    doc_->Saver().SaveSessionConfig(work.Get());
    Block("Sessions/Work.ini");
    work->Set(opt::Rows, 51);
    doc_->Saver().SaveSessionConfig(work.Get());
    EXPECT_EQ(recorder.files, (std::vector<std::string>{file, file}));
}
