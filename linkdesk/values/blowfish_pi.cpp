// The Blowfish initial state from pi, by Machin's formula pi = 16 atan(1/5) - 4 atan(1/239)
// in fixed-point arithmetic over 32-bit limbs.
#include <cstdint>
#include <vector>

#include "linkdesk/values/blowfish_block.h"

namespace {

// The words needed (P-array and S-boxes), and guard words against the truncation of the
// many divisions.
constexpr std::size_t kStateWords = 18 + 4 * 256;
constexpr std::size_t kGuardWords = 3;
// Limb 0 is the integer part, the rest the fraction, most significant first.
constexpr std::size_t kLimbs = 1 + kStateWords + kGuardWords;

using FixedPoint = std::vector<std::uint32_t>;

// x /= divisor, from the first limb that can be non-zero.
void DivideInPlace(FixedPoint& x, std::uint32_t divisor, std::size_t first) {
    std::uint64_t remainder = 0;
    for (std::size_t i = first; i < kLimbs; ++i) {
        const std::uint64_t current = (remainder << 32) | x[i];
        x[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
}

void AddInto(FixedPoint& sum, const FixedPoint& term, bool subtract) {
    std::int64_t carry = 0;
    for (std::size_t i = kLimbs; i-- > 0;) {
        std::int64_t value = static_cast<std::int64_t>(sum[i]) + carry;
        value += subtract ? -static_cast<std::int64_t>(term[i]) : term[i];
        carry = value >> 32;
        sum[i] = static_cast<std::uint32_t>(value);
    }
}

void MultiplyInPlace(FixedPoint& x, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = kLimbs; i-- > 0;) {
        const std::uint64_t value = static_cast<std::uint64_t>(x[i]) * factor + carry;
        x[i] = static_cast<std::uint32_t>(value);
        carry = value >> 32;
    }
}

std::size_t FirstNonZero(const FixedPoint& x) {
    std::size_t i = 0;
    while (i < kLimbs && x[i] == 0) {
        ++i;
    }
    return i;
}

// atan(1/x) = sum over k of (-1)^k / ((2k + 1) x^(2k + 1)).
FixedPoint ArcTangentOfInverse(std::uint32_t x) {
    FixedPoint sum(kLimbs, 0);
    FixedPoint power(kLimbs, 0);  // 1 / x^(2k + 1)
    FixedPoint term(kLimbs, 0);
    power[0] = 1;
    DivideInPlace(power, x, 0);
    for (std::uint32_t k = 0;; ++k) {
        const std::size_t first = FirstNonZero(power);
        if (first == kLimbs) {
            break;
        }
        term = power;
        DivideInPlace(term, 2 * k + 1, first);
        AddInto(sum, term, k % 2 == 1);
        DivideInPlace(power, x * x, first);
    }
    return sum;
}

BlowfishState ComputeInitialState() {
    FixedPoint pi = ArcTangentOfInverse(5);
    MultiplyInPlace(pi, 16);
    FixedPoint second = ArcTangentOfInverse(239);
    MultiplyInPlace(second, 4);
    AddInto(pi, second, true);
    BlowfishState state{};
    std::size_t limb = 1;
    for (std::uint32_t& word : state.p) {
        word = pi[limb++];
    }
    for (auto& box : state.s) {
        for (std::uint32_t& word : box) {
            word = pi[limb++];
        }
    }
    return state;
}

}  // namespace

const BlowfishState& BlowfishInitialState() {
    static const BlowfishState state = ComputeInitialState();
    return state;
}
