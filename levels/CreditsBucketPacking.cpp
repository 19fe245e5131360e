#include "levels/CreditsBucketPacking.h"

#include <stdexcept>

#include "multiplayer/NetStream.h"

namespace FloppetAPI {

void PackCreditsBuckets(std::span<const int> bitsRequired, int capacityBits, const std::function<int(uint32_t)>& prefixBits,
                        std::vector<CreditsBucketPlan>& out, const std::function<void(int block, int bits)>& onOversized) {
  uint32_t nextId = Multiplayer::NetStream::AuxNetIdRangeMin;
  for (size_t i = 0; i < bitsRequired.size(); ++i) {
    const int need = bitsRequired[i];
    if (out.empty() || out.back().bitsLeft < need) {
      if (nextId > Multiplayer::NetStream::AuxNetIdRangeMax) throw std::runtime_error("Run out of auxilliary net ids");
      CreditsBucketPlan plan;
      plan.netId = nextId++;
      plan.bitsLeft = capacityBits - (prefixBits ? prefixBits(plan.netId) : 0);
      out.push_back(std::move(plan));
    }
    CreditsBucketPlan& bucket = out.back();
    bucket.bitsLeft -= need;
    bucket.blocks.push_back(static_cast<int>(i));
    // A block that alone overflows its scope still gets one, but its deltas may not fit a
    // container: say so, the credits text wants a shorter paragraph there.
    if (bucket.bitsLeft < 0 && onOversized) onOversized(static_cast<int>(i), need);
  }
}

}  // namespace FloppetAPI
