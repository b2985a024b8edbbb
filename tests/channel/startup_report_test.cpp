// The controller's start-up through the built bundle: data folders and the diagnostics
// report. Each case runs startup_probe in a fresh process, since only the first controller
// of a process creates the tree and writes the report.
#include "channel/channel_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Steinberg::Vst::ChannelEntry;

// These are the same lines the CompatClassId ReportLines test expects, and every complete report
// ends with them.
constexpr const char* kCompatLines = "Da: zvk\n"
                                     "a: 565354305A564B7A766B000000000000\n"
                                     "FUID (0x56535430, 0x5A564B7A, 0x766B0000, 0x00000000)\n"
                                     "Controller: 565345305A564B7A766B000000000000\n"
                                     "FUID (0x56534530, 0x5A564B7A, 0x766B0000, 0x00000000)\n"
                                     "\n";

// The head of the report when there is no cache file and the fetch cannot connect.
constexpr const char* kNoCacheNoServer = "File ready...\n"
                                         "Product channel file NOT found...\n"
                                         "Local channel: n\n"
                                         "Couldn't connect to server (kGetChannel)...\n"
                                         "Remote channel: n\n";

struct ProbeRun {
    // Stays -1 when the probe did not exit normally, for example when it was killed after the
    // timeout.
    int exitCode = -1;
    std::string out;
};

// A file that cannot be opened gives an empty string, so tests compare contents without checking
// that the file exists first.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own temporary root with data, home and working folders, and removes the root
// afterwards. The paths below mirror what the probe creates under XDG_DATA_HOME.
class StartupReport : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zvk-startup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        data = root / "data";
        home = root / "home";
        cwd = root / "cwd";
        fs::create_directories(data);
        fs::create_directories(home);
        fs::create_directories(cwd);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path maker() const { return data / "Morvane"; }
    fs::path product() const { return maker() / "ZVK"; }
    fs::path report() const { return product() / "DebugReport.txt"; }

    // Runs the probe with XDG_DATA_HOME (unless empty) and HOME set, in a folder of its own,
    // optionally as another user.
    ProbeRun probe(const std::vector<std::string>& actions, bool withXdg = true, bool withHome = true,
                   uid_t asUser = 0)
    {
        int pipeFds[2];
        EXPECT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        if (child == 0) {
            // Both pipe ends are closed after the dup, so the only write end left in the child is
            // its stdout.
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            if (withXdg)
                setenv("XDG_DATA_HOME", data.c_str(), 1);
            else
                unsetenv("XDG_DATA_HOME");
            if (withHome)
                setenv("HOME", home.c_str(), 1);
            else
                unsetenv("HOME");
            // Running in a folder of its own means anything the probe makes relative to the
            // working folder shows up in cwd.
            if (chdir(cwd.c_str()) != 0)
                _exit(3);
            // setuid comes last, after the environment and chdir, which need root. The exit codes
            // 3, 4 and 127 tell these setup failures apart from the probe's own 2.
            if (asUser != 0 && setuid(asUser) != 0)
                _exit(4);
            std::vector<char*> argv{const_cast<char*>(ZVK_STARTUP_PROBE)};
            for (const std::string& a : actions)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(ZVK_STARTUP_PROBE, argv.data());
            _exit(127);
        }
        // Closing the parent's write end is needed for read to return 0 once the child exits.
        // Otherwise the loop would wait for the full timeout.
        close(pipeFds[1]);
        // A probe that hangs (a blocking open, say) is killed after a minute.
        ProbeRun run;
        char chunk[256];
        pollfd readable{pipeFds[0], POLLIN, 0};
        // The loop stops on a 60000 ms poll timeout, on end of file, or on a read error.
        while (poll(&readable, 1, 60000) > 0) {
            ssize_t n = read(pipeFds[0], chunk, sizeof(chunk));
            if (n <= 0)
                break;
            run.out.append(chunk, static_cast<std::size_t>(n));
        }
        close(pipeFds[0]);
        // Killing the child unconditionally makes sure waitpid cannot block on a hung probe. If
        // the child has already exited, the signal changes nothing.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    void writeCache(const ChannelEntry& entry)
    {
        fs::create_directories(product() / "cache");
        std::ofstream out(product() / "cache" / "chcon", std::ios::binary);
        // Only the first of the three entries is written, because the count passed is 1; the
        // others are zero-filled.
        ChannelEntry entries[3] = {entry};
        Steinberg::Vst::writeChannelEntries(out, entries, 1);
    }

    // Set at build time. The tests that expect "Couldn't connect" skip themselves when a server is
    // configured.
    static bool endpointConfigured() { return ZVK_CHANNEL_ENDPOINT_CONFIGURED != 0; }

    fs::path root, data, home, cwd;
};

TEST_F(StartupReport, FirstControllerWithoutCacheOrServer)
{
    if (endpointConfigured())
        GTEST_SKIP() << "this build has a product-message server configured";
    ProbeRun run = probe({"init"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "init 0\n");
    for (const fs::path& folder :
         {maker(), maker() / "cache", product(), product() / "cache", product() / "preset"})
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_EQ(readFile(report()), std::string(kNoCacheNoServer) + kCompatLines);
    // The cache file is only written after a successful fetch, so it must be absent here.
    EXPECT_FALSE(fs::exists(product() / "cache" / "chcon")) << "a failed fetch stores nothing";
}

TEST_F(StartupReport, SecondControllerWritesAndCreatesNothing)
{
    if (endpointConfigured())
        GTEST_SKIP() << "this build has a product-message server configured";
    // The second init runs after preset is removed. Because the second controller does not create
    // the tree, preset stays missing, and the report matches a single run.
    ProbeRun run = probe({"init", "remove", (product() / "preset").string(), "init"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "init 0\ninit 0\n");
    EXPECT_FALSE(fs::exists(product() / "preset")) << "the second controller made the tree again";
    EXPECT_EQ(readFile(report()), std::string(kNoCacheNoServer) + kCompatLines);
}

TEST_F(StartupReport, NewProcessEmptiesTheOldReport)
{
    fs::create_directories(product());
    // The old report is longer than the new one, so the test shows that the file is truncated, not
    // just overwritten from the start.
    std::ofstream(report()) << std::string(5000, 'o') << "\nold report\n";
    ASSERT_EQ(probe({"init"}).exitCode, 0);
    std::string text = readFile(report());
    EXPECT_EQ(text.find("old report"), std::string::npos);
    // rfind with position 0 only matches at the start, so this checks that the report begins with
    // that line.
    EXPECT_EQ(text.rfind("File ready...\n", 0), 0u);
}

TEST_F(StartupReport, FileInPlaceOfTheMakerFolderStopsTreeAndReport)
{
    std::ofstream(maker()) << "not a folder";
    ProbeRun run = probe({"init"});
    ASSERT_EQ(run.exitCode, 0);
    // Tree creation fails at the first folder, yet initialize still returns 0.
    EXPECT_EQ(run.out, "init 0\n") << "initialize goes on";
    EXPECT_TRUE(fs::is_regular_file(maker()));
    EXPECT_EQ(fs::directory_iterator(data)->path(), maker()) << "nothing else was created";
}

TEST_F(StartupReport, FifoInPlaceOfTheReportIsNotOpened)
{
    fs::create_directories(product());
    // Opening a FIFO for writing would block until a reader appears. A hung probe would be killed
    // after the timeout and give exit code -1.
    ASSERT_EQ(mkfifo(report().c_str(), 0600), 0);
    ProbeRun run = probe({"init"});
    ASSERT_EQ(run.exitCode, 0) << "initialize must not wait for a reader";
    EXPECT_EQ(run.out, "init 0\n");
    EXPECT_TRUE(fs::is_fifo(report()));
}

TEST_F(StartupReport, LinkInPlaceOfTheReportIsNotFollowed)
{
    fs::create_directories(product());
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "keep";
    // The report path is a link to victim, so writing through it would change victim's contents.
    fs::create_symlink(victim, report());
    ProbeRun run = probe({"init"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "init 0\n") << "only the report is skipped";
    EXPECT_TRUE(fs::is_symlink(report()));
    EXPECT_EQ(readFile(victim), "keep");
}

// Paths far longer than the 260 characters of other systems are fine on Linux.
TEST_F(StartupReport, LongDataFolderPathIsUsed)
{
    // Reassigning data moves maker, product and report with it. Each of the four components stays
    // under 255 characters, while the whole path is over 1000.
    data = root;
    for (char letter : {'a', 'b', 'c', 'd'})
        data /= std::string(250, letter);
    ProbeRun run = probe({"init"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "init 0\n");
    EXPECT_TRUE(fs::is_directory(product() / "preset"));
    EXPECT_EQ(readFile(report()).rfind("File ready...\n", 0), 0u);
}

TEST_F(StartupReport, MissingDataFolderIsCreatedPrivately)
{
    fs::remove_all(data);
    ASSERT_EQ(probe({"init"}).exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(report()));
    // Masking with perms::all drops the special bits, so only owner read, write and execute may
    // remain.
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(StartupReport, HomeStandsInWithoutXdgDataHome)
{
    ASSERT_EQ(probe({"init"}, /*withXdg=*/false).exitCode, 0);
    // Without XDG_DATA_HOME, the tree goes under HOME/.local/share.
    EXPECT_TRUE(fs::is_regular_file(home / ".local" / "share" / "Morvane" / "ZVK" / "DebugReport.txt"));
    EXPECT_FALSE(fs::exists(maker()));
}

// No XDG_DATA_HOME, no HOME, and a user the password database does not know: initialize
// reports the lookup's failure, and nothing is made relative to "/" or the working folder.
TEST_F(StartupReport, NoHomeFailsTheLookupAndCreatesNothing)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to become an unknown user";
    // mkdtemp made root private to its owner. Opening root and cwd to everyone lets the unknown
    // user reach cwd, so anything it made there would fail is_empty.
    fs::permissions(root, fs::perms::all);
    fs::permissions(cwd, fs::perms::all);
    uid_t unknown = 54321;
    // Takes the first user id from 54321 upward that the password database does not know.
    while (getpwuid(unknown))
        ++unknown;
    // /Morvane is only checked if it was absent before, so an existing tree cannot fail the test.
    bool rootHadTree = fs::exists("/Morvane");
    ProbeRun run = probe({"init"}, false, false, unknown);
    if (run.exitCode == 4 || run.exitCode == 127) {
        GTEST_SKIP() << "the probe cannot run as another user here";
    }
    ASSERT_EQ(run.exitCode, 0);
    // Initialize reports the failed lookup as result 1.
    EXPECT_EQ(run.out, "init 1\n");
    EXPECT_TRUE(fs::is_empty(cwd));
    if (!rootHadTree) {
        EXPECT_FALSE(fs::exists("/Morvane"));
    }
}

TEST_F(StartupReport, CachedMessageSkipsTheServer)
{
    ChannelEntry entry{};
    entry.ullcreatedon = 13300000000;
    // Created at 13300000000 seconds with 30 days, so the entry expires at 133025920000000000
    // ticks. The test expects this to be below the current tick count, so the message is not
    // active.
    entry.idurationdays = 30;
    std::strcpy(entry.cMessage1, "Cached");
    writeCache(entry);

    ASSERT_EQ(probe({"init"}).exitCode, 0);
    std::string text = readFile(report());
    std::regex expected("File ready\\.\\.\\.\n"
                        "Product channel file found\\.\\.\\.\n"
                        "Local channel: y\n"
                        "Channel expires: 133025920000000000\\. Now is: [0-9]+\\.\n"
                        "Message NOT active\\.\n");
    // Everything before "Da: zvk" must match the pattern, and everything after must be exactly the
    // compat lines.
    std::string head = text.substr(0, text.find("Da: zvk"));
    EXPECT_TRUE(std::regex_match(head, expected)) << text;
    EXPECT_EQ(text.substr(head.size()), kCompatLines);
    // No Remote channel line means the fetch step never ran.
    EXPECT_EQ(text.find("Remote channel"), std::string::npos);
}

TEST_F(StartupReport, CachedMessageStillRunningIsActive)
{
    ChannelEntry entry{};
    // Created an hour ago, in seconds since 1601.
    entry.ullcreatedon = static_cast<std::int64_t>(time(nullptr)) + 11644473600ll - 3600;
    // One day minus the hour already passed leaves 23 hours, so the message is still active.
    entry.idurationdays = 1;
    writeCache(entry);
    ASSERT_EQ(probe({"init"}).exitCode, 0);
    EXPECT_NE(readFile(report()).find("Message is active.\n"), std::string::npos);
}

} // namespace
