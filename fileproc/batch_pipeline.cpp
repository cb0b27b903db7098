/*
 * Hands filled buffers to a consumer, either at once or, when concurrent, on a worker thread
 * through a ring of three buffers. The producer calls NextBuffer, fills the buffer and calls
 * Submit, repeating as needed, then calls Finish. submitted_ and consumed_ count batches, and each
 * count modulo the ring size picks a buffer, so NextBuffer blocks once all three are outstanding.
 * An exception from the consumer is kept and rethrown to the producer at its next NextBuffer,
 * Submit or Finish.
 */
#include "fileproc/batch_pipeline.h"

#include <utility>

namespace quorvane {

namespace {
// One batch being consumed, one waiting, one being filled.
constexpr std::size_t kConcurrentBatches = 3;
}  // namespace

BatchPipeline::BatchPipeline(std::size_t batchBytes, bool concurrent, Consumer consumer)
    : consumer_(std::move(consumer)), batches_(concurrent ? kConcurrentBatches : 1) {
    for (Batch& batch : batches_) batch.bytes.resize(batchBytes);
    // The thread starts last, after every buffer is sized, since it reads batches_.
    if (concurrent) thread_ = std::thread([this] { ConsumeInOrder(); });
}

BatchPipeline::~BatchPipeline() {
    // Stops the worker without waiting for pending batches; only Finish drains them.
    StopThread();
}

std::uint8_t* BatchPipeline::NextBuffer() {
    std::unique_lock lock(mutex_);
    // With 3 buffers, submitted 5 and consumed 2 means all three are taken, so the wait holds
    // until the consumer finishes one. In sequential mode both counts stay 0, so the one buffer is
    // returned without waiting.
    changed_.wait(lock, [this] { return consumerError_ || submitted_ - consumed_ < batches_.size(); });
    RaiseConsumerError();
    return batches_[submitted_ % batches_.size()].bytes.data();
}

void BatchPipeline::Submit(std::size_t bytes) {
    // Indexed before locking; only the producer changes submitted_.
    Batch& batch = batches_[submitted_ % batches_.size()];
    if (!thread_.joinable()) {
        // Sequential mode consumes on the caller's thread, so a consumer exception reaches the
        // caller directly.
        consumer_(batch.bytes.data(), bytes);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        RaiseConsumerError();
        batch.filled = bytes;
        ++submitted_;
    }
    changed_.notify_all();
}

void BatchPipeline::Finish() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return consumerError_ || consumed_ == submitted_; });
    }
    // The thread is joined even when the wait ended on an error, so the worker is gone before the
    // error is rethrown.
    StopThread();
    RaiseConsumerError();
}

void BatchPipeline::ConsumeInOrder() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || consumed_ < submitted_; });
        if (stopping_) return;
        Batch& batch = batches_[consumed_ % batches_.size()];
        // Unlocked during the consumer call, so the producer can fill the next buffer meanwhile.
        lock.unlock();
        try {
            consumer_(batch.bytes.data(), batch.filled);
        } catch (...) {
            lock.lock();
            // After an error the worker stops consuming. Producers waiting in NextBuffer or Finish
            // wake and rethrow it.
            consumerError_ = std::current_exception();
            changed_.notify_all();
            return;
        }
        lock.lock();
        ++consumed_;
        changed_.notify_all();
    }
}

void BatchPipeline::StopThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Called with the mutex held, or once the thread has stopped.
void BatchPipeline::RaiseConsumerError() const {
    if (consumerError_) std::rethrow_exception(consumerError_);
}

}  // namespace quorvane
