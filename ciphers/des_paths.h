#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ciphers/des.h"

// The two implementations behind the batch operations of DES and triple DES,
// named so that tests can run each one explicitly. Every block goes through
// the DES transforms of the contexts in passes, in order: one context for
// DES; first, second, first for triple DES. Blocks are 8 bytes laid end to
// end and transformed in place; the CBC forms chain the first block to
// previous and each further block to the encrypted block before it, in the
// direction of the first pass's context.
namespace quorvane::des_paths {

struct DesPasses {
    std::array<const DesContext*, 3> pass;
    std::size_t count;
};

void PortableBlocks(const DesPasses& passes, std::uint8_t* blocks, std::size_t count);
void PortableBlocksCbc(const DesPasses& passes, const Block64& previous, std::uint8_t* blocks,
                       std::size_t count);

// True when the processor has the 512-bit vector instructions the wide path
// uses. That path serves only independent blocks: the CBC form decrypts.
bool WideSupported();
void WideBlocks(const DesPasses& passes, std::uint8_t* blocks, std::size_t count);
void WideBlocksCbcDecrypt(const DesPasses& passes, const Block64& previous, std::uint8_t* blocks,
                          std::size_t count);

}  // namespace quorvane::des_paths
