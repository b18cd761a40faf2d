/*
 * Checks what preferences, credentials, the log and temporary folders leave on disk. The fixture
 * keeps one folder for the whole test, while Restart replaces the context and with it every
 * service, so a value read after a restart must have come from a file.
 */
#include <gmock/gmock.h>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/storage/Credentials.h"
#include "engine/core/storage/Preferences.h"
#include "engine/core/storage/Profile.h"
#include "engine/core/time/Clock.h"
#include "support/core/TempFolder.h"

namespace engine {
namespace {

struct Storage : testing::Test {
    Storage() { Restart(); }

    void Restart() {
        // Destroys the previous context before building the new one, so no service carries its
        // state over.
        context.emplace();
        context->Provide<Profile>(std::make_shared<Profile>(Profile::In(folder.Path())));
        context->Provide<Clock>(std::make_shared<VirtualClock>());
        Service<Log>().printToTerminal = false;
        Service<Log>().OpenFile(folder.Path() / "test.log");
    }

    // Declared before the context, so the services are gone by the time the folder is removed.
    TempFolder folder;
    std::optional<Context> context;
};

TEST(TempFolderDeathTest, OneKeptUntilTheProgramEndsIsRemovedThen) {
    // The fast style forks at the check, so the child shares this very parent folder and does not
    // run the test from the start.
    GTEST_FLAG_SET(death_test_style, "fast");
    const TempFolder parent;
    const auto keepAndExit = [&] {
        // Set in the child process alone; the environment of the other tests stays as it was.
        setenv("TMPDIR", parent.Path().c_str(), 1);
        // Never deleted, so no destructor call of the test's own can remove the folder; that has
        // to happen while the program exits.
        [[maybe_unused]] static const TempFolder* const kept = new TempFolder;
        std::exit(0);
    };
    EXPECT_EXIT(keepAndExit(), testing::ExitedWithCode(0), "");
    // Asserted first because is_empty throws when the folder does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(parent.Path())) << "a child leaves its parent's folders alone";
    EXPECT_TRUE(std::filesystem::is_empty(parent.Path()));
}

TEST_F(Storage, PreferencesSurviveARestart) {
    Preferences::SetInt("key", 1);
    Preferences::SetString("Key", "ä\n");
    Preferences::SetFloat("volume", -infinity);
    Preferences::SetFloat("height", 1.83f);
    Preferences::Save();
    Restart();
    EXPECT_EQ(Preferences::GetInt("key"), 1);
    EXPECT_EQ(Preferences::GetString("Key"), "ä\n");
    EXPECT_EQ(Preferences::GetFloat("volume"), -infinity);
    EXPECT_EQ(Preferences::GetFloat("height"), 1.83f);
    // Keys differ by case, and a string read as an int gives the fallback.
    EXPECT_EQ(Preferences::GetInt("Key", 7), 7);
}

TEST_F(Storage, EveryDamagedPreferencesFileIsSetAside) {
    // One is not valid JSON, the other is valid but no object.
    for (const auto damaged : {"{\"cut", "[]"}) {
        WriteFile(folder.Path() / "preferences.json", damaged);
        Restart();
        Preferences::SetInt("key", 1);
        Preferences::Save();
    }
    EXPECT_EQ(ReadFile(folder.Path() / "preferences.json.damaged"), "{\"cut");
    // The second damaged file gets a number, so the first one is kept.
    EXPECT_EQ(ReadFile(folder.Path() / "preferences.json.damaged-2"), "[]");
    EXPECT_THAT(*ReadFile(folder.Path() / "test.log"), testing::HasSubstr("set aside"));
}

TEST_F(Storage, WithoutAKeyringOnlyTheOwnerCanReadCredentials) {
    using std::filesystem::perms;
    Service<Credentials>().Set("token", "secret");
    EXPECT_EQ(std::filesystem::status(folder.Path() / "credentials.json").permissions(),
              perms::owner_read | perms::owner_write);
    Restart();
    EXPECT_EQ(Service<Credentials>().Get("token"), "secret");
    Service<Credentials>().Delete("token");
    // No save is called after Set or Delete, so both must have reached the disk by themselves.
    Restart();
    EXPECT_FALSE(Service<Credentials>().Get("token"));
}

TEST_F(Storage, TheLogFileHoldsNoTagsOrControlCharacters) {
    Log::Warning("<color=red>{}</color>!", "red\x1b[2J");
    // The tags and the escape character go, while the harmless rest of the sequence, "[2J", stays
    // as text.
    EXPECT_EQ(ReadFile(folder.Path() / "test.log"), "warning: red [2J!\n");
}

}  // namespace
}  // namespace engine
