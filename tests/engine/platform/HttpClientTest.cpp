#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "tests/support/TempFolder.h"
#include "tests/engine/platform/TestServers.h"

using engine::HttpClient;
using engine::MainThreadQueue;

namespace {

bool Await(const std::shared_ptr<engine::HttpRequest>& r, double seconds = 10.0) {
  return MainThreadQueue::Instance().PollUntil([&] { return r->IsDone(); }, seconds);
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  floppet_test::LoopbackHttpServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, RepliesAndErrorsArriveOnlyThroughPoll) {
  struct Case {
    const char* path;
    bool ok;
    long status;
    const char* text;
    const char* error;
  } cases[] = {
      {"/hello", true, 200, "hello floppet", ""},
      {"/missing", false, 404, "no such page", "HTTP 404"},
  };
  client.SetBaseUrl(server.Url(""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = client.Get(c.path);
    int callbacks = 0;
    request->OnCompleted([&](const engine::HttpResponse&) { ++callbacks; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(request->IsDone()) << "completion must wait for the main thread's poll";
    ASSERT_TRUE(Await(request));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(request->Response().ok, c.ok);
    EXPECT_EQ(request->Response().status, c.status);
    EXPECT_EQ(request->Response().text, c.text);
    EXPECT_EQ(request->Response().error, c.error);
    // A late subscriber is answered at once.
    request->OnCompleted([&](const engine::HttpResponse&) { ++callbacks; });
    EXPECT_EQ(callbacks, 2);
  }
}

TEST_F(HttpClientTest, BaseUrlIsASettingAndFullAddressesBypassIt) {
  client.SetBaseUrl("http://127.0.0.1:1/");
  EXPECT_EQ(client.BaseUrl(), "http://127.0.0.1:1");
  auto full = client.Get(server.Url("/hello"));
  ASSERT_TRUE(Await(full));
  EXPECT_TRUE(full->Response().ok);
  auto bad = client.Get("ftp://127.0.0.1/file");
  ASSERT_TRUE(Await(bad));
  EXPECT_FALSE(bad->Response().ok);
  EXPECT_NE(bad->Response().error.find("unsupported"), std::string::npos);
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  client.SetTimeoutSeconds(0.5);
  auto request = client.Get(server.Url("/silent"));
  ASSERT_TRUE(Await(request, 10.0));
  EXPECT_FALSE(request->Response().ok);
  EXPECT_EQ(request->Response().status, 0);
  EXPECT_EQ(request->Response().error.rfind("timeout", 0), 0u) << request->Response().error;
}

TEST_F(HttpClientTest, ReplyOverTheCapFails) {
  client.SetMaxReplyBytes(4);
  auto request = client.Get(server.Url("/hello"));
  ASSERT_TRUE(Await(request));
  EXPECT_FALSE(request->Response().ok);
  EXPECT_EQ(request->Response().error, "reply too large");
}

TEST_F(HttpClientTest, CancelledRequestCompletesAsCancelled) {
  auto request = client.Get(server.Url("/silent"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  request->Cancel();
  ASSERT_TRUE(Await(request, 5.0));
  EXPECT_FALSE(request->Response().ok);
  EXPECT_EQ(request->Response().error, "cancelled");
}

TEST_F(HttpClientTest, DestroyingTheClientCompletesOpenRequestsAsCancelled) {
  std::shared_ptr<engine::HttpRequest> request;
  {
    HttpClient shortLived;
    request = shortLived.Get(server.Url("/silent"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(Await(request));
  EXPECT_EQ(request->Response().error, "cancelled");
}

// HTTPS against a certificate made here: refused while untrusted, accepted once its authority is
// trusted (so the refusal is the verification, not a broken handshake).
TEST_F(HttpClientTest, UntrustedSelfSignedCertificateIsRefused) {
  if (!floppet_test::HaveProgram("openssl")) GTEST_SKIP() << "openssl tool not installed";
  floppet_test::TempFolder dir;
  auto key = (dir.Path() / "key.pem").string();
  auto cert = (dir.Path() / "cert.pem").string();
  ASSERT_EQ(floppet_test::RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                      "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                                      "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                                      "subjectAltName=IP:127.0.0.1"}),
            0);
  int port = floppet_test::FreeLoopbackPort();
  floppet_test::BackgroundProgram tls({"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port),
                                       "-cert", cert, "-key", key, "-www"});
  ASSERT_TRUE(tls.Running());
  ASSERT_TRUE(floppet_test::WaitForPort(port, 10.0));
  std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";

  auto refused = client.Get(url);
  ASSERT_TRUE(Await(refused));
  EXPECT_FALSE(refused->Response().ok);
  EXPECT_EQ(refused->Response().error.rfind("certificate refused", 0), 0u) << refused->Response().error;

  client.SetExtraCaFile(cert);
  auto trusted = client.Get(url);
  ASSERT_TRUE(Await(trusted));
  EXPECT_TRUE(trusted->Response().ok) << trusted->Response().error;
  EXPECT_EQ(trusted->Response().status, 200);
}

}  // namespace
