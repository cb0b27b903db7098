// Chooses, once per process, how DES and triple DES transform batches of
// independent blocks: with 512-bit vectors where the processor has them,
// otherwise block by block. CBC encryption chains every block to the one
// before, so it always runs block by block.
#include "ciphers/des.h"
#include "ciphers/des_paths.h"
#include "ciphers/triple_des.h"

namespace quorvane {

namespace {

using des_paths::DesPasses;

bool UseWidePath() {
    static const bool wide = des_paths::WideSupported();
    return wide;
}

DesPasses SinglePass(const DesContext& context) { return {{&context, nullptr, nullptr}, 1}; }

DesPasses TriplePass(const TripleDesContext& context) {
    return {{&context.first, &context.second, &context.first}, 3};
}

void Blocks(const DesPasses& passes, std::uint8_t* blocks, std::size_t count) {
    if (UseWidePath()) {
        des_paths::WideBlocks(passes, blocks, count);
    } else {
        des_paths::PortableBlocks(passes, blocks, count);
    }
}

void BlocksCbc(const DesPasses& passes, const Block64& previous, std::uint8_t* blocks,
               std::size_t count) {
    if (UseWidePath() && !passes.pass[0]->encrypt) {
        des_paths::WideBlocksCbcDecrypt(passes, previous, blocks, count);
    } else {
        des_paths::PortableBlocksCbc(passes, previous, blocks, count);
    }
}

}  // namespace

void DesBlocks(const DesContext& context, std::uint8_t* blocks, std::size_t count) {
    Blocks(SinglePass(context), blocks, count);
}

void DesBlocksCbc(const DesContext& context, const Block64& previous, std::uint8_t* blocks,
                  std::size_t count) {
    BlocksCbc(SinglePass(context), previous, blocks, count);
}

void TripleDesBlocks(const TripleDesContext& context, std::uint8_t* blocks, std::size_t count) {
    Blocks(TriplePass(context), blocks, count);
}

void TripleDesBlocksCbc(const TripleDesContext& context, const Block64& previous,
                        std::uint8_t* blocks, std::size_t count) {
    BlocksCbc(TriplePass(context), previous, blocks, count);
}

const char* DesImplementation() {
    return UseWidePath() ? "512-bit vectors" : "portable tables";
}

}  // namespace quorvane
