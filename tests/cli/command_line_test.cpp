/*
 * Checks ParseCommandLine on argument lists: every option is read into CommandLine, unset options
 * stay empty, refused combinations throw UsageError, and --help and --version print to the given
 * stream and yield no command line. Parse puts a program name in front and builds a C-style argv
 * before calling the parser; ParseValid wraps Parse for lists that are expected to give a runnable
 * line.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/usage_error.h"

namespace quorvane::cli {
namespace {

std::optional<CommandLine> Parse(std::vector<std::string> arguments, std::ostream& out) {
    // The parser takes argv[0] as the program name, so the tests pass only the options.
    arguments.insert(arguments.begin(), "quorvane-cli");
    std::vector<const char*> argv;
    // The pointers borrow from arguments, which lives until the parse returns, so argv stays valid
    // for the whole call.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
}

CommandLine ParseValid(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    const std::optional<CommandLine> line = Parse(arguments, out);
    // An empty result means help or version was printed; callers of ParseValid expect a runnable
    // line, so that case throws.
    if (!line) throw std::logic_error("no command line");
    return *line;
}

TEST(CommandLineTest, ReadsEveryOption) {
    // -c accepts the cipher name as help shows it, here read as choice 7, and after -- a source
    // starting with dashes is taken as a file name.
    const CommandLine line = ParseValid(
        {"-d", "-c", "Rijndael (CBC)", "-o", "out.doc", "-f", "--passphrase-file", "pw.txt", "-q", "--", "--CIFRADO7--x.doc"});
    EXPECT_FALSE(line.encrypt);
    EXPECT_EQ(line.choice, 7);
    EXPECT_EQ(line.destination, "out.doc");
    EXPECT_TRUE(line.force);
    EXPECT_EQ(line.passphraseFile, "pw.txt");
    EXPECT_TRUE(line.quiet);
    EXPECT_EQ(line.sources, std::vector<std::string>{"--CIFRADO7--x.doc"});
}

TEST(CommandLineTest, DefaultsLeaveTheChoiceOpenAndNothingForced) {
    // A leading ./ lets a name starting with -- be a source without needing --.
    const CommandLine line = ParseValid({"-e", "a.txt", "./--CIFRADO1--b.txt"});
    EXPECT_TRUE(line.encrypt);
    EXPECT_FALSE(line.choice);
    EXPECT_FALSE(line.destination);
    EXPECT_FALSE(line.force);
    EXPECT_FALSE(line.passphraseFile);
    EXPECT_FALSE(line.quiet);
    EXPECT_EQ(line.sources, (std::vector<std::string>{"a.txt", "./--CIFRADO1--b.txt"}));
}

TEST(CommandLineTest, RefusesWhatCannotRun) {
    // Each list lacks a direction or a source, gives both directions, names an unknown or
    // out-of-range choice, gives -o with two sources, gives a dash-led source without -- or ./,
    // puts a passphrase on the command line, or leaves an option without its value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-e"},
        {"x.txt"},
        {"-e", "-d", "x.txt"},
        {"-e", "-c", "9", "x.txt"},
        {"-e", "-c", "aes", "x.txt"},
        {"-e", "-o", "out", "a", "b"},
        {"-e", "--CIFRADO3--x.doc"},
        {"-e", "--passphrase", "secret", "x.txt"},
        {"-e", "--passphrase-file"},
    };
    for (const auto& arguments : cases) {
        std::ostringstream out;
        std::string shown;
        for (const auto& argument : arguments) shown += argument + " ";
        // The joined arguments are printed beside a failure to show which list did not throw.
        EXPECT_THROW(Parse(arguments, out), UsageError) << shown;
    }
}

TEST(CommandLineTest, HelpAndVersionPrintAndRunNothing) {
    std::ostringstream help;
    // Help gives an empty optional, so nothing would run.
    EXPECT_FALSE(Parse({"--help"}, help));
    for (const char* mentioned : {"-e", "-d", "-c", "-o", "-f", "--passphrase-file", "-q", "--version",
                                  "rijndael-cbc", "Triple DES (CBC)", "-- --CIFRADO7--x.doc", "./--CIFRADO7--x.doc"}) {
        EXPECT_NE(help.str().find(mentioned), std::string::npos) << mentioned;
    }
    std::ostringstream version;
    EXPECT_FALSE(Parse({"--version"}, version));
    // rfind at position 0 checks only that the version text begins with "quorvane-cli ".
    EXPECT_EQ(version.str().rfind("quorvane-cli ", 0), 0u);
}

}  // namespace
}  // namespace quorvane::cli
