#pragma once

#include <string>

#include "cli/command_line.h"

namespace quorvane::cli {

// The text without one trailing "\n" or "\r\n"; anything before it, spaces
// and further line ends included, belongs to the passphrase.
std::string WithoutOneLineEnd(std::string text);

// The passphrase kept in a file, as UTF-8 text.
std::string ReadPassphraseFile(const std::string& path);

// The passphrase as the digest takes it, Windows-1252 bytes, from the file
// that the command line names or else from the terminal.
std::string ObtainPassphrase(const CommandLine& commandLine);

}  // namespace quorvane::cli
