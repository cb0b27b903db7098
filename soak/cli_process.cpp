/*
 * Starts a program as a child with posix_spawn, with standard input and output tied to /dev/null
 * and standard error sent to a file. Wait blocks until the child exits, reads that file back,
 * deletes it and folds the wait status into one number. The destructor waits when Wait was never
 * called, so a child that started is reaped even if the caller skips Wait.
 */
#include "soak/cli_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace quorvane::soak {

CliProcess::CliProcess(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& errorsPath)
    : errorsPath_(errorsPath) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The argv pointers point into words, so words must stay unchanged until the spawn has run.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The errors file is truncated on open, so an earlier run's text never mixes into this one,
    // and it is created readable and writable only by its owner.
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn reports a failure through its return value rather than through errno.
    const int failure = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) throw std::runtime_error("cannot start " + program);
}

CliProcess::~CliProcess() {
    if (pid_ > 0) Wait();
}

CliOutcome CliProcess::Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Clearing pid_ stops the destructor from waiting a second time.
    pid_ = -1;
    std::ifstream file(errorsPath_, std::ios::binary);
    std::string errors{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::filesystem::remove(errorsPath_);
    // A child ended by signal 9 reports 137, while a normal exit reports its own code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), errors};
}

}  // namespace quorvane::soak
