#include "tests/support/pi_digits.h"

namespace quorvane::testing {

namespace {

// A non-negative fixed-point number: word 0 is the integer part, the words
// after it the fraction, most significant first.
using FixedPoint = std::vector<std::uint32_t>;

// Words beyond the requested ones absorb the truncation of every division.
constexpr std::size_t GuardWords = 2;

// Writes number / divisor into quotient from word `first` on; the words of
// number before `first` must be zero.
void Divide(const FixedPoint& number, std::uint32_t divisor, std::size_t first,
            FixedPoint& quotient) {
    std::uint64_t remainder = 0;
    for (std::size_t index = first; index < number.size(); ++index) {
        const std::uint64_t dividend = remainder << 32 | number[index];
        quotient[index] = static_cast<std::uint32_t>(dividend / divisor);
        remainder = dividend % divisor;
    }
}

void Add(FixedPoint& total, const FixedPoint& term, std::size_t first) {
    std::uint64_t carry = 0;
    for (std::size_t index = total.size(); index-- > 0;) {
        const std::uint64_t addend = index >= first ? term[index] : 0;
        if (index < first && carry == 0) return;
        const std::uint64_t sum = std::uint64_t{total[index]} + addend + carry;
        total[index] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
}

// Requires total >= term, which holds for the partial sums of an
// alternating series with falling terms.
void Subtract(FixedPoint& total, const FixedPoint& term, std::size_t first) {
    std::uint32_t borrow = 0;
    for (std::size_t index = total.size(); index-- > 0;) {
        const std::uint32_t subtrahend = index >= first ? term[index] : 0;
        if (index < first && borrow == 0) return;
        const std::uint64_t wide = std::uint64_t{subtrahend} + borrow;
        borrow = total[index] < wide ? 1 : 0;
        total[index] = static_cast<std::uint32_t>(total[index] - wide);
    }
}

void MultiplyBy(FixedPoint& number, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t index = number.size(); index-- > 0;) {
        const std::uint64_t product = std::uint64_t{number[index]} * factor + carry;
        number[index] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
}

// arctan(1/x) = 1/x - 1/(3x^3) + 1/(5x^5) - ..., summed until the powers of
// 1/x vanish from the precision. The leading zero words of the shrinking
// power are skipped, which halves the work.
FixedPoint ArctanOfInverse(std::uint32_t x, std::size_t wordCount) {
    FixedPoint power(wordCount, 0);
    power[0] = 1;
    Divide(power, x, 0, power);
    FixedPoint total = power;
    FixedPoint term(wordCount, 0);
    const std::uint32_t xSquared = x * x;
    std::size_t first = 0;
    for (std::uint32_t k = 1;; ++k) {
        Divide(power, xSquared, first, power);
        while (first < wordCount && power[first] == 0) ++first;
        if (first == wordCount) return total;
        Divide(power, 2 * k + 1, first, term);
        if (k % 2 == 1) {
            Subtract(total, term, first);
        } else {
            Add(total, term, first);
        }
    }
}

}  // namespace

std::vector<std::uint32_t> PiFractionWords(std::size_t count) {
    const std::size_t wordCount = 1 + count + GuardWords;
    // Machin: pi = 16 arctan(1/5) - 4 arctan(1/239).
    FixedPoint pi = ArctanOfInverse(5, wordCount);
    MultiplyBy(pi, 16);
    FixedPoint correction = ArctanOfInverse(239, wordCount);
    MultiplyBy(correction, 4);
    Subtract(pi, correction, 0);
    return {pi.begin() + 1, pi.begin() + 1 + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace quorvane::testing
