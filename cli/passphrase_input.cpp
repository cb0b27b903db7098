/*
 * Obtains the passphrase as text, from a file or from the terminal, and converts it to the
 * Windows-1252 bytes the key digest takes. The UTF-8 copy is wiped once the conversion is done.
 */
#include "cli/passphrase_input.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/passphrase_text.h"
#include "ciphers/secure_wipe.h"
#include "cli/terminal_passphrase.h"

namespace quorvane::cli {

std::string WithoutOneLineEnd(std::string text) {
    if (text.ends_with("\r\n")) {
        // Only one line end is removed: "pw\n\n" keeps "pw\n", and a lone trailing "\r" stays.
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
        text.pop_back();
    }
    return text;
}

std::string ReadPassphraseFile(const std::string& path) {
    // Built first so that a failed open and a failed read give the same message.
    const std::runtime_error unreadable("Cannot read passphrase file " + path);
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) throw unreadable;
    try {
        return WithoutOneLineEnd({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
    } catch (const std::ios_base::failure&) {
        throw unreadable;  // a folder, for one
    }
}

std::string ObtainPassphrase(const CommandLine& commandLine) {
    std::string text = commandLine.passphraseFile ? ReadPassphraseFile(*commandLine.passphraseFile)
                                                  : ReadPassphraseFromTerminal(commandLine.encrypt);
    // Wipes the UTF-8 text on return and also when the conversion throws.
    const ScopedWipe wipeText(text);
    return PassphraseToWindows1252(text);
}

}  // namespace quorvane::cli
