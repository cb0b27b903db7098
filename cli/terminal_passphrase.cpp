/*
 * Reads a passphrase from the controlling terminal through raw descriptors. Terminal owns the
 * /dev/tty descriptor, EchoOff turns echo off for one answer and restores the saved settings when
 * it goes out of scope, and ReadLine gathers bytes one at a time until a newline. Ask writes the
 * prompt before echo goes off. ReadPassphraseFromTerminal asks once or twice, wiping the second
 * answer and, on a mismatch, the first.
 */
#include "cli/terminal_passphrase.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>

#include "ciphers/secure_wipe.h"

#include "cli/stop_signals.h"

namespace quorvane::cli {

namespace {

class Terminal {
public:
    // Opens /dev/tty rather than standard input, so the prompt works even when input is
    // redirected. O_NOCTTY keeps the descriptor from becoming the controlling terminal.
    Terminal() : descriptor_(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY)) {
        if (descriptor_ < 0) {
            throw std::runtime_error("No terminal to read the passphrase from; use --passphrase-file");
        }
    }
    ~Terminal() { ::close(descriptor_); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int Descriptor() const { return descriptor_; }

    void Write(std::string_view text) const {
        while (!text.empty()) {
            const ssize_t written = ::write(descriptor_, text.data(), text.size());
            if (written < 0 && errno == EINTR) continue;
            // A failed or zero-byte write gives up silently, so a prompt may be cut short without
            // raising an error.
            if (written <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }

private:
    int descriptor_;
};

// Echo off for its lifetime; the newline that ends the line is still echoed.
class EchoOff {
public:
    explicit EchoOff(const Terminal& terminal) : terminal_(terminal) {
        // If the settings cannot be read, for instance because the descriptor is not a terminal,
        // echo is left alone and nothing is restored later.
        haveSettings_ = ::tcgetattr(terminal_.Descriptor(), &saved_) == 0;
        if (!haveSettings_) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the newline, so later output starts on its own line. The settings
        // are applied with TCSAFLUSH, which also discards input typed before the prompt but not
        // yet read.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(terminal_.Descriptor(), TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (haveSettings_) ::tcsetattr(terminal_.Descriptor(), TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    const Terminal& terminal_;
    termios saved_{};
    bool haveSettings_ = false;
};

std::string ReadLine(const Terminal& terminal) {
    std::string line;
    // Room enough that the line is not moved, leaving copies behind, as it grows.
    line.reserve(1024);
    char character = 0;
    // The one-byte buffer is wiped too, since it holds the last character read.
    const ScopedWipe wipeCharacter(character);
    while (true) {
        const ssize_t count = ::read(terminal.Descriptor(), &character, 1);
        if (count < 0 && errno == EINTR) {
            // Ends the prompt line before stopping, because the user's newline never came.
            if (StopSignal() != 0) terminal.Write("\n");
            ThrowIfStopped();
            continue;
        }
        // End of input or a read error before a newline counts as no passphrase, even when some
        // bytes were already read.
        if (count <= 0) throw std::runtime_error("No passphrase given");
        // The newline is not kept, but a "\r" typed before it would be.
        if (character == '\n') return line;
        line += character;
    }
}

std::string Ask(const Terminal& terminal, std::string_view prompt) {
    terminal.Write(prompt);
    // Echo goes off after the prompt is written and comes back on when Ask returns or throws.
    const EchoOff echoOff(terminal);
    return ReadLine(terminal);
}

}  // namespace

std::string ReadPassphraseFromTerminal(bool confirm) {
    const Terminal terminal;
    std::string passphrase = Ask(terminal, "Passphrase: ");
    if (confirm) {
        std::string again = Ask(terminal, "Passphrase again: ");
        const ScopedWipe wipeAgain(again);
        if (again != passphrase) {
            // passphrase is not under a ScopedWipe, so it is wiped by hand before the throw.
            SecureWipe(passphrase);
            throw std::runtime_error("The two passphrases differ");
        }
    }
    return passphrase;
}

}  // namespace quorvane::cli
