#pragma once

#include <stdexcept>
#include <string>

namespace quorvane {

// Raised when a source cannot be read as an encrypted file: it is too short, or
// its final block is not one that an encryption writes (a wrong passphrase or
// a wrong cipher choice).
class ECipherException : public std::runtime_error {
public:
    ECipherException();
};

class FileOpenError : public std::runtime_error {
public:
    explicit FileOpenError(const std::string& path);
};

class FileCreateError : public std::runtime_error {
public:
    explicit FileCreateError(const std::string& path);
};

// A write that failed or stored fewer bytes than asked (a full disk, a file
// size limit); the path is the destination as the caller named it.
class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const std::string& path);
};

}  // namespace quorvane
