#pragma once

#include <atomic>
#include <cstdint>
#include <iostream>
#include <mutex>
#include <string>

namespace quorvane::soak {

// What the soak has checked so far; shared by rounds that run at once.
class Tally {
public:
    void CountOperations(std::uint64_t count) { operations_ += count; }
    void CountCheckedBytes(std::uint64_t count) { checkedBytes_ += count; }

    // A result that is not what it must be: reported at once, counted.
    void Mismatch(const std::string& description) {
        const std::lock_guard lock(reportMutex_);
        ++mismatches_;
        std::cerr << "MISMATCH: " << description << std::endl;
    }

    std::uint64_t Operations() const { return operations_; }
    std::uint64_t CheckedBytes() const { return checkedBytes_; }
    std::uint64_t Mismatches() const { return mismatches_; }

private:
    std::atomic<std::uint64_t> operations_{0};
    std::atomic<std::uint64_t> checkedBytes_{0};
    std::atomic<std::uint64_t> mismatches_{0};
    std::mutex reportMutex_;
};

}  // namespace quorvane::soak
