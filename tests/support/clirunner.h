#pragma once

// Runs cercles-cli (CERCLES_CLI_PATH) as a separate process, as a script would: to the end
// with its outputs gathered (runCli), or started with a standard output the test chose
// (spawnCli, then waitForCli).

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/readfile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cercles::testing {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The exit code, or 128 + the signal that ended it. After `timeoutSeconds` (0: none) the
// process is killed, so that a hang fails the test instead of never ending.
inline int waitForExit(pid_t pid, int timeoutSeconds = 0)
{
    int status = 0;
    if (timeoutSeconds > 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        ::waitpid(pid, &status, 0);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The test's own environment with `environment`'s entries ("NAME=value") replacing or adding
// to it.
inline std::vector<std::string> withEnvironment(const std::vector<std::string>& environment)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& wanted : environment)
            replaced = replaced || wanted.substr(0, wanted.find('=')) == name;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    return env;
}

// `environment` entries ("NAME=value") replace or add to the test's own environment.
inline CliResult runCli(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment = {},
                        int timeoutSeconds = 0)
{
    namespace fs = std::filesystem;
    static int counter = 0;
    const fs::path folder = fs::temp_directory_path() /
                            ("cercles-cli-run-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++));
    fs::create_directories(folder);
    const std::string outPath = (folder / "out").string();
    const std::string errPath = (folder / "err").string();

    std::vector<std::string> env = withEnvironment(environment);

    std::vector<std::string> argv = {CERCLES_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argp = pointersTo(argv);
    const std::vector<char*> envp = pointersTo(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    CliResult result;
    if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0)
        result.exitCode = waitForExit(pid, timeoutSeconds);
    posix_spawn_file_actions_destroy(&actions);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    fs::remove_all(folder);
    return result;
}

struct SpawnedCli {
    pid_t pid = -1;
};

// Starts the tool in `folder` with its standard output on `output`, the descriptor the test
// chose (-1 to start with it closed), so that redirections (">>", "{ ...; } >", /dev/full, a
// closed output) are made the way a shell makes them; standard error goes to `errorFile` in
// `folder`.
inline SpawnedCli spawnCli(const std::vector<std::string>& arguments, const std::string& folder,
                           int output, const std::string& errorFile = "stderr.txt")
{
    std::vector<std::string> argv = {CERCLES_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argp = pointersTo(argv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    else
        posix_spawn_file_actions_addclose(&actions, 1);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    SpawnedCli spawned;
    if (posix_spawn(&spawned.pid, argp[0], &actions, nullptr, argp.data(), environ) != 0)
        spawned.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

// The exit code, or 128 + the signal that ended it.
inline int waitForCli(const SpawnedCli& spawned)
{
    if (spawned.pid < 0)
        return -1;
    return waitForExit(spawned.pid);
}

// Limits a child run is held to; 0 leaves a limit as the test's own.
struct CliLimits {
    rlim_t addressSpace = 0; // bytes (RLIMIT_AS)
    rlim_t descriptors = 0;  // RLIMIT_NOFILE
};

// Runs the tool to the end in `folder` under `limits`, its standard output and standard error
// gathered in files of the folder; `environment` as for runCli. After `timeoutSeconds` the
// run is killed.
inline CliResult runCliIn(const std::string& folder, const std::vector<std::string>& arguments,
                          CliLimits limits = {}, const std::vector<std::string>& environment = {},
                          int timeoutSeconds = 120)
{
    std::vector<std::string> env = withEnvironment(environment);
    std::vector<std::string> argv = {CERCLES_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argp = pointersTo(argv);
    const std::vector<char*> envp = pointersTo(env);
    const std::string outPath = folder + "/.stdout";
    const std::string errPath = folder + "/.stderr";

    // Only async-signal-safe calls between fork and exec: the test runs threads.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        // The test's own descriptors would count against the child's limit.
        ::close_range(3, ~0U, 0);
        if (limits.addressSpace) {
            const struct rlimit limit = {limits.addressSpace, limits.addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (limits.descriptors) {
            const struct rlimit limit = {limits.descriptors, limits.descriptors};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    CliResult result;
    if (pid > 0)
        result.exitCode = waitForExit(pid, timeoutSeconds);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

inline std::vector<std::string> splitLines(const std::string& text, const std::string& ending = "\n")
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(ending, start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + ending.size();
    }
    return lines;
}

} // namespace cercles::testing
