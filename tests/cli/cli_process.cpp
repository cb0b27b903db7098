/*
 * Starts the command-line binary as a child process inside a given folder and collects its exit
 * status and output. Each CliProcess reserves two temporary files and forks. The child redirects
 * stdout and stderr into those files, reads stdin from /dev/null and executes the binary. Wait
 * reaps the child, maps a signal death to 128 plus the signal number, and reads and deletes both
 * files. OpenFiles lists the child's open files from /proc while it runs.
 */
#include "tests/cli/cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quorvane::cli::testing {

namespace {

// mkstemp reserves a unique name. The descriptor is closed at once because the child reopens the
// path by name and truncates it.
std::string CapturePath(const char* stream) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("quorvane-cli-" + std::string(stream) + "-XXXXXX")).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) throw std::runtime_error("mkstemp failed");
    ::close(descriptor);
    return pattern;
}

std::string TakeText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return text;
}

// setsid detaches the child from the terminal, and stdin becomes /dev/null, so the tool cannot
// prompt. _exit skips the parent's exit handlers in the forked copy. Status 126 marks a failed
// setup and 127 a failed execv.
[[noreturn]] void BecomeCli(const std::string& folder, const std::string& outPath, const std::string& errorsPath,
                            const std::vector<char*>& argv) {
    ::setsid();
    const int out = ::open(outPath.c_str(), O_WRONLY | O_TRUNC);
    const int errors = ::open(errorsPath.c_str(), O_WRONLY | O_TRUNC);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (::chdir(folder.c_str()) != 0 || out < 0 || errors < 0 || nothing < 0 || ::dup2(nothing, 0) < 0 ||
        ::dup2(out, 1) < 0 || ::dup2(errors, 2) < 0) {
        ::_exit(126);
    }
    ::execv(QUORVANE_CLI_PATH, argv.data());
    ::_exit(127);
}

}  // namespace

CliProcess::CliProcess(const std::string& folder, const std::vector<std::string>& arguments)
    : outPath_(CapturePath("out")), errorsPath_(CapturePath("errors")) {
    std::vector<std::string> words = {"quorvane-cli"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into words, which stays alive until after fork. The child gets its own copy
    // before it calls execv.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) BecomeCli(folder, outPath_, errorsPath_, argv);
}

// Kills and reaps a child that is still running, so no test leaves a process behind. Wait sets
// child_ to -1, so a waited process is not killed again.
CliProcess::~CliProcess() {
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        Wait();
    }
}

// Unreadable entries are skipped, because descriptors can close, or the process can exit, while
// the directory is read.
std::vector<std::string> CliProcess::OpenFiles() const {
    std::vector<std::string> targets;
    std::error_code ignored;
    const std::filesystem::path descriptors = "/proc/" + std::to_string(child_) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, ignored)) {
        const auto target = std::filesystem::read_symlink(entry.path(), ignored);
        if (!ignored) targets.push_back(target.string());
    }
    return targets;
}

void CliProcess::Signal(int signalNumber) const {
    ::kill(child_, signalNumber);
}

CliResult CliProcess::Wait() {
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
    const int result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return {result, TakeText(outPath_), TakeText(errorsPath_)};
}

CliResult RunCli(const std::string& folder, const std::vector<std::string>& arguments) {
    return CliProcess(folder, arguments).Wait();
}

}  // namespace quorvane::cli::testing
