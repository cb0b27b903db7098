#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvane::fuzzing {

// A fuzzer's input taken apart from its front: fixed fields first, then the
// rest as the data under test. Fields past the end of a short input read as
// zeros, so that every input, the empty one included, means something.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : next_(data), end_(data + size) {}

    std::uint8_t TakeByte() { return next_ == end_ ? 0 : *next_++; }

    void TakeInto(std::span<std::uint8_t> destination) {
        const auto count = std::min<std::size_t>(destination.size(), static_cast<std::size_t>(end_ - next_));
        std::fill(std::copy_n(next_, count, destination.begin()), destination.end(), std::uint8_t{0});
        next_ += count;
    }

    std::vector<std::uint8_t> Rest() {
        std::vector<std::uint8_t> rest(next_, end_);
        next_ = end_;
        return rest;
    }

private:
    const std::uint8_t* next_;
    const std::uint8_t* end_;
};

}  // namespace quorvane::fuzzing
