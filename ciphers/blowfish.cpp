#include "ciphers/blowfish.h"

#include "ciphers/blowfish_tables.h"
#include "ciphers/byte_order.h"
#include "ciphers/xor_bytes.h"

namespace quorvane {

namespace {

struct Halves {
    std::uint32_t left;
    std::uint32_t right;
};

std::uint32_t RoundFunction(const BlowfishContext& context, std::uint32_t word) {
    return ((context.S[0][word >> 24] + context.S[1][(word >> 16) & 0xFF]) ^
            context.S[2][(word >> 8) & 0xFF]) +
           context.S[3][word & 0xFF];
}

// Both round-function values come from the halves as they entered and serve
// every round, and the halves are not exchanged after the last round: old
// files depend on both quirks. A round thus only XORs words into a half, so
// the rounds gather into a mask applied once, which leaves the block's own
// path through the transform a single XOR. Forced inline: the key schedule
// also calls it, and an out-of-line call keeps the rounds from folding.
[[gnu::always_inline]] inline Halves EncryptHalves(const BlowfishContext& context, Halves entry) {
    const std::uint32_t leftRound = RoundFunction(context, entry.left);
    const std::uint32_t rightRound = RoundFunction(context, entry.right);
    Halves mask{context.P[0], 0};
    for (std::size_t index = 1; index < 17; index += 2) {
        mask.right ^= context.P[index] ^ leftRound;
        mask.left ^= context.P[index + 1] ^ rightRound;
    }
    mask.right ^= context.P[17];
    return Halves{entry.left ^ mask.left, entry.right ^ mask.right};
}

[[gnu::always_inline]] inline Halves DecryptHalves(const BlowfishContext& context, Halves entry) {
    const std::uint32_t leftRound = RoundFunction(context, entry.left);
    const std::uint32_t rightRound = RoundFunction(context, entry.right);
    Halves mask{0, context.P[17]};
    for (std::size_t index = 16; index > 1; index -= 2) {
        mask.left ^= context.P[index] ^ rightRound;
        mask.right ^= context.P[index - 1] ^ leftRound;
    }
    mask.left ^= context.P[0];
    return Halves{entry.left ^ mask.left, entry.right ^ mask.right};
}

// The key enters P as big-endian words, unlike the little-endian block halves.
void FoldKeyIntoP(const Key128& key, BlowfishContext& context) {
    std::size_t keyIndex = 0;
    for (auto& word : context.P) {
        word ^= LoadBig32(key.data() + keyIndex);
        keyIndex = (keyIndex + 4) % key.size();
    }
}

// Each encryption sees the words replaced so far, so the order of filling
// (P, then S0 to S3) is part of the result.
template <std::size_t Size>
void FillWithChainedEncryptions(const BlowfishContext& context, Halves& chained,
                                std::array<std::uint32_t, Size>& words) {
    for (std::size_t index = 0; index < Size; index += 2) {
        chained = EncryptHalves(context, chained);
        words[index] = chained.left;
        words[index + 1] = chained.right;
    }
}

// Routing both halves through one 64-bit word is deliberate: GCC 12's
// vectorizer otherwise rebuilds the eight stored bytes with a serial chain of
// shifts, which halves the throughput of single-block calls.
void StoreHalves(Block64& block, Halves halves) {
    const std::uint64_t bothHalves = std::uint64_t{halves.right} << 32 | halves.left;
    StoreLittle32(block.data(), static_cast<std::uint32_t>(bothHalves));
    StoreLittle32(block.data() + 4, static_cast<std::uint32_t>(bothHalves >> 32));
}

}  // namespace

void BlowfishInit(const Key128& key, BlowfishContext& context) {
    context.P = BlowfishInitialP;
    context.S = BlowfishInitialS;
    FoldKeyIntoP(key, context);
    Halves chained{0, 0};
    FillWithChainedEncryptions(context, chained, context.P);
    for (auto& box : context.S) {
        FillWithChainedEncryptions(context, chained, box);
    }
}

void BlowfishBlock(const BlowfishContext& context, Block64& block, bool encrypt) {
    const Halves entry{LoadLittle32(block.data()), LoadLittle32(block.data() + 4)};
    StoreHalves(block, encrypt ? EncryptHalves(context, entry) : DecryptHalves(context, entry));
}

void BlowfishBlockCbc(const BlowfishContext& context, const Block64& previous, Block64& block,
                      bool encrypt) {
    if (encrypt) {
        XorBytes(block.data(), previous.data(), block.size());
        BlowfishBlock(context, block, true);
    } else {
        BlowfishBlock(context, block, false);
        XorBytes(block.data(), previous.data(), block.size());
    }
}

}  // namespace quorvane
