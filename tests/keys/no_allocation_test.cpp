// The cipher and digest operations run inside tight loops and on secrets: none
// of them may touch the heap. This program counts every allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ciphers/blowfish.h"
#include "ciphers/des.h"
#include "ciphers/rijndael.h"
#include "ciphers/triple_des.h"
#include "keys/mix_cipher.h"
#include "keys/phrase_digest.h"

namespace {
// Counts every call to the replaced operator new; it is atomic, so increments from any thread are
// not lost.
std::atomic<long> allocations{0};
}

// This replacement serves every scalar new in the program, and array new by default forwards to
// it. A zero-size request asks malloc for one byte, because malloc(0) may return null, which would
// throw here.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

// Both deletes return memory to free, matching the malloc above.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace quorvane {
namespace {

TEST(NoAllocationTest, CipherAndDigestOperationsNeverAllocate) {
    const Key128 key{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Key64 shortKey{1, 2, 3, 4, 5, 6, 7, 8};
    Block64 block64{};
    const Block64 previous64{9, 9, 9, 9, 9, 9, 9, 9};
    Block128 block128{};
    const Block128 previous128{};
    std::array<std::uint8_t, 32> output{};
    static BlowfishContext blowfish;
    DesContext des;
    TripleDesContext tripleDes;
    RijndaelContext rijndael;
    MixCipherContext mix;

    // Only allocations made after this snapshot count, so setting up the keys and contexts above
    // is excluded.
    const long before = allocations;
    // Every init and block call runs once per direction, so allocations in either path are caught.
    for (const bool encrypt : {true, false}) {
        BlowfishInit(key, blowfish);
        BlowfishBlock(blowfish, block64, encrypt);
        BlowfishBlockCbc(blowfish, previous64, block64, encrypt);
        DesInit(shortKey, des, encrypt);
        DesBlock(des, block64);
        DesBlockCbc(des, previous64, block64);
        TripleDesInit(key, tripleDes, encrypt);
        TripleDesBlock(tripleDes, block64);
        TripleDesBlockCbc(tripleDes, previous64, block64);
        RijndaelInit(key.data(), 16, rijndael, encrypt);
        RijndaelBlock(rijndael, block128);
        RijndaelBlockCbc(rijndael, previous128, block128);
        MixCipherInit(key, mix, 8, encrypt);
        MixCipherBlock(mix, block128);
    }
    // The digest and the passphrase key are covered once each, outside the loop.
    PhraseDigest(output.data(), static_cast<std::int32_t>(output.size()), key.data(), 16);
    KeyFromPhrase(output.data(), 16, "a passphrase of some length");
    EXPECT_EQ(allocations - before, 0);
}

}  // namespace
}  // namespace quorvane
