// Chooses, once per process, the fastest of the AES instructions on 512-bit
// vectors, the AES instructions and the portable tables; all give the same
// bytes.
#include "ciphers/rijndael.h"
#include "ciphers/rijndael_paths.h"
#include "ciphers/xor_bytes.h"

namespace quorvane {

namespace {

// One implementation's entry points: the batch operation, the chained CBC batch operation, and the
// name that RijndaelImplementation returns.
struct RijndaelPath {
    void (*blocks)(const RijndaelContext&, std::uint8_t*, std::size_t);
    void (*blocksCbc)(const RijndaelContext&, const Block128&, std::uint8_t*, std::size_t);
    const char* name;
};

// Tried from widest to narrowest; WideSupported itself requires HardwareSupported, and the
// portable tables need no processor support, so some path is always returned.
RijndaelPath ChoosePath() {
    if (rijndael_paths::WideSupported()) {
        return {rijndael_paths::WideBlocks, rijndael_paths::WideBlocksCbc, "AES instructions, 512-bit vectors"};
    }
    if (rijndael_paths::HardwareSupported()) {
        return {rijndael_paths::HardwareBlocks, rijndael_paths::HardwareBlocksCbc, "AES instructions"};
    }
    return {rijndael_paths::PortableBlocks, rijndael_paths::PortableBlocksCbc, "portable tables"};
}

// A function-local static is initialised once, on the first call, and C++ makes that thread-safe,
// so the processor is queried only once and every later call returns the same path.
const RijndaelPath& ActivePath() {
    static const RijndaelPath path = ChoosePath();
    return path;
}

}  // namespace

// A single block is a batch of one, so it runs through the same implementation as the batches and
// gives the same bytes.
void RijndaelBlock(const RijndaelContext& context, Block128& block) {
    ActivePath().blocks(context, block.data(), 1);
}

// Encryption XORs previous into the plain block before the cipher, and decryption XORs it into the
// cipher's output; previous is only read.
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

// The chaining happens inside the chosen path, which can run CBC decryption blocks side by side.
void RijndaelBlocksCbc(const RijndaelContext& context, const Block128& previous,
                       std::uint8_t* blocks, std::size_t count) {
    ActivePath().blocksCbc(context, previous, blocks, count);
}

const char* RijndaelImplementation() { return ActivePath().name; }

}  // namespace quorvane
