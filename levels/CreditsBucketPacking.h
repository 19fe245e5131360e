#pragma once
// How the credits blocks share run-time replication scopes: in order, each block joins the last
// scope while that scope's delta budget still holds the block's worst case, else it opens a new
// scope with the next auxiliary net id (288, 289, ...). Every peer packs the same blocks the same
// way, so scope ids agree without being sent.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace FloppetAPI {

struct CreditsBucketPlan {
  uint32_t netId = 0;
  /// Budget of the scope's delta still free, in bits; negative when one block alone is larger.
  int bitsLeft = 0;
  /// Indices of the blocks in the scope, ascending.
  std::vector<int> blocks;
};

/// Packs blocks of the given worst-case delta sizes into scopes of `capacityBits`, less each
/// scope's delta prefix (`prefixBits` of its net id). Appends to `out` as it goes; when the
/// auxiliary ids run out it throws std::runtime_error("Run out of auxilliary net ids"), with the
/// scopes made so far left in `out` (the block that needed the new one, and all after it, in
/// none). `onOversized`, when given, hears of each block larger than a whole scope.
void PackCreditsBuckets(std::span<const int> bitsRequired, int capacityBits, const std::function<int(uint32_t)>& prefixBits,
                        std::vector<CreditsBucketPlan>& out, const std::function<void(int block, int bits)>& onOversized = {});

}  // namespace FloppetAPI
