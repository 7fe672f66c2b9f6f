// SequenceParameters: the numeric parameters of a control sequence or string as they are
// collected: digits, ';' between parameters and ':' between the sub-parameters of one
// parameter (38:2::255:0:0). Every count and value is bounded: a long sequence reuses its
// last slot and never grows storage, and values saturate.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

class SequenceParameters {
public:
    // Parameters kept; a ';' past the last one reuses it.
    static constexpr int kParameterCount = 10;
    // Sub-parameters kept over all parameters of a sequence (38:2:cs:r:g:b uses five);
    // further ones are read and dropped.
    static constexpr int kSubParameterCount = 16;
    // Parameters saturate here: larger values mean nothing to any action.
    static constexpr int kMaxParameterValue = 65535;

    // A digit of the current parameter or sub-parameter (saturating).
    void CollectDigit(int b) {
        int& value = values_[static_cast<std::size_t>(target_)];
        value = std::min(value * 10 + (b - '0'), kMaxParameterValue);
    }
    // A ';': the next parameter.
    void NextParameter();
    // A ':': the next sub-parameter of the current parameter.
    void NextSubParameter();
    // None collected.
    void Clear();
    // The parameters that digits and ';' alone would collect: `count` of them (1 to
    // kParameterCount), each 0 to kMaxParameterValue.
    void Assign(const int* values, int count) {
        Clear();
        std::copy_n(values, count, values_.begin());
        index_ = target_ = count - 1;
    }

    int Parameter(int index) const { return values_[static_cast<std::size_t>(index)]; }
    // The first parameter as a count: 0 (or none) counts as 1.
    int Count() const { return Parameter(0) == 0 ? 1 : Parameter(0); }
    // The index of the last parameter collected (0 to kParameterCount - 1).
    int LastParameter() const { return index_; }
    // The sub-parameters that follow a parameter after ':' (an empty one counts as 0).
    int SubParameterCount(int index) const {
        return (withSubParameters_ & (1u << index)) != 0
                   ? subCount_[static_cast<std::size_t>(index)]
                   : 0;
    }
    int SubParameter(int index, int k) const {
        return values_[static_cast<std::size_t>(kParameterCount +
                                                firstSub_[static_cast<std::size_t>(index)] + k)];
    }

private:
    // The parameters, then the sub-parameters, then one slot that takes the digits of the
    // sub-parameters past the limit.
    static constexpr int kDiscardSlot = kParameterCount + kSubParameterCount;

    int index_ = 0;
    // The slot that digits go to.
    int target_ = 0;
    // Sub-parameters collected, and per parameter (when its bit is set) where its own
    // start and how many there are.
    int subTotal_ = 0;
    std::uint32_t withSubParameters_ = 0;
    std::array<std::uint8_t, kParameterCount> firstSub_{};
    std::array<std::uint8_t, kParameterCount> subCount_{};
    std::array<int, kDiscardSlot + 1> values_{};
};
