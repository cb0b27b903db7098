// Chooses, once per process, between the AES instructions and the portable
// tables; both give the same bytes.
#include "ciphers/rijndael.h"
#include "ciphers/rijndael_paths.h"
#include "ciphers/xor_bytes.h"

namespace quorvane {

namespace {

struct RijndaelPath {
    void (*blocks)(const RijndaelContext&, std::uint8_t*, std::size_t);
    void (*blocksCbc)(const RijndaelContext&, const Block128&, std::uint8_t*, std::size_t);
    const char* name;
};

const RijndaelPath& ActivePath() {
    static const RijndaelPath path =
        rijndael_paths::HardwareSupported()
            ? RijndaelPath{rijndael_paths::HardwareBlocks, rijndael_paths::HardwareBlocksCbc,
                           "AES instructions"}
            : RijndaelPath{rijndael_paths::PortableBlocks, rijndael_paths::PortableBlocksCbc,
                           "portable tables"};
    return path;
}

}  // namespace

void RijndaelBlock(const RijndaelContext& context, Block128& block) {
    ActivePath().blocks(context, block.data(), 1);
}

void RijndaelBlockCbc(const RijndaelContext& context, const Block128& previous, Block128& block) {
    if (context.encrypt) {
        XorBytes(block.data(), previous.data(), block.size());
        RijndaelBlock(context, block);
    } else {
        RijndaelBlock(context, block);
        XorBytes(block.data(), previous.data(), block.size());
    }
}

void RijndaelBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count) {
    ActivePath().blocks(context, blocks, count);
}

void RijndaelBlocksCbc(const RijndaelContext& context, const Block128& previous,
                       std::uint8_t* blocks, std::size_t count) {
    ActivePath().blocksCbc(context, previous, blocks, count);
}

const char* RijndaelImplementation() { return ActivePath().name; }

}  // namespace quorvane
