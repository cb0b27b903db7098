#pragma once

#include <string>

namespace quorvane::cli {

// Asks for the passphrase on the controlling terminal with echo off; with
// confirm, asks a second time and refuses a different answer. Raises an error
// when there is no terminal, and OperationStopped when SIGINT or SIGTERM
// arrives meanwhile; the terminal's settings are restored in every case.
std::string ReadPassphraseFromTerminal(bool confirm);

}  // namespace quorvane::cli
