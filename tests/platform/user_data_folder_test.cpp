/*
 * Checks findUserDataFolder's lookup order and failure cases by setting XDG_DATA_HOME and HOME for
 * each case and restoring them afterwards through ScopedEnv. An absolute XDG_DATA_HOME wins;
 * otherwise HOME gets /.local/share appended; otherwise the password database's home does.
 * Trailing slashes are dropped. The result goes into a 260-byte buffer. A path that does not fit,
 * or no home anywhere, yields an error code and an empty string.
 */
#include "platform/user_data_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

using zvk::platform::findUserDataFolder;

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        // The old value is copied before setenv runs, since a later setenv may change the storage
        // that getenv pointed into.
        if (const char* old = std::getenv(name))
            saved = old, hadValue = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (hadValue)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::string saved;
    bool hadValue = false;
};

std::string passwordHome()
{
    passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : "";
}

struct LookupCase {
    const char* name;
    const char* xdgDataHome; // nullptr: unset
    const char* home;        // nullptr: unset
    std::string expected;    // "@pw" stands for the password database's home
};

TEST(UserDataFolder, FollowsXdgThenHomeThenPasswordDatabase)
{
    const std::string pw = passwordHome();
    ASSERT_FALSE(pw.empty());
    const LookupCase cases[] = {
        {"absolute XDG_DATA_HOME", "/data/xdg", "/home/u", "/data/xdg"},
        {"XDG trailing slash", "/data/xdg/", "/home/u", "/data/xdg"},
        {"relative XDG is ignored", "rel/xdg", "/home/u", "/home/u/.local/share"},
        {"empty XDG is ignored", "", "/home/u", "/home/u/.local/share"},
        {"no XDG", nullptr, "/home/u", "/home/u/.local/share"},
        {"HOME trailing slash", nullptr, "/home/u/", "/home/u/.local/share"},
        {"HOME is the root", nullptr, "/", "/.local/share"},
        {"no HOME", nullptr, nullptr, "@pw"},
        {"empty HOME", nullptr, "", "@pw"},
        {"relative HOME", nullptr, "home/u", "@pw"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        char out[260];
        // The password home gets /.local/share appended; a root home of "/" is emptied first, so
        // the result is /.local/share and not //.local/share.
        std::string expected = c.expected == "@pw" ? (pw == "/" ? "" : pw) + "/.local/share" : c.expected;
        EXPECT_EQ(findUserDataFolder(out, sizeof(out)), 0);
        EXPECT_EQ(std::string(out), expected);
    }
}

TEST(UserDataFolder, PathThatDoesNotFitFailsWithEmptyOutput)
{
    std::string longPath = "/" + std::string(300, 'd');
    ScopedEnv xdg("XDG_DATA_HOME", longPath.c_str());
    char out[260];
    // Filling the buffer with x lets the check below see that the function wrote an empty string,
    // rather than leaving the buffer alone.
    std::memset(out, 'x', sizeof(out));
    EXPECT_EQ(findUserDataFolder(out, sizeof(out)), ENAMETOOLONG);
    EXPECT_STREQ(out, "");

    // One character short of the limit still fits.
    std::string fits = "/" + std::string(258, 'd');
    // Here 259 characters plus the NUL fill the 260 bytes exactly. xdgFits is destroyed before
    // xdg, so the variable ends up restored to its value before the test.
    ScopedEnv xdgFits("XDG_DATA_HOME", fits.c_str());
    EXPECT_EQ(findUserDataFolder(out, sizeof(out)), 0);
    EXPECT_EQ(std::string(out), fits);
}

// A user the password database does not know, with no HOME: no data folder at all.
TEST(UserDataFolder, NoHomeAnywhereIsTheLookupsFailure)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to become an unknown user";
    // The body runs in a child process, so setuid never changes the test runner. Exit code 99 sets
    // a failed setuid apart from a wrong result.
    EXPECT_EXIT(
        {
            unsetenv("XDG_DATA_HOME");
            unsetenv("HOME");
            uid_t unknown = 54321;
            while (getpwuid(unknown))
                ++unknown;
            if (setuid(unknown) != 0)
                std::_Exit(99);
            char out[260] = "stale";
            int result = findUserDataFolder(out, sizeof(out));
            std::_Exit(result == ENOENT && out[0] == '\0' ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
