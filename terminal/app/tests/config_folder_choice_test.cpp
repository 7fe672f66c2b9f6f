// The choice of the configuration folder at start-up: which of "/F", the folder beside the
// program, the saved and the shared pointer, a U3 drive and the folder dialog wins, what the
// user is asked, and that the store sits on the chosen folder before an older edition's
// configuration is imported or the local one is copied onto a U3 drive.
#include "terminal/app/config_folder_choice.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/prompt_recorder.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/common_controls.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/tests/scoped_environment.h"
#include "platform/text.h"
#include "profile/ini_file_store.h"
#include "profile/registry_store.h"

namespace {

std::string ChoiceText(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

std::string ChoiceText(const std::u16string& text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

// The prompts as short lines: "dialog", or "box " and the box's first line.
std::vector<std::string> PromptLines(PromptRecorder& prompts) {
    std::vector<std::string> lines;
    for (const platform::ModalPrompt& prompt : prompts.Prompts()) {
        if (prompt.kind != platform::ModalPrompt::Kind::MessageBox) {
            lines.push_back("dialog");
            continue;
        }
        const std::string text = ChoiceText(prompt.text);
        std::string line = text.substr(0, text.find_first_of("\r\n"));
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back("box " + line);
    }
    return lines;
}

// The global options of a configuration of this edition (an older one would be migrated).
const std::string kCurrentConfiguration =
    "S:\"Version\"=" + ChoiceText(YUnicodeString(kCurrentConfigVersion)) + "\r\n";

class ConfigFolderChoiceTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::InitCommonControls();
        SetLibraryApplicationName(YUnicodeString(u"Ondrel"));
        // As in the program: the registry until the choice installs the folder's store.
        SetProfileStoreFactoryGetter(&CurrentStore);
        ResetGlobalConfig();
    }
    void TearDown() override {
        ResetGlobalConfig();
        SetProfileStoreFactoryGetter(nullptr);
        Installed().reset();
        SetLibraryApplicationName(YUnicodeString());
    }

    static std::unique_ptr<YIniFileStoreFactory>& Installed() {
        static std::unique_ptr<YIniFileStoreFactory> factory;
        return factory;
    }
    static YProfileStoreFactory* CurrentStore() {
        static YRegistryStoreFactory registry(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith");
        if (Installed()) {
            return Installed().get();
        }
        return &registry;
    }

    ConfigFolderChoice Choice(const std::string& programFolder) const {
        return ConfigFolderChoice(YUnicodeString(u"Ondrel"), Path(programFolder),
                                  [](const YUnicodeString& folder) {
                                      Installed() = std::make_unique<YIniFileStoreFactory>(folder);
                                  });
    }

    static void SetValue(platform::HKEY hive, const std::u16string& key, const char16_t* name,
                         const std::string& value) {
        YRegistryStoreFactory factory(hive, key.c_str());
        YProfileStore store(false, &factory);
        ASSERT_TRUE(store.GetRootKey().SetString(
            name, YUnicodeString(platform::ToUtf16(value, platform::CP_UTF8).c_str())));
    }
    static std::optional<std::string> Pointer(const std::u16string& key) {
        YRegistryStoreFactory factory(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith");
        YProfileStore store(true, &factory);
        YProfileKey pointer(store.GetRootKey(), YUnicodeString(key.c_str()));
        YUnicodeString folder;
        if (!pointer.GetString(u"Config Path", folder)) {
            return std::nullopt;
        }
        return ChoiceText(folder);
    }
    // The older edition's configuration and installation folders, as its registry names them.
    void RegisterOlderEdition(const std::string& config, const std::string& installation) const {
        SetValue(platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith Systems\\Ondrel 3.0\\Install",
                 u"Main Directory", Native(installation));
        SetValue(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith Systems\\Ondrel 3.0",
                 u"Config Path", Native(config));
    }
    void MakeFolder(const std::string& name) const {
        std::filesystem::create_directories(Native(name));
    }
};

}  // namespace

TEST_F(ConfigFolderChoiceTest, EachSourceOfTheFolderTakesItsTurn) {
    enum class U3 { None, WithGlobal, WithoutGlobal };
    const struct {
        const char* name;
        const char* commandLine;  // "/F", relative to the case's folder
        bool besideProgram;       // "program/Config/global.ini"
        bool savedPointer;        // the program's pointer names "saved"
        bool sharedPointer;       // the shared pointer names "shared"
        U3 u3;
        bool olderEdition;
        std::vector<int> answers;
        bool chosen;
        const char* folder;  // relative to the case's folder; empty: none
        std::vector<std::string> prompts;
        const char* pointerAfter;  // the program's pointer afterwards; null: none
    } cases[] = {
        {"a valid /F wins and is not saved",
         "cmdline",
         true,
         true,
         true,
         U3::None,
         false,
         {},
         true,
         "cmdline",
         {},
         "saved"},
        {"an invalid /F ends start-up",
         "missing",
         false,
         true,
         false,
         U3::None,
         false,
         {},
         false,
         "",
         {"box The folder specified using /F on the command line is not valid:"},
         "saved"},
        {"the folder beside the program is not saved",
         "",
         true,
         true,
         true,
         U3::None,
         false,
         {},
         true,
         "program/Config",
         {},
         "saved"},
        {"the saved pointer before the shared one",
         "",
         false,
         true,
         true,
         U3::None,
         false,
         {},
         true,
         "saved",
         {},
         "saved"},
        {"the shared pointer becomes the program's",
         "",
         false,
         false,
         true,
         U3::None,
         false,
         {},
         true,
         "shared",
         {},
         "shared"},
        {"a U3 drive with a configuration asks nothing",
         "",
         false,
         true,
         false,
         U3::WithGlobal,
         false,
         {},
         true,
         "u3doc/Yorlith/Config",
         {},
         "saved"},
        {"a U3 drive without one offers the copy",
         "",
         false,
         true,
         false,
         U3::WithoutGlobal,
         true,
         {platform::IDNO},
         true,
         "u3doc/Yorlith/Config",
         {"box Would you like your Ondrel configuration folder on the local machine to be "
          "copied to the U3 drive?"},
         "saved"},
        {"a cancelled folder dialog ends start-up quietly",
         "",
         false,
         false,
         false,
         U3::None,
         false,
         {platform::IDCANCEL},
         false,
         "",
         {"dialog"},
         nullptr},
        {"the dialog's folder, then the import question",
         "",
         false,
         false,
         false,
         U3::None,
         true,
         {platform::IDOK, platform::IDNO},
         true,
         "appdata/Yorlith/Ondrel/Config",
         {"dialog",
          "box An older Ondrel configuration has been detected in the folder shown "
          "below."},
         "appdata/Yorlith/Ondrel/Config"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = "case" + std::to_string(index++) + "/";
        PrivateRegistry registry;
        ScopedEnvironment appData("XDG_CONFIG_HOME", Native(at + "appdata"));
        std::optional<ScopedEnvironment> u3;
        if (c.u3 != U3::None) {
            u3.emplace("U3_DEVICE_DOCUMENT_PATH", Native(at + "u3doc"));
            MakeFolder(at + "u3doc/Yorlith/Config");
            if (c.u3 == U3::WithGlobal) {
                WriteBytes(at + "u3doc/Yorlith/Config/global.ini", "");
            }
        }
        for (const char* folder : {"cmdline", "saved", "shared", "program", "oldcfg"}) {
            MakeFolder(at + folder);
        }
        if (c.besideProgram) {
            MakeFolder(at + "program/Config");
            WriteBytes(at + "program/Config/global.ini", kCurrentConfiguration);
        }
        if (c.savedPointer) {
            SetValue(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith\\Ondrel", u"Config Path",
                     Native(at + "saved"));
        }
        if (c.sharedPointer) {
            SetValue(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith\\Global", u"Config Path",
                     Native(at + "shared"));
        }
        if (c.olderEdition) {
            RegisterOlderEdition(at + "oldcfg", at + "install");
        }
        PromptRecorder prompts;
        for (const int answer : c.answers) {
            prompts.Answer(answer);
        }
        ConfigFolderChoice choice = Choice(at + "program");
        const YUnicodeString commandLine =
            *c.commandLine != 0 ? Path(at + c.commandLine) : YUnicodeString();
        EXPECT_EQ(choice.Choose(commandLine), c.chosen);
        const std::string expected = *c.folder != 0 ? Native(at + c.folder) : "";
        EXPECT_EQ(ChoiceText(choice.GetFolder()), expected);
        EXPECT_EQ(PromptLines(prompts), c.prompts);
        const std::optional<std::string> pointer = Pointer(u"Ondrel");
        EXPECT_EQ(pointer.value_or("(none)"),
                  c.pointerAfter != nullptr ? Native(at + c.pointerAfter) : "(none)");
        // The store sits on the chosen folder exactly when one was chosen.
        EXPECT_EQ(Installed() != nullptr, c.chosen);
        if (Installed() != nullptr) {
            YProfileStore store(false, Installed().get());
            EXPECT_TRUE(store.GetRootKey().SetString(u"Probe", YUnicodeString(u"1")) &&
                        store.GetRootKey().Flush());
            EXPECT_TRUE(std::filesystem::exists(Native(at + c.folder)));
        }
        ResetGlobalConfig();
        Installed().reset();
    }
}

// Without a display no box can be shown: a refused "/F" ends start-up saying why on
// standard error, not in silence.
TEST_F(ConfigFolderChoiceTest, WithoutADisplayARefusedFolderIsNamedOnStandardError) {
    PrivateRegistry registry;
    PromptRecorder prompts;
    ConfigFolderChoice choice = Choice("program");
    choice.SetCanShowDialogs(false);
    testing::internal::CaptureStderr();
    const bool chosen = choice.Choose(Path("missing"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(chosen);
    EXPECT_NE(said.find("The folder specified using /F on the command line is not valid:"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(Native("missing")), std::string::npos) << said;
    EXPECT_TRUE(prompts.Prompts().empty());
}

TEST_F(ConfigFolderChoiceTest, AnImportedConfigurationIsReadFromAndKeptInTheChosenFolder) {
    PrivateRegistry registry;
    ScopedEnvironment appData("XDG_CONFIG_HOME", Native("appdata"));
    // The old installation holds a logon script whose name is unique to this run, since the
    // import copies it into the program's folder (the test binary's).
    const std::string script = "choice_import_" + std::to_string(::getpid()) + "_logon.vbs";
    const std::string programCopy = ChoiceText(GetApplicationFolder()) + script;
    MakeFolder("install");
    WriteBytes("install/" + script, "logon");
    MakeFolder("oldcfg/Sessions");
    WriteBytes("oldcfg/menus.mnu", "menu");
    WriteBytes("oldcfg/global.ini", "S:\"Menu Toolbar File\"=" + Native("oldcfg/menus.mnu") +
                                        "\r\nS:\"Terminal Log File\"=/var/log/old.log\r\n");
    WriteBytes("oldcfg/Sessions/Work.ini",
               "S:\"Script Filename\"=" + Native("install/" + script) + "\r\n");
    RegisterOlderEdition("oldcfg", "install");
    // A global configuration read before the folder is chosen (from the registry) must not
    // outlive the choice.
    EXPECT_TRUE(GetGlobalConfig().IsValid());

    PromptRecorder prompts;
    prompts.Answer(platform::IDOK);   // the folder dialog's proposal
    prompts.Answer(platform::IDYES);  // the import
    ConfigFolderChoice choice = Choice("program");
    ASSERT_TRUE(choice.Choose(YUnicodeString()));
    const std::string chosen = Native("appdata/Yorlith/Ondrel/Config");
    ASSERT_EQ(ChoiceText(choice.GetFolder()), chosen);

    // What start-up saves next (forced: every value) keeps the imported options.
    EXPECT_TRUE(SaveGlobalConfig(true));
    ResetGlobalConfig();
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    EXPECT_EQ(ChoiceText(global->Get(opt::global::MenuToolbarFile)), chosen + "/menus.mnu");
    EXPECT_EQ(ChoiceText(global->Get(opt::global::TerminalLogFile)), "/var/log/old.log");

    // The session was imported into the chosen folder and points at the copied script.
    SessionDatabase database;
    YUnknownPointer<ISessionConfig> found;
    found.Attach(database.Lookup(u"Work"));
    auto* session = dynamic_cast<SessionConfig*>(found.Get());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(ChoiceText(session->Get(opt::ScriptFilename)), programCopy);
    EXPECT_TRUE(std::filesystem::exists(programCopy));
    std::filesystem::remove(programCopy);
    std::filesystem::remove(programCopy + ".bak");
}

TEST_F(ConfigFolderChoiceTest, AConfigurationCopiedOntoAU3DriveIsMovedThereInItsStore) {
    PrivateRegistry registry;
    ScopedEnvironment documents("U3_DEVICE_DOCUMENT_PATH", Native("u3doc"));
    MakeFolder("local");
    WriteBytes("local/menus.mnu", "menu");
    WriteBytes("local/global.ini", "S:\"Menu Toolbar File\"=" + Native("local/menus.mnu") +
                                       "\r\nS:\"Terminal Log File\"=/var/log/local.log\r\n");
    SetValue(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith\\Ondrel", u"Config Path",
             Native("local"));
    EXPECT_TRUE(GetGlobalConfig().IsValid());

    PromptRecorder prompts;
    prompts.Answer(platform::IDYES);  // the copy
    ConfigFolderChoice choice = Choice("program");
    ASSERT_TRUE(choice.Choose(YUnicodeString()));
    ASSERT_EQ(ChoiceText(choice.GetFolder()), Native("u3doc/Yorlith/Config"));

    EXPECT_TRUE(SaveGlobalConfig(true));
    ResetGlobalConfig();
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // The menu file was copied onto the drive and the copy's options point at it; the rest
    // of the local options came along.
    const std::string menu = ChoiceText(global->Get(opt::global::MenuToolbarFile));
    EXPECT_EQ(menu.rfind("%u3doc%", 0), 0u) << menu;
    EXPECT_EQ(ChoiceText(global->Get(opt::global::TerminalLogFile)), "/var/log/local.log");
    EXPECT_TRUE(std::filesystem::exists(Native("u3doc/Yorlith/menus.mnu")));
    // The local folder is left as it was.
    EXPECT_EQ(ReadBytes("local/global.ini").find("%u3doc%"), std::string::npos);
}

TEST_F(ConfigFolderChoiceTest, TheProbeOfAHandOverWritesNoPointer) {
    // A start with "/T" probes before the library knows the program's name.
    SetLibraryApplicationName(YUnicodeString());
    PrivateRegistry registry;
    MakeFolder("shared");
    SetValue(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith\\Global", u"Config Path",
             Native("shared"));
    const std::string hive = registry.ReadHiveFile(platform::HKEY_CURRENT_USER);
    EXPECT_EQ(ChoiceText(Choice("program").FolderFoundAtOnce(YUnicodeString())), Native("shared"));
    EXPECT_FALSE(Pointer(u"").has_value());
    EXPECT_EQ(registry.ReadHiveFile(platform::HKEY_CURRENT_USER), hive);
}
