#pragma once
// The gift event's web service: asks for the running status and reports delivered gifts, and
// publishes every good reply. Only the host (or the offline game) talks to it; clients see the
// board through the network.
//
// Requests go to the base address kept in the setting "giftServiceUrl" (HTTPS with the
// certificate verified; plain HTTP only to this machine, for a stand-in). Main thread only: the
// replies arrive through the platform's main-thread queue.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/IDependency.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "levels/XmasStatus.h"

class GiftService : public engine::Component, public IDependency {
 public:
  static constexpr const char* kUrlSetting = "giftServiceUrl";
  static constexpr const char* kDefaultUrl = "https://gifts.floppet.game";
  static constexpr const char* kStatusPath = "/api/get-status.php";

  /// The last good status; none until the first one arrives. Lasts the run.
  static std::optional<XmasStatus> status;
  static GiftService* instance;
  /// Raised with every new status (replies to deliveries too).
  static engine::Event<const XmasStatus&> statusUpdated;

  /// Requests under way, status and delivery together.
  int ActiveCalls() const { return activeCalls_; }

  void OnBuilt() override;
  void OnDestroyed() override;
  void Initialize() override { RefreshStatus(); }

  /// Asks for the status, unless a request is already under way (the next poll tries again).
  void RefreshStatus();
  /// Reports one delivered gift; the reply is a status like RefreshStatus's.
  void DeliverGift(uint64_t user, uint32_t gift);
  /// Reads a status reply; a good record replaces `status` and is published. False (logged)
  /// for anything else, which changes nothing.
  static bool SetStatus(std::string_view json);

  /// The base address from the setting, or empty (logged) when it is neither HTTPS nor a plain
  /// HTTP address of this machine.
  static std::string BaseUrl();
  static std::string DeliveryPath(uint64_t user, uint32_t gift);

  /// Forgets the static status and handlers (tests, between runs).
  static void ResetStatics();

 private:
  void Request(const std::string& path);
  int activeCalls_ = 0;
  // Lets a reply that lands after the service is gone find nothing to count down.
  std::shared_ptr<GiftService*> self_ = std::make_shared<GiftService*>(this);
};
