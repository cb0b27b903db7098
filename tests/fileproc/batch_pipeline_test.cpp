/*
 * Checks BatchPipeline in both of its modes, the test parameter going straight to the
 * constructor's concurrent flag. Each test follows one call order: NextBuffer for a buffer of
 * kBatchBytes, fill it, Submit with the count of bytes used, then Finish or drop the pipeline
 * without it. The checks cover the order and content of consumed batches, the thread the consumer
 * ran on, how a consumer's exception reaches the caller, and how soon destruction returns.
 */
#include "fileproc/batch_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace quorvane::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest batch any test fills is 200 bytes (batch 199 holds 200 copies), so this capacity is
// never exceeded.
constexpr std::size_t kBatchBytes = 1000;

struct Consumed {
    Bytes bytes;
    std::thread::id thread;
};

// Batch n holds n + 1 copies of the byte n, so that order, size and content
// all show in what the consumer saw.
void FillBatch(std::uint8_t* batch, std::size_t index) {
    std::fill_n(batch, index + 1, static_cast<std::uint8_t>(index));
}

// The bool parameter is the concurrent flag; the false and true values each get their own instance
// below.
class BatchPipelineTest : public ::testing::TestWithParam<bool> {
protected:
    bool concurrent() const { return GetParam(); }
};

TEST_P(BatchPipelineTest, ConsumesEveryBatchInOrderAndInPlace) {
    constexpr std::size_t kBatches = 200;
    std::vector<Consumed> consumed;
    BatchPipeline pipeline(kBatchBytes, concurrent(), [&](std::uint8_t* batch, std::size_t bytes) {
        consumed.push_back({Bytes(batch, batch + bytes), std::this_thread::get_id()});
        // The consumer writes over the buffer it was handed, and the checks below still expect
        // every batch intact, so a buffer must not be filled again before its consumer returns.
        std::fill_n(batch, bytes, std::uint8_t{0xEE});
    });
    for (std::size_t index = 0; index < kBatches; ++index) {
        std::uint8_t* batch = pipeline.NextBuffer();
        FillBatch(batch, index);
        pipeline.Submit(index + 1);
    }
    pipeline.Finish();

    ASSERT_EQ(consumed.size(), kBatches);
    for (std::size_t index = 0; index < kBatches; ++index) {
        EXPECT_EQ(consumed[index].bytes, Bytes(index + 1, static_cast<std::uint8_t>(index))) << index;
        // With the concurrent flag the consumer must run on another thread, and without it on the
        // caller's own thread.
        EXPECT_EQ(consumed[index].thread == std::this_thread::get_id(), !concurrent()) << index;
    }
}

TEST_P(BatchPipelineTest, AConsumerErrorReachesTheCallerAndStopsTheRest) {
    constexpr std::size_t kFailingBatch = 3;
    std::size_t consumedCount = 0;
    BatchPipeline pipeline(kBatchBytes, concurrent(), [&](std::uint8_t*, std::size_t) {
        // The call that finds three batches already counted throws, so the count never passes
        // three.
        if (consumedCount == kFailingBatch) throw std::runtime_error("disk full");
        ++consumedCount;
    });
    // The error may surface anywhere in the loop or in Finish, so the whole run sits in one try
    // and must still yield the same runtime_error.
    const auto run = [&] {
        for (std::size_t index = 0; index < 100; ++index) {
            FillBatch(pipeline.NextBuffer(), index);
            pipeline.Submit(index + 1);
        }
        pipeline.Finish();
    };
    try {
        run();
        FAIL() << "the consumer's error was not raised";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_EQ(consumedCount, kFailingBatch);
}

// A caller that fails half way, a read error say, drops the pipeline with
// batches still queued: it must return promptly without consuming them all.
TEST_P(BatchPipelineTest, DestroyedWithoutFinishItStopsPromptly) {
    std::size_t consumedCount = 0;
    {
        BatchPipeline pipeline(kBatchBytes, concurrent(), [&](std::uint8_t*, std::size_t) {
            // Each batch takes 20 ms, so a concurrent pipeline whose destructor stops promptly has
            // consumed fewer than the three queued.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++consumedCount;
        });
        for (std::size_t index = 0; index < 3; ++index) {
            FillBatch(pipeline.NextBuffer(), index);
            pipeline.Submit(index + 1);
        }
    }
    // On the caller's thread all three are expected to be consumed by the time the scope ends.
    if (concurrent()) {
        EXPECT_LT(consumedCount, 3u);
    } else {
        EXPECT_EQ(consumedCount, 3u);
    }
}

// Names the instances Concurrent and OnCallersThread after the flag.
INSTANTIATE_TEST_SUITE_P(Modes, BatchPipelineTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Concurrent" : "OnCallersThread"; });

}  // namespace
}  // namespace quorvane::testing
