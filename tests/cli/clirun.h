/*
 * Captures one complete run of the tool: runCli sends the child's two output streams to files in a
 * temporary folder, waits for it to end, then reads the files back and deletes the folder. Files
 * rather than pipes mean the child cannot block on a full pipe while the parent waits. readFile
 * and splitLines then serve the tests to take results apart.
 */
#pragma once

// Runs cercles-cli as a separate process, as a script would.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace cercles::testing {

struct CliResult {
    // Stays -1 when the process could not be started, a value no real exit gives.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Returns the bytes unchanged, CR included. A file that cannot be opened reads as an empty string,
// like an empty file.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `environment` entries ("NAME=value") replace or add to the test's own environment.
inline CliResult runCli(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment = {})
{
    namespace fs = std::filesystem;
    // The process id keeps parallel test programs apart, the counter successive runs within one.
    static int counter = 0;
    const fs::path folder = fs::temp_directory_path() /
                            ("cercles-cli-run-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++));
    fs::create_directories(folder);
    const std::string outPath = (folder / "out").string();
    const std::string errPath = (folder / "err").string();

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // Inherited entries with a wanted name are dropped rather than left in front, since a
        // lookup may stop at the first match: with LC_ALL=fr_FR.UTF-8 wanted, an inherited
        // LC_ALL=C goes.
        for (const std::string& wanted : environment)
            replaced = replaced || wanted.substr(0, wanted.find('=')) == name;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());

    std::vector<std::string> argv = {CERCLES_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These point into the strings of argv and env, which must not change until the spawn; both
    // lists end with a null pointer.
    std::vector<char*> argp, envp;
    for (std::string& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    CliResult result;
    if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A signal gives 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    fs::remove_all(folder);
    return result;
}

// A final ending adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", "" and
// "b". The ending must not be empty, or the search would never advance.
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
