/*
 * Fetches the gift event's status and reports deliveries, both as GET requests whose replies take
 * one path. Request joins the base address and the path and counts the call. A good reply goes
 * through SetStatus, which stores the parsed record before it raises statusUpdated; a failed one
 * is only logged. The count drops in either case, and RefreshStatus sends nothing while it is
 * above zero.
 */
#include "levels/GiftService.h"

#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"

std::optional<XmasStatus> GiftService::status;
GiftService* GiftService::instance = nullptr;
engine::Event<const XmasStatus&> GiftService::statusUpdated;

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Plain HTTP is allowed only to this machine, where the stand-in of the service runs.
bool IsLocalHttp(std::string_view url) {
  if (!StartsWith(url, "http://")) return false;
  std::string_view rest = url.substr(7);
  for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
    if (StartsWith(rest, host) && (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/'))
      return true;
  }
  return false;
}

}  // namespace

void GiftService::OnBuilt() { instance = this; }

void GiftService::OnDestroyed() {
  *self_ = nullptr;
  // A service built later may already have taken the slot, so only the current holder clears it.
  if (instance == this) instance = nullptr;
}

std::string GiftService::BaseUrl() {
  std::string url = SavePrefs::GetString(kUrlSetting, kDefaultUrl);
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (StartsWith(url, "https://") || IsLocalHttp(url)) return url;
  engine::Log::Warning("[GiftService] refusing the service address \"" + url + "\": HTTPS only");
  return {};
}

std::string GiftService::DeliveryPath(uint64_t user, uint32_t gift) {
  return "/api/deliver-gift.php?userId=" + std::to_string(user) + "&giftId=" + std::to_string(gift);
}

void GiftService::RefreshStatus() {
  if (activeCalls_ < 1) Request(kStatusPath);
}

// Unlike a status poll, a delivery does not wait for other calls, so the count can exceed one.
void GiftService::DeliverGift(uint64_t user, uint32_t gift) { Request(DeliveryPath(user, gift)); }

void GiftService::Request(const std::string& path) {
  const std::string base = BaseUrl();
  if (base.empty()) return;
  ++activeCalls_;
  std::weak_ptr<GiftService*> self = self_;
  engine::HttpClient::Instance().Get(base + path)->OnCompleted([self](const engine::HttpResponse& r) {
    if (r.ok)
      SetStatus(r.text);
    else
      engine::Log::Warning("[GiftService] " + r.error);
    // Counted down after SetStatus, so a statusUpdated handler that calls RefreshStatus on this
    // service sends nothing: this call still counts as under way.
    if (auto s = self.lock(); s && *s) --(*s)->activeCalls_;
  });
}

bool GiftService::SetStatus(std::string_view json) {
  std::string error;
  std::optional<XmasStatus> s = XmasStatus::Parse(json, &error);
  if (!s) {
    engine::Log::Warning("[GiftService] status refused: " + error);
    return false;
  }
  status = *s;
  statusUpdated.Invoke(*status);
  return true;
}

void GiftService::ResetStatics() {
  status.reset();
  instance = nullptr;
  statusUpdated.Clear();
}
