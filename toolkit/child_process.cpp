/*
 * Runs a program through posix_spawnp with a clean signal setup and redirected standard streams.
 * It then polls in one loop, feeding the input through a socket and draining standard output
 * through a pipe, until both are closed or the deadline passes. Finally it reaps the child,
 * killing it if it outlives the deadline. File descriptors move from open to closed through
 * closeFd, which marks them -1 so the loop and the cleanup can test and close them in any order.
 */
#include "toolkit/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace VSTGUI {

namespace {

using Clock = std::chrono::steady_clock;

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Setting -1 makes a second call on the same variable do nothing.
    fd = -1;
}

int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped to 0 so poll never gets a negative timeout, which would mean waiting forever.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the child; false when the deadline passes first.
bool reap(pid_t pid, bool bounded, Clock::time_point deadline, int& status)
{
    for (;;) {
        // Bounded waits poll with WNOHANG every 2 ms until the deadline; unbounded waits block
        // until the child ends. A return of 0 means it is still running.
        const pid_t r = ::waitpid(pid, &status, bounded ? WNOHANG : 0);
        if (r == pid)
            return true;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            // The host reaps its children itself (SIGCHLD ignored or handled): no status to read.
            status = 0;
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        ::usleep(2000);
    }
}

class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // A host may block or ignore signals; the helper starts with the defaults.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        // Without these flags, posix_spawn ignores the mask and the default set given above.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

ChildProcessResult runChildProcess(const std::vector<std::string>& argv, const ChildProcessOptions& options)
{
    ChildProcessResult result;
    // An empty program name returns with started false.
    if (argv.empty() || argv.front().empty())
        return result;

    // The input goes through a socket so that a child that quits early cannot raise SIGPIPE
    // in the host (send with MSG_NOSIGNAL).
    int inputPair[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    if (options.input && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0)
        return result;
    // If the pipe fails, the socket pair made just before is closed so nothing leaks.
    if (options.captureOutput && ::pipe2(outputPipe, O_CLOEXEC) != 0) {
        closeFd(inputPair[0]);
        closeFd(inputPair[1]);
        return result;
    }

    SpawnSetup setup;
    if (options.input)
        posix_spawn_file_actions_adddup2(&setup.actions, inputPair[1], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.captureOutput)
        posix_spawn_file_actions_adddup2(&setup.actions, outputPipe[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Only descriptors 0 to 2 stay open in the child.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

    // The pointers refer to argv's strings, which outlive the spawn call; the list ends in the
    // null pointer that exec requires.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    const int spawnError =
        ::posix_spawnp(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
    // The host's copies of the child's ends are closed at once. Otherwise the host's own write end
    // would keep the pipe open, and read would never see end of file after the child exits.
    closeFd(inputPair[1]);
    closeFd(outputPipe[1]);
    if (spawnError != 0) {
        closeFd(inputPair[0]);
        closeFd(outputPipe[0]);
        return result;
    }
    result.started = true;

    // An unbounded run never reads the deadline, since the loop passes -1 to poll and reap blocks.
    const bool bounded = options.timeoutMs >= 0;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(bounded ? options.timeoutMs : 0);

    int inFd = inputPair[0];
    int outFd = outputPipe[0];
    std::size_t written = 0;
    if (inFd >= 0) {
        ::fcntl(inFd, F_SETFL, ::fcntl(inFd, F_GETFL) | O_NONBLOCK);
        // Empty input closes the socket at once, so the child reads end of file immediately.
        if (options.input->empty())
            closeFd(inFd);
    }
    if (outFd >= 0)
        ::fcntl(outFd, F_SETFL, ::fcntl(outFd, F_GETFL) | O_NONBLOCK);

    while (inFd >= 0 || outFd >= 0) {
        pollfd fds[2];
        nfds_t count = 0;
        if (inFd >= 0)
            fds[count++] = {inFd, POLLOUT, 0};
        if (outFd >= 0)
            fds[count++] = {outFd, POLLIN, 0};
        // The remaining time is recomputed on each turn, so signals and partial transfers cannot
        // extend the total wait.
        const int wait = bounded ? millisecondsLeft(deadline) : -1;
        if (bounded && wait == 0) {
            result.timedOut = true;
            break;
        }
        const int ready = ::poll(fds, count, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].fd == inFd) {
                const std::string& input = *options.input;
                // Sends may be partial; written holds the offset of the next byte to send.
                const ssize_t sent =
                    ::send(inFd, input.data() + written, input.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0)
                    written += static_cast<std::size_t>(sent);
                else if (sent < 0 && errno != EAGAIN && errno != EINTR)
                    closeFd(inFd);
                if (written == input.size())
                    closeFd(inFd); // end of input for the child
            } else if (fds[i].fd == outFd) {
                char chunk[4096];
                const ssize_t got = ::read(outFd, chunk, sizeof(chunk));
                if (got > 0) {
                    // Example: maxOutput 10, 8 bytes kept and 4096 read gives room 2 and take 2.
                    // Reading continues after the limit so the child never stalls on a full pipe.
                    const std::size_t room = options.maxOutput > result.output.size()
                                                 ? options.maxOutput - result.output.size()
                                                 : 0;
                    const std::size_t take =
                        static_cast<std::size_t>(got) < room ? static_cast<std::size_t>(got) : room;
                    result.output.append(chunk, take);
                } else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                    closeFd(outFd);
            }
        }
    }
    closeFd(inFd);
    closeFd(outFd);

    int status = 0;
    // A loop that ended because both streams closed can still meet a child that runs past the
    // deadline; it is killed then too.
    if (result.timedOut || !reap(pid, bounded, deadline, status)) {
        result.timedOut = true;
        ::kill(pid, SIGKILL);
        // The second wait is unbounded and follows SIGKILL, so the child is reaped and leaves no
        // zombie.
        reap(pid, false, deadline, status);
        return result;
    }
    // A child ended by a signal keeps exitCode -1.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace VSTGUI
