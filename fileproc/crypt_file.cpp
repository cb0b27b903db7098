/*
 * Runs a stream operation from one file into another, putting the result in place only when the
 * operation returns normally.
 */
#include "fileproc/crypt_file.h"

#include "fileproc/file_streams.h"

namespace quorvane {

void RunFileOperation(const std::string& sourcePath, const std::string& destinationPath,
                      const StreamOperation& operation) {
    FileInputStream source(sourcePath);
    // The source's identity lets the destination refuse to replace the very file being read.
    FileOutputStream destination(destinationPath, source.Identity());
    operation(source, destination);
    destination.Commit();
}

}  // namespace quorvane
