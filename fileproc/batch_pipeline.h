#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane {

// Batches of bytes handed from the thread that reads them to a consumer that
// takes them in order. Concurrently, the consumer runs on a thread of its own,
// so that while it transforms and writes one batch the caller reads the next:
// reading and writing each copy every byte once, and the two then run side by
// side. Otherwise every batch is consumed on the caller's thread as it is
// submitted.
//
// The consumer may change a batch in place. Whatever it touches, the caller
// must leave alone between its first NextBuffer and Finish. An exception from
// the consumer stops the pipeline and is raised on the caller's thread by the
// next NextBuffer, Submit or Finish. Batches not yet consumed when the pipeline
// is destroyed without Finish are dropped.
class BatchPipeline {
public:
    using Consumer = std::function<void(std::uint8_t* batch, std::size_t bytes)>;

    BatchPipeline(std::size_t batchBytes, bool concurrent, Consumer consumer);
    ~BatchPipeline();
    BatchPipeline(const BatchPipeline&) = delete;
    BatchPipeline& operator=(const BatchPipeline&) = delete;

    // A buffer of batchBytes to fill, the caller's until the matching Submit.
    std::uint8_t* NextBuffer();
    // Queues the first bytes of the buffer NextBuffer gave last.
    void Submit(std::size_t bytes);
    // Returns once every submitted batch is consumed.
    void Finish();

private:
    struct Batch {
        std::vector<std::uint8_t> bytes;
        std::size_t filled = 0;
    };

    void ConsumeInOrder();
    void StopThread();
    void RaiseConsumerError() const;

    Consumer consumer_;
    std::vector<Batch> batches_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t submitted_ = 0;
    std::uint64_t consumed_ = 0;
    bool stopping_ = false;
    std::exception_ptr consumerError_;
    std::thread thread_;
};

}  // namespace quorvane
