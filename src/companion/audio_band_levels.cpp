/*
 * Turns blocks of samples into band levels. Each block is differenced sample by sample against the
 * previous block, and the absolute differences are split into kBandLevelCount equal groups; each
 * group's running mean and deviation are updated. Every third block hands over the means as levels
 * and restarts the count. previous_, means_ and deviations_ carry state from one call to the next.
 */
#include "companion/audio_band_levels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace viremo {

namespace {

// Integer division: the group size is the sample count divided by the number of bands.
constexpr size_t kGroupSize = companion::kSampleCount / kBandLevelCount;
constexpr int kBlocksPerHandOver = 3;
constexpr uint64_t kMax64 = std::numeric_limits<uint64_t>::max();

// Values above 0xFFFFFFFF would overflow 64 bits when squared, so they give the maximum instead.
uint64_t saturatingSquare(uint64_t value) { return value > 0xFFFFFFFFu ? kMax64 : value * value; }

uint64_t saturatingAdd(uint64_t a, uint64_t b) { return a > kMax64 - b ? kMax64 : a + b; }

uint64_t squareRoot(uint64_t value) {
    // The floating-point root is only an estimate; the two loops correct it to the floor, so root²
    // ≤ value < (root+1)². For example, 15 gives 3.
    auto root = static_cast<uint64_t>(std::sqrt(static_cast<long double>(value)));
    while (root > 0 && (root > 0xFFFFFFFFu || root * root > value)) --root;
    while (root < 0xFFFFFFFFu && (root + 1) * (root + 1) <= value) ++root;
    return root;
}

int32_t asLevel(int64_t mean) {
    return static_cast<int32_t>(std::min<int64_t>(mean, std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::optional<BandLevels> AudioBandLevels::AddBlock(const companion::SampleBlock& samples) {
    ++blockCount_;
    std::array<int64_t, companion::kSampleCount> differences;
    for (size_t i = 0; i < samples.size(); ++i) differences[i] = std::abs(int64_t(samples[i]) - int64_t(previous_[i]));
    previous_ = samples;

    for (size_t group = 0; group < kBandLevelCount; ++group) {
        const auto first = differences.begin() + std::ptrdiff_t(group * kGroupSize);
        // The previous mean is added into the group's sum before dividing, which blends the old
        // level with the new. If the group size were 4, a previous mean of 8 with differences 1,
        // 2, 3, 4 gives 18 / 4 = 4.
        int64_t sum = means_[group];
        for (auto d = first; d != first + kGroupSize; ++d) sum += *d;
        means_[group] = sum / int64_t(kGroupSize);

        // The previous deviation likewise starts the sum of squares.
        uint64_t squares = deviations_[group];
        for (auto d = first; d != first + kGroupSize; ++d)
            squares = saturatingAdd(squares, saturatingSquare(uint64_t(std::abs(*d - means_[group]))));
        // Dividing by kGroupSize − 1 requires groups of at least two samples.
        deviations_[group] = squareRoot(squares / (kGroupSize - 1));
    }

    // Only every third call returns levels; the others return nothing.
    if (blockCount_ < kBlocksPerHandOver) return std::nullopt;
    blockCount_ = 0;
    BandLevels levels;
    // Means above the int32 range are capped at its maximum.
    std::transform(means_.begin(), means_.end(), levels.begin(), asLevel);
    return levels;
}

}  // namespace viremo
