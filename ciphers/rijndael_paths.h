#pragma once

#include <cstddef>
#include <cstdint>

#include "ciphers/rijndael.h"

// The implementations behind RijndaelBlock and RijndaelBlocks, named so
// that tests can run each one explicitly. Both take count blocks of 16 bytes
// laid end to end and transform them in the context's direction; the CBC forms
// chain the first block to previous and each further block to the one before
// it in the buffer.
namespace quorvane::rijndael_paths {

void PortableBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count);
void PortableBlocksCbc(const RijndaelContext& context, const Block128& previous,
                       std::uint8_t* blocks, std::size_t count);

// True when the processor has the AES instructions.
bool HardwareSupported();
void HardwareBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count);
void HardwareBlocksCbc(const RijndaelContext& context, const Block128& previous,
                       std::uint8_t* blocks, std::size_t count);

// True when the processor also runs the AES instructions on 512-bit vectors.
bool WideSupported();
void WideBlocks(const RijndaelContext& context, std::uint8_t* blocks, std::size_t count);
void WideBlocksCbc(const RijndaelContext& context, const Block128& previous,
                   std::uint8_t* blocks, std::size_t count);

}  // namespace quorvane::rijndael_paths
