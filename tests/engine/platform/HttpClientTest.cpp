/*
 * Runs HttpClient against servers on this machine: a plain loopback server and, for https, an
 * openssl process with a certificate made for the test. A test starts a request, polls
 * MainThreadQueue until it is done and then examines the response, because completion is delivered
 * by that poll. Timeouts, cancelling, size caps, refused certificates and refused redirects must
 * all complete the request with an error text and not leave it open.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/MainThreadQueue.h"
#include "tests/support/TempFolder.h"
#include "tests/engine/platform/TestServers.h"

using engine::HttpClient;
using engine::MainThreadQueue;

namespace {

// Polls until the request is done and returns false when `seconds` run out first. This limit
// belongs to the test and is separate from the client's own timeout.
bool Await(const std::shared_ptr<engine::HttpRequest>& r, double seconds = 10.0) {
  return MainThreadQueue::Instance().PollUntil([&] { return r->IsDone(); }, seconds);
}

/// A self-signed certificate for `names` (subjectAltName entries such as "IP:127.0.0.1") and its
/// key, made with the openssl tool in `dir`. False when openssl failed.
bool MakeCertificate(const std::filesystem::path& dir, const std::string& names, std::string& cert, std::string& key) {
  key = (dir / "key.pem").string();
  cert = (dir / "cert.pem").string();
  // `-nodes` leaves the key without a passphrase, so the server can load it without asking for
  // one.
  return floppet_test::RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                   "-nodes", "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=floppet test",
                                   "-addext", "subjectAltName=" + names}) == 0;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  // Declared before the client, so the client is destroyed first, while the server it may still be
  // talking to exists.
  floppet_test::LoopbackHttpServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, RepliesAndErrorsArriveOnlyThroughPoll) {
  // A 404 counts as failed but keeps its status and body, so a caller can still read what the
  // server said.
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
    // Gives the loopback reply time to arrive while nobody polls; the request must still be open
    // afterwards.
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
    // No poll lies in between: subscribing to a finished request calls back inside OnCompleted
    // itself.
    EXPECT_EQ(callbacks, 2);
  }
}

TEST_F(HttpClientTest, BaseUrlIsASettingAndFullAddressesBypassIt) {
  // The base points away from the test server, so the full address below can succeed only if the
  // base is left out of it.
  client.SetBaseUrl("http://127.0.0.1:1/");
  // The trailing slash is removed, so that joining a path such as "/hello" does not double it.
  EXPECT_EQ(client.BaseUrl(), "http://127.0.0.1:1");
  auto full = client.Get(server.Url("/hello"));
  ASSERT_TRUE(Await(full));
  EXPECT_TRUE(full->Response().ok);
  // An unsupported scheme is reported like any other failure, through a request that completes
  // with an error.
  auto bad = client.Get("ftp://127.0.0.1/file");
  ASSERT_TRUE(Await(bad));
  EXPECT_FALSE(bad->Response().ok);
  EXPECT_NE(bad->Response().error.find("unsupported"), std::string::npos);
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  // Far below the 10 seconds that Await allows, so the client's timeout is what ends the request.
  client.SetTimeoutSeconds(0.5);
  auto request = client.Get(server.Url("/silent"));
  ASSERT_TRUE(Await(request, 10.0));
  EXPECT_FALSE(request->Response().ok);
  // Status 0 means that no HTTP reply was received.
  EXPECT_EQ(request->Response().status, 0);
  // `rfind` at position 0 tests for a prefix, so the rest of the message may vary.
  EXPECT_EQ(request->Response().error.rfind("timeout", 0), 0u) << request->Response().error;
}

TEST_F(HttpClientTest, ReplyOverTheCapFails) {
  // The body "hello floppet" has 13 bytes. A reply over the cap fails as a whole and is not cut to
  // 4 bytes.
  client.SetMaxReplyBytes(4);
  auto request = client.Get(server.Url("/hello"));
  ASSERT_TRUE(Await(request));
  EXPECT_FALSE(request->Response().ok);
  EXPECT_EQ(request->Response().error, "reply too large");
}

TEST_F(HttpClientTest, CancelledRequestCompletesAsCancelled) {
  auto request = client.Get(server.Url("/silent"));
  // Lets the request get under way, so that Cancel meets one in progress.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  request->Cancel();
  ASSERT_TRUE(Await(request, 5.0));
  EXPECT_FALSE(request->Response().ok);
  EXPECT_EQ(request->Response().error, "cancelled");
}

TEST_F(HttpClientTest, DestroyingTheClientCompletesOpenRequestsAsCancelled) {
  // Held outside the block, because the shared request has to outlive its client and still receive
  // its completion from the queue.
  std::shared_ptr<engine::HttpRequest> request;
  {
    HttpClient shortLived;
    request = shortLived.Get(server.Url("/silent"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(Await(request));
  EXPECT_EQ(request->Response().error, "cancelled");
}

// HTTPS against certificates made here: refused while untrusted or made out to another host,
// accepted once trusted and made out to the address asked for (so each refusal is the
// verification, not a broken handshake).
TEST_F(HttpClientTest, CertificateMustBeTrustedAndNameTheHost) {
  if (!floppet_test::HaveProgram("openssl")) GTEST_SKIP() << "openssl tool not installed";
  struct Case {
    const char* name;
    const char* names;  // the certificate's subjectAltName
    bool trusted;
    bool ok;
  } cases[] = {
      {"untrusted", "IP:127.0.0.1", false, false},
      {"trusted, for this address", "IP:127.0.0.1", true, true},
      {"trusted, for another host", "DNS:lobby.floppet.invalid", true, false},
      {"trusted, for another address", "IP:127.0.0.2", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    floppet_test::TempFolder dir;
    std::string cert, key;
    ASSERT_TRUE(MakeCertificate(dir.Path(), c.names, cert, key));
    int port = floppet_test::FreeLoopbackPort();
    floppet_test::BackgroundProgram tls({"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port),
                                         "-cert", cert, "-key", key, "-www"});
    ASSERT_TRUE(tls.Running());
    // A running process may not be listening yet, so the port is awaited before the first request.
    ASSERT_TRUE(floppet_test::WaitForPort(port, 10.0));
    // A new client for each row keeps the CA file trusted in one row from affecting the next.
    HttpClient fresh;
    // The certificate is self-signed and therefore serves as its own CA file.
    fresh.SetExtraCaFile(c.trusted ? cert : std::string());
    // The host is given as an IP address, so the certificate must list that very address: trust
    // alone does not help the rows for a DNS name or for 127.0.0.2.
    auto request = fresh.Get("https://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(Await(request));
    EXPECT_EQ(request->Response().ok, c.ok) << request->Response().error;
    if (c.ok) EXPECT_EQ(request->Response().status, 200);
    else EXPECT_EQ(request->Response().error.rfind("certificate refused", 0), 0u) << request->Response().error;
  }
}

// A secure address may redirect to another secure one, never to plain http.
TEST_F(HttpClientTest, RedirectFromHttpsStaysOnHttps) {
  if (!floppet_test::HaveProgram("openssl")) GTEST_SKIP() << "openssl tool not installed";
  floppet_test::TempFolder dir;
  std::string cert, key;
  ASSERT_TRUE(MakeCertificate(dir.Path(), "IP:127.0.0.1", cert, key));
  int port = floppet_test::FreeLoopbackPort();
  std::string secure = "https://127.0.0.1:" + std::to_string(port);
  // openssl's -HTTP mode answers each path with the file of that name, sent as it stands.
  auto page = [&](const char* name, const std::string& response) {
    ASSERT_TRUE(engine::FileStorage::WriteAllText(dir.Path() / name, response));
  };
  // Builds the complete reply, status line and closing blank line included, since the server adds
  // nothing to the file.
  auto redirect = [](const std::string& to) {
    return "HTTP/1.0 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n";
  };
  page("page", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nsecure page");
  page("to-https", redirect(secure + "/page"));
  // The target is a page that the plain server really serves, so only the client's refusal can
  // make this request fail.
  page("to-http", redirect(server.Url("/hello")));
  // openssl looks up the files relative to its working directory, hence the `cd`. `exec` replaces
  // the shell, so the process held by `tls` is openssl itself.
  floppet_test::BackgroundProgram tls({"sh", "-c", "cd '" + dir.Path().string() + "' && exec openssl s_server -quiet -accept 127.0.0.1:" +
                                       std::to_string(port) + " -cert '" + cert + "' -key '" + key + "' -HTTP"});
  ASSERT_TRUE(tls.Running());
  ASSERT_TRUE(floppet_test::WaitForPort(port, 10.0));
  client.SetExtraCaFile(cert);

  auto followed = client.Get(secure + "/to-https");
  ASSERT_TRUE(Await(followed));
  EXPECT_TRUE(followed->Response().ok) << followed->Response().error;
  EXPECT_EQ(followed->Response().text, "secure page");

  auto downgraded = client.Get(secure + "/to-http");
  ASSERT_TRUE(Await(downgraded));
  EXPECT_FALSE(downgraded->Response().ok);
  EXPECT_EQ(downgraded->Response().error.rfind("redirect refused", 0), 0u) << downgraded->Response().error;
  // The plain page's text must not reach the caller even alongside an error.
  EXPECT_NE(downgraded->Response().text, "hello floppet");
}

}  // namespace
