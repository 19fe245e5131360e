#pragma once
// The base of the multi-process tests: a lobby service on a free loopback port, started before
// each case and stopped after it with every peer process the case started.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/net/ProcessHarness.h"
#include "tests/support/TempFolder.h"

class LobbyProcesses : public testing::Test {
 protected:
  void SetUp() override {
    using namespace std::chrono_literals;
    lobbyPort_ = nettest::FreePorts(1).front();
    lobby_ = std::make_unique<nettest::Process>(
        "lobby", dir_.Path().string(),
        std::vector<std::string>{FLOPPET_LOBBY_PROGRAM, "--port", std::to_string(lobbyPort_), "--bind", "127.0.0.1"});
    ASSERT_TRUE(lobby_->WaitForErr("[LOBBY] Listening", 10s)) << lobby_->ErrText();
  }
  void TearDown() override {
    for (auto& p : peers_) p->Stop();
    if (lobby_) lobby_->Stop();
  }

  floppet_test::TempFolder dir_;
  uint16_t lobbyPort_ = 0;
  std::unique_ptr<nettest::Process> lobby_;
  std::vector<std::unique_ptr<nettest::Process>> peers_;
};
