// Runs one file operation of the cipher list, for the end-to-end benchmark:
//   quorvane_file_operation CHOICE encrypt|decrypt SOURCE DESTINATION
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "app/operation_runner.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: quorvane_file_operation CHOICE encrypt|decrypt SOURCE DESTINATION\n";
        return 2;
    }
    quorvane::OperationKeys keys{};
    try {
        quorvane::RunOperation(keys, "benchmark passphrase", std::atoi(argv[1]), argv[3], argv[4],
                               std::string(argv[2]) == "encrypt");
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
