#pragma once

#include <functional>
#include <string>

#include "fileproc/crypt_stream.h"

namespace quorvane {

using StreamOperation = std::function<void(InputStream& source, OutputStream& destination)>;

// Opens the source (the open error), prepares the destination (the create
// error), runs the operation and, only when it succeeded, puts the result in
// the destination's place. On any error nothing is left behind and an existing
// destination keeps its content.
void RunFileOperation(const std::string& sourcePath, const std::string& destinationPath,
                      const StreamOperation& operation);

template <typename Cipher, typename... KeyArguments>
void CryptFileEcb(const std::string& sourcePath, const std::string& destinationPath,
                  const KeyArguments&... keyAndDirection) {
    RunFileOperation(sourcePath, destinationPath, [&](InputStream& source, OutputStream& destination) {
        CryptStreamEcb<Cipher>(source, destination, keyAndDirection...);
    });
}

template <typename Cipher, typename... KeyArguments>
void CryptFileCbc(const std::string& sourcePath, const std::string& destinationPath,
                  const KeyArguments&... keyAndDirection) {
    RunFileOperation(sourcePath, destinationPath, [&](InputStream& source, OutputStream& destination) {
        CryptStreamCbc<Cipher>(source, destination, keyAndDirection...);
    });
}

}  // namespace quorvane
