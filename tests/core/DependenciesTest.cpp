#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Dependencies.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

// A small world of services shaped like the game's start-up: App needs Ui, Net and Game (in
// that order), Game needs Effects, and Game is also fetched as IGameLike. The registry lives for
// the whole run, so each test uses services of its own types.
namespace startup {

std::vector<std::string>* order = nullptr;

struct IGameLike {
  virtual ~IGameLike() = default;
  virtual int Answer() const = 0;
};

struct Ui : IDependency {
  void Initialize() override {
    order->push_back("Ui");
    Dependencies::OnInitialized(this);
  }
};
struct Net : IDependency {
  void Initialize() override {
    order->push_back("Net");
    Dependencies::OnInitialized(this);
  }
};
struct Effects : IDependency {
  void Initialize() override {
    order->push_back("Effects");
    Dependencies::OnInitialized(this);
  }
};
struct Game : IDependency, IGameLike {
  using DependencyBases = std::tuple<IGameLike>;
  int calls = 0;
  void Initialize() override {
    ++calls;
    Dependencies::Initialize<Effects>();
    order->push_back("Game");
    Dependencies::OnInitialized(this);
  }
  int Answer() const override { return 42; }
};
struct App : IDependency {
  int calls = 0;
  void Initialize() override {
    ++calls;
    Dependencies::Initialize<Ui>();
    Dependencies::Initialize<Net>();
    Dependencies::Initialize<Game>();
    order->push_back("App");
    Dependencies::OnInitialized(this);
  }
};
}  // namespace startup

TEST(Dependencies, StartsServicesInOrderAndFetchesByTypeBaseAndInterface) {
  using namespace startup;
  std::vector<std::string> seen;
  order = &seen;
  App app;
  Game game;
  Ui ui;
  Net net;
  Effects effects;
  // Scene order differs from start order: the services' own requests decide.
  Dependencies::SetServiceSource([&] { return std::vector<IDependency*>{&app, &game, &effects, &net, &ui}; });

  EXPECT_THROW(Dependencies::Get<IGameLike>(), std::logic_error);
  try {
    Dependencies::Get<IGameLike>();
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Dependency startup::IGameLike not found");
  }
  EXPECT_FALSE(Dependencies::IsInitialized<App>());

  Dependencies::Initialize<App>();
  Dependencies::Initialize<App>();  // the second request does nothing
  EXPECT_EQ(app.calls, 1);
  EXPECT_EQ(game.calls, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Ui", "Net", "Effects", "Game", "App"}));

  EXPECT_TRUE(Dependencies::IsInitialized<App>());
  EXPECT_EQ(Dependencies::Get<Game>(), &game);
  EXPECT_EQ(Dependencies::Get<IGameLike>()->Answer(), 42);
  EXPECT_EQ(Dependencies::Get<IGameLike>(), static_cast<IGameLike*>(&game));
  // IDependency is shared by every service: the last one registered wins.
  EXPECT_EQ(Dependencies::Get<IDependency>(), static_cast<IDependency*>(&app));
  Dependencies::SetServiceSource({});
}

namespace cycle {
struct B;
struct A : IDependency {
  void Initialize() override;
};
struct B : IDependency {
  void Initialize() override {
    Dependencies::Initialize<A>();
    Dependencies::OnInitialized(this);
  }
};
void A::Initialize() {
  Dependencies::Initialize<B>();
  Dependencies::OnInitialized(this);
}
struct Lazy : IDependency {
  int calls = 0;
  void Initialize() override { ++calls; }  // never registers
};
struct Missing : IDependency {
  void Initialize() override { Dependencies::OnInitialized(this); }
};
}  // namespace cycle

TEST(Dependencies, CyclesAndMissingServicesThrow) {
  using namespace cycle;
  engine::Log::SetEcho(false);
  A a;
  B b;
  Lazy lazy;
  Dependencies::SetServiceSource([&] { return std::vector<IDependency*>{&a, &b, &lazy}; });

  try {
    Dependencies::Initialize<A>();
    ADD_FAILURE() << "a cycle must throw";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Loop of initialization");
  }

  // A service that never registers: asked again, it counts as a loop.
  Dependencies::Initialize<Lazy>();
  EXPECT_EQ(lazy.calls, 1);
  EXPECT_THROW(Dependencies::Initialize<Lazy>(), std::logic_error);
  EXPECT_EQ(lazy.calls, 1);

  {
    engine::LogCapture cap;
    try {
      Dependencies::Initialize<Missing>();
      ADD_FAILURE() << "a missing service must throw";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Dependency cycle::Missing not found");
    }
    ASSERT_EQ(cap.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(cap.Entries()[0].text, "Dependency cycle::Missing not found");
    // It stays requested: the next request is a loop, and nothing more is logged.
    try {
      Dependencies::Initialize<Missing>();
      ADD_FAILURE();
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), "Loop of initialization");
    }
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1u);
  }
  Dependencies::SetServiceSource({});
}

namespace inherited {
struct IThing {
  virtual ~IThing() = default;
};
struct Base : IDependency, IThing {
  using DependencyBases = std::tuple<IThing>;
  void Initialize() override { Dependencies::OnInitialized(this); }
};
struct Derived : Base {
  using DependencyBases = std::tuple<Base>;
  void Initialize() override { Dependencies::OnInitialized(this); }
};
}  // namespace inherited

TEST(Dependencies, BaseTypesAreWalkedToTheRoot) {
  using namespace inherited;
  Derived d;
  Dependencies::SetServiceSource([&] { return std::vector<IDependency*>{&d}; });
  Dependencies::Initialize<Derived>();
  EXPECT_EQ(Dependencies::Get<Derived>(), &d);
  EXPECT_EQ(Dependencies::Get<Base>(), static_cast<Base*>(&d));
  EXPECT_EQ(Dependencies::Get<IThing>(), static_cast<IThing*>(&d));
  EXPECT_EQ(Dependencies::TypeName<Derived>(), "inherited::Derived");
  Dependencies::SetServiceSource({});
}

namespace scene {
struct Service : engine::Component, IDependency {
  int calls = 0;
  void Initialize() override {
    ++calls;
    Dependencies::OnInitialized(this);
  }
};
struct Lasting : engine::Component, IDependency {
  void Initialize() override { Dependencies::OnInitialized(this); }
};
}  // namespace scene

// Without a source of its own the registry looks in the running game: the first service on an
// active object of the loaded scenes wins, including objects kept across scene loads.
TEST(Dependencies, FindsServicesOnActiveObjectsOfTheLoadedScenes) {
  using namespace scene;
  engine::Engine e;
  engine::Object& off = e.CreateObject("Inactive");
  auto& inactive = off.AddComponent<Service>();
  off.SetActive(false);
  auto& first = e.CreateObject("First").AddComponent<Service>();
  auto& second = e.CreateObject("Second").AddComponent<Service>();
  Dependencies::Initialize<Service>();
  EXPECT_EQ(Dependencies::Get<Service>(), &first);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(inactive.calls + second.calls, 0);

  engine::Object& kept = e.CreateObject("Kept");
  auto& lasting = kept.AddComponent<Lasting>();
  e.DontDestroyOnLoad(kept);
  e.ReplaceScene("Next");
  Dependencies::Initialize<Lasting>();
  EXPECT_EQ(Dependencies::Get<Lasting>(), &lasting);
}

namespace restart {
struct IRunning {
  virtual ~IRunning() = default;
};
struct Root : IDependency, IRunning {
  using DependencyBases = std::tuple<IRunning>;
  int calls = 0;
  void Initialize() override {
    ++calls;
    Dependencies::OnInitialized(this);
  }
};
}  // namespace restart

// A game root made again (a new process state in tests, a rebuilt root in the game) must not be
// handed the services of the one before it.
TEST(Dependencies, ADestroyedServiceIsForgottenAndANewOneStarts) {
  using namespace restart;
  auto first = std::make_unique<Root>();
  Root* seen = first.get();
  Dependencies::SetServiceSource([&] { return std::vector<IDependency*>{seen}; });
  Dependencies::Initialize<Root>();
  EXPECT_EQ(Dependencies::Get<IRunning>(), static_cast<IRunning*>(first.get()));

  first.reset();
  EXPECT_FALSE(Dependencies::IsInitialized<Root>());
  EXPECT_THROW(Dependencies::Get<IRunning>(), std::logic_error);

  Root second;
  seen = &second;
  Dependencies::Initialize<Root>();  // no "Loop of initialization": the old request went with it
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(Dependencies::Get<Root>(), &second);

  // A key taken over by a later service stays with it when the earlier one goes.
  {
    Root earlier;
    Dependencies::OnInitialized(&earlier);
    Dependencies::OnInitialized(&second);
  }
  EXPECT_EQ(Dependencies::Get<IRunning>(), static_cast<IRunning*>(&second));
  Dependencies::SetServiceSource({});
}
