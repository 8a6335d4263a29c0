#pragma once

// Starts cercles-cli in a folder of the test's own, with its standard output on a descriptor
// the test chose, so that redirections (">>", "{ ...; } >", /dev/full, a closed output) are
// made the way a shell makes them.

#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cercles::testing {

struct SpawnedCli {
    pid_t pid = -1;
};

// `output`: the descriptor standard output gets (-1 to start with it closed); standard error
// goes to `errorFile` in `folder`.
inline SpawnedCli spawnCli(const std::vector<std::string>& arguments, const std::string& folder,
                           int output, const std::string& errorFile = "stderr.txt")
{
    std::vector<std::string> argv = {CERCLES_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argp;
    for (std::string& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);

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
    int status = 0;
    ::waitpid(spawned.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace cercles::testing
