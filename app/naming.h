#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// The window's naming scheme: an encrypted file is named "--CIFRADO", the
// choice number, "--" and the plain name, in the plain file's folder.
//
// A path is 8-bit text. Its folder part runs up to and including the last
// "\", ":" or "/"; the name part is the rest. Positions below count from 1
// within the name part.

// True when the name part begins with "--CIFRADO" exactly (case matters).
bool esFicheroCifrado(std::string_view path);

// The folder part and the name part without its first 12 characters.
std::string nombreFicheroDescifrado(std::string_view path);

// The folder part, "--CIFRADO", number in decimal (−1 gives "-1"), "--" and the name part.
std::string nombreFicheroCifrado(std::string_view path, int number);

// For a marked name, the 10th character replaced by number's whole decimal
// text; any other path unchanged.
std::string cambiarTipoCifrado(std::string_view path, int number);

// The digit at position 10 of a marked name, or −1 for an unmarked name or a
// character that is not a digit there.
int tipoCifradoFichero(std::string_view path);

// What choosing a source proposes for the rest of the window.
struct NamingProposal {
    std::string destination;
    int selectedIndex;  // −1 when no item of the cipher list is selected
    bool encrypt;       // the state of the "Encriptar" check box
};

// The logic of actualizarNombreFicheros: a marked name longer than 13
// characters is proposed for decryption with the choice that it names;
// anything else for encryption with the choice selected now.
NamingProposal ProposeFromSource(std::string_view sourcePath, int selectedIndex);

// The logic of lsCifradoClick: a marked destination takes the new choice's number.
std::string DestinationForChoice(std::string_view destinationPath, int selectedIndex);

}  // namespace quorvane
