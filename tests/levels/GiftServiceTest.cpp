// The gift service: its status record read defensively, requests against a loopback stand-in
// (one status request at a time, the delivery address, errors that change nothing) and the base
// address as a setting that only takes HTTPS or this machine.
#include <gtest/gtest.h>

#include <limits>

#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/GiftService.h"
#include "levels/XmasStatus.h"
#include "tests/levels/GiftServiceStub.h"

namespace {

TEST(XmasStatusRecord, ReadsTheFiveKeysAndRefusesBadNumbersWhole) {
  // Missing keys keep their defaults, and 12.0 passes because it is a whole number. 4294967295 is
  // the largest 32-bit value and is kept, while 4294967296 is one too many. A single bad field
  // refuses the whole record, and a refusal has to name a reason.
  struct Case {
    const char* json;
    bool ok;
    XmasStatus want;
  } cases[] = {
      {R"({"level":"lobby","total":1234,"last_goal":1000,"goal":2000,"prize":"Guns"})", true, {"lobby", 1234, 1000, 2000, "Guns"}},
      {R"({"total":5})", true, {"", 5, 0, 0, ""}},
      {R"({"total":4294967295,"goal":16777216})", true, {"", 4294967295u, 0, 16777216, ""}},
      {R"({"total":12.0})", true, {"", 12, 0, 0, ""}},
      {R"({"total":-1})", false, {}},
      {R"({"total":1.5})", false, {}},
      {R"({"goal":4294967296})", false, {}},
      {R"({"goal":1e300})", false, {}},
      {R"({"last_goal":"12"})", false, {}},
      {R"({"prize":7})", false, {}},
      {R"([1,2])", false, {}},
      {R"(not json)", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    const std::optional<XmasStatus> s = XmasStatus::Parse(c.json, &error);
    ASSERT_EQ(s.has_value(), c.ok) << error;
    if (c.ok)
      EXPECT_EQ(*s, c.want);
    else
      EXPECT_FALSE(error.empty());
  }
}

// Each test gets its own stub, engine and service. The engine owns the service, so the pointer
// here dangles once its object is destroyed.
class GiftServiceRequests : public ::testing::Test {
 protected:
  // The setting has to point at the stub before any request is made, and the subscription is in
  // place before the service exists, so no published status is missed.
  void SetUp() override {
    engine::Log::SetEcho(false);
    GiftService::ResetStatics();
    SavePrefs::SetString(GiftService::kUrlSetting, stub.BaseUrl());
    token = GiftService::statusUpdated.Subscribe([this](const XmasStatus& s) { published.push_back(s); });
    service = &engine.CreateObject("Gifts").AddComponent<GiftService>();
    service->OnBuilt();
  }
  void TearDown() override {
    GiftService::ResetStatics();
    // Puts the default address back, so a later test does not call a stub that is gone.
    SavePrefs::SetString(GiftService::kUrlSetting, GiftService::kDefaultUrl);
    engine::Log::SetEcho(true);
  }
  // Replies are handled on the main thread's queue, so waiting means working through that queue.
  // It gives up after 10 s and returns false, which is why callers assert on it.
  bool AwaitIdle() {
    return engine::MainThreadQueue::Instance().PollUntil([this] { return service->ActiveCalls() == 0; }, 10.0);
  }

  // The stub's order is total, last goal, goal, prize. Declared before the engine, it is also
  // destroyed after it.
  floppet_test::GiftServiceStub stub{{1234, 1000, 2000, "Guns"}};
  engine::Engine engine;
  GiftService* service = nullptr;
  std::vector<XmasStatus> published;
  uint64_t token = 0;
};

TEST_F(GiftServiceRequests, TwoQuickRefreshesSendOneRequestAndPublishTheStatus) {
  service->RefreshStatus();
  service->RefreshStatus();
  // The first request is still out, as nothing has worked through the queue yet, so the second
  // refresh finds it and adds none.
  EXPECT_EQ(service->ActiveCalls(), 1);
  ASSERT_TRUE(AwaitIdle());
  EXPECT_EQ(stub.Requests(), std::vector<std::string>{"/api/get-status.php"});
  ASSERT_TRUE(GiftService::status.has_value());
  EXPECT_EQ(*GiftService::status, (XmasStatus{"lobby", 1234, 1000, 2000, "Guns"}));
  ASSERT_EQ(published.size(), 1u);
  // Once the reply is in, the next poll asks again.
  service->RefreshStatus();
  ASSERT_TRUE(AwaitIdle());
  EXPECT_EQ(stub.Requests().size(), 2u);
}

TEST_F(GiftServiceRequests, DeliveryNamesUserAndGiftAndItsReplyIsTheNewStatus) {
  // The largest values of both types show that neither id is narrowed or printed as a negative
  // number on its way into the address.
  service->DeliverGift(std::numeric_limits<uint64_t>::max(), 4294967295u);
  ASSERT_TRUE(AwaitIdle());
  EXPECT_EQ(stub.Requests(),
            std::vector<std::string>{"/api/deliver-gift.php?userId=18446744073709551615&giftId=4294967295"});
  ASSERT_TRUE(GiftService::status.has_value());
  // The stub counts the delivery before it answers, so the reply holds 1234 + 1.
  EXPECT_EQ(GiftService::status->total, 1235u);
}

TEST_F(GiftServiceRequests, ErrorsAndBadRepliesKeepTheLastStatus) {
  service->RefreshStatus();
  ASSERT_TRUE(AwaitIdle());
  const XmasStatus before = *GiftService::status;
  // The first body would parse, so only its status code of 500 can refuse it. The others arrive
  // with 200 and fail on their content: a negative number, text that is not JSON, and JSON that is
  // not an object.
  struct Case {
    const char* body;
    int code;
  } cases[] = {{"{\"total\": 99}", 500}, {"{\"total\": -3}", 200}, {"<html>", 200}, {"[]", 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    stub.ForceReply(c.body, c.code);
    service->RefreshStatus();
    ASSERT_TRUE(AwaitIdle());
    EXPECT_EQ(*GiftService::status, before);
  }
  // The one entry is from the good refresh at the start; a refused reply must not reach the
  // subscribers either.
  EXPECT_EQ(published.size(), 1u);
}

TEST_F(GiftServiceRequests, TheBaseAddressIsASettingThatTakesOnlyHttpsOrThisMachine) {
  struct Case {
    const char* setting;
    const char* base;
  } cases[] = {
      {"https://gifts.example.org/", "https://gifts.example.org"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://localhost/", "http://localhost"},
      {"http://gifts.example.org", ""},
      {"http://127.0.0.1.example.org", ""},
      {"ftp://127.0.0.1", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    SavePrefs::SetString(GiftService::kUrlSetting, c.setting);
    EXPECT_EQ(GiftService::BaseUrl(), c.base);
  }
  // A refused address sends nothing and leaves no call hanging.
  SavePrefs::SetString(GiftService::kUrlSetting, "http://gifts.example.org");
  service->RefreshStatus();
  // Checked without waiting, so a request that was started would still be counted here.
  EXPECT_EQ(service->ActiveCalls(), 0);
}

TEST_F(GiftServiceRequests, AReplyAfterTheServiceIsGoneStillPublishesAndTouchesNothingFreed) {
  service->RefreshStatus();
  // Destroyed while its request is still out, so the reply arrives with no service left to receive
  // it.
  engine.DestroyImmediate(service->GetObject());
  EXPECT_EQ(GiftService::instance, nullptr);
  // Waits on the static status, since AwaitIdle would go through the pointer to the destroyed
  // service.
  ASSERT_TRUE(engine::MainThreadQueue::Instance().PollUntil([] { return GiftService::status.has_value(); }, 10.0));
  EXPECT_EQ(GiftService::status->total, 1234u);
}

}  // namespace
