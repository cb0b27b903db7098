/*
 * Parses the arguments with CLI11 into raw flags, then interprets them into a CommandLine.
 * DeclareOptions binds every option to fields of one RawArguments, so app.parse fills it in place.
 * Interpret then enforces the rules that CLI11 is not given: one of -e or -d, -c auto only when
 * decrypting, -o with a single source, and no -c, -o or -f with --detect. Help and version end the
 * parse with no CommandLine, and every parse failure leaves as UsageError.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include "app/cipher_choices.h"
#include "ciphers/des.h"
#include "ciphers/rijndael.h"
#include "cli/choice_names.h"
#include "cli/usage_error.h"

namespace quorvane::cli {

namespace {

constexpr const char* kDescription =
    "Encrypts or decrypts each SOURCE file under a passphrase, in the file formats\n"
    "of the Quorvane window.\n\n"
    "  quorvane-cli (-e | -d) [-c CHOICE] [-o DEST] [-f] [--passphrase-file FILE] [-q] SOURCE...\n"
    "  quorvane-cli --detect [--passphrase-file FILE] [-q] SOURCE...\n";

constexpr const char* kNamesAndPassphrase =
    "\nDestinations: without -o, encrypting x.doc with choice 7 writes --CIFRADO7--x.doc\n"
    "in the same folder, and decrypting --CIFRADO7--x.doc writes x.doc with choice 7.\n"
    "An existing destination is replaced only with -f.\n\n"
    "Names that begin with \"--\", as every encrypted name does, go after \"--\" or\n"
    "with a folder part:\n"
    "  quorvane-cli -d -- --CIFRADO7--x.doc\n"
    "  quorvane-cli -d ./--CIFRADO7--x.doc\n\n"
    "The passphrase is read from the terminal with echo off (twice when encrypting)\n"
    "or from --passphrase-file, never from the command line. It is UTF-8 text whose\n"
    "characters Windows-1252 must hold, as the window's users typed it.\n\n"
    "--detect prints, for each SOURCE, the cipher choices whose final block fits the\n"
    "passphrase and the plain size each implies; it writes nothing, reads only the\n"
    "end of each file, and exits 0 only when every SOURCE has exactly one choice.\n"
    "-c auto decrypts with the one choice that --detect would find.\n\n"
    "Exit status: 0 all done; 1 an operation failed; 2 a usage error;\n"
    "130 or 143 stopped by SIGINT or SIGTERM (nothing of that operation is left behind).\n";

// The longest names, "rijndael-cbc" and "blowfish-cbc", have 12 characters, so at least two spaces
// separate every name from its item text.
constexpr std::size_t kNameColumnWidth = 14;

std::string ChoiceList() {
    std::string list = "\nCipher choices for -c (index, name or the window's text, in any case):\n";
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        const auto position = static_cast<std::size_t>(choice);
        std::string name(kChoiceNames[position]);
        // Pads each name to the column width; "des", for example, gains 11 spaces, so the item
        // texts line up.
        name.resize(kNameColumnWidth, ' ');
        list += "  " + std::to_string(choice) + "  " + name + std::string(CipherChoices()[position].item) + "\n";
    }
    return list;
}

// The version, and which implementation of the ciphers with a hardware path
// this processor runs.
std::string VersionText() {
    return std::string("quorvane-cli ") + QUORVANE_VERSION + "\nRijndael: " + RijndaelImplementation() +
           "\nDES and Triple DES batches: " + DesImplementation();
}

// Holds what CLI11 writes while it parses. The mode flags and the -c text stay here until
// Interpret turns them into CommandLine fields.
struct RawArguments {
    bool encrypt = false;
    bool decrypt = false;
    bool detect = false;
    // Kept as text because "auto", digits and names are resolved only after parsing.
    std::optional<std::string> choice;
    CommandLine commandLine;
};

void DeclareOptions(CLI::App& app, RawArguments& raw) {
    CommandLine& line = raw.commandLine;
    auto* encrypt = app.add_flag("-e,--encrypt", raw.encrypt, "Encrypt each SOURCE");
    auto* decrypt = app.add_flag("-d,--decrypt", raw.decrypt, "Decrypt each SOURCE");
    auto* detect = app.add_flag("--detect", raw.detect,
                                "Print the cipher choices that fit each SOURCE; write nothing");
    // CLI11 reports -e with -d, or --detect with either, as a ParseError, which ParseCommandLine
    // turns into UsageError. Giving none of the three is checked later, in Interpret.
    encrypt->excludes(decrypt);
    detect->excludes(encrypt)->excludes(decrypt);
    app.add_option("-c,--cipher", raw.choice,
                   "Cipher choice (below), or auto when decrypting; by default rijndael-cbc when "
                   "encrypting and the number of a --CIFRADOn-- name when decrypting")
        ->type_name("CHOICE");
    app.add_option("-o,--output", line.destination, "Destination file; only with one SOURCE")->type_name("DEST");
    app.add_flag("-f,--force", line.force, "Replace an existing destination");
    app.add_option("--passphrase-file", line.passphraseFile,
                   "Read the passphrase from FILE, less one trailing line end")
        ->type_name("FILE");
    app.add_flag("-q,--quiet", line.quiet, "Print nothing but errors");
    // required() makes a call with no SOURCE a parse error.
    app.add_option("SOURCE", line.sources, "Files to encrypt or decrypt, in turn")->required();
    // When --version is given, CLI11 throws CallForVersion carrying this text, which
    // ParseCommandLine prints.
    app.set_version_flag("--version", VersionText());
}

CommandLine InterpretDetection(RawArguments raw) {
    CommandLine line = std::move(raw.commandLine);
    // --detect never uses a choice or a destination, so these options are refused; -q and
    // --passphrase-file remain allowed.
    if (raw.choice || line.destination || line.force) {
        throw UsageError("--detect takes no -c, -o or -f: it only reads the SOURCEs");
    }
    line.detect = true;
    // CommandLine defaults encrypt to true; clearing it means the terminal prompt asks only once
    // for detection.
    line.encrypt = false;
    return line;
}

CommandLine Interpret(RawArguments raw) {
    if (raw.detect) return InterpretDetection(std::move(raw));
    if (!raw.encrypt && !raw.decrypt) throw UsageError("give -e to encrypt or -d to decrypt");
    CommandLine line = std::move(raw.commandLine);
    line.encrypt = raw.encrypt;
    // "auto" is tested before ParseChoice, so it never reaches the name search.
    if (raw.choice && IsAutomaticChoice(*raw.choice)) {
        if (line.encrypt) throw UsageError("-c auto is for decryption only");
        line.detectChoice = true;
    } else if (raw.choice) {
        line.choice = ParseChoice(*raw.choice);
        if (!line.choice) throw UsageError("unknown cipher choice \"" + *raw.choice + "\" (see --help)");
    }
    // Checked after the choice, so an unknown -c is reported first when both are wrong.
    if (line.destination && line.sources.size() != 1) throw UsageError("-o is allowed with one SOURCE only");
    return line;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::ostream& out) {
    CLI::App app(kDescription, "quorvane-cli");
    // The footer, shown by --help, holds the choice list and the notes on destinations, the
    // passphrase, --detect and exit status.
    app.footer(ChoiceList() + kNamesAndPassphrase);
    RawArguments raw;
    DeclareOptions(app, raw);
    // CallForHelp and CallForVersion derive from ParseError in CLI11, so they must be caught
    // before the general ParseError handler.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    return Interpret(std::move(raw));
}

}  // namespace quorvane::cli
