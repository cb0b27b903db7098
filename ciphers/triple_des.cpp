#include "ciphers/triple_des.h"

#include <algorithm>

#include "ciphers/secure_wipe.h"
#include "ciphers/xor_bytes.h"

namespace quorvane {

void TripleDesInit(const Key128& key, TripleDesContext& context, bool encrypt) {
    Key64 firstKey;
    Key64 secondKey;
    const ScopedWipe wipeFirstKey(firstKey);
    const ScopedWipe wipeSecondKey(secondKey);
    std::copy_n(key.begin(), firstKey.size(), firstKey.begin());
    std::copy_n(key.begin() + firstKey.size(), secondKey.size(), secondKey.begin());
    DesInit(firstKey, context.first, encrypt);
    DesInit(secondKey, context.second, !encrypt);
}

// The outer passes share one key, so running first, second, first gives
// E1 D2 E1 from an encryption context and D1 E2 D1 from a decryption context.
void TripleDesBlock(const TripleDesContext& context, Block64& block) {
    DesBlock(context.first, block);
    DesBlock(context.second, block);
    DesBlock(context.first, block);
}

void TripleDesBlockCbc(const TripleDesContext& context, const Block64& previous, Block64& block) {
    if (context.first.encrypt) {
        XorBytes(block.data(), previous.data(), block.size());
        TripleDesBlock(context, block);
    } else {
        TripleDesBlock(context, block);
        XorBytes(block.data(), previous.data(), block.size());
    }
}

}  // namespace quorvane
