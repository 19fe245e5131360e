// The developer tools read the live keyboard and mouse: which key feeds which of their inputs.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "game/FreeRoamCam.h"
#include "game/RecordingManager.h"
#include "game/ReplayRecorder.h"
#include "tests/support/SdlEvents.h"

namespace {

using engine::KeyCode;
using floppet_test::KeyEvent;
using floppet_test::Send;

TEST(DeveloperKeys, EachKeyFeedsItsInput) {
  struct Case {
    std::vector<KeyCode> held;
    std::function<bool(const ReplayKeys&, const FreeRoamInput&, const RecordingKeys&)> seen;
    const char* what;
  };
  const Case cases[] = {
      {{KeyCode::LeftShift}, [](auto& r, auto& f, auto&) { return r.shift && f.shift; }, "left shift"},
      {{KeyCode::RightShift}, [](auto& r, auto& f, auto&) { return !r.shift && f.shift; }, "right shift: free flight only"},
      {{KeyCode::LeftArrow}, [](auto& r, auto&, auto&) { return r.leftHeld && !r.rightHeld; }, "left arrow"},
      {{KeyCode::RightArrow}, [](auto& r, auto&, auto&) { return r.rightHeld && !r.leftHeld; }, "right arrow"},
      {{KeyCode::Comma}, [](auto& r, auto& f, auto&) { return r.backOne && f.fogLess; }, "<"},
      {{KeyCode::Period}, [](auto& r, auto& f, auto&) { return r.forwardOne && f.fogMore; }, ">"},
      {{KeyCode::Space}, [](auto& r, auto& f, auto&) { return r.space && f.space; }, "space"},
      {{KeyCode::F7}, [](auto& r, auto&, auto&) { return r.toggleRecord; }, "F7"},
      {{KeyCode::F6}, [](auto&, auto& f, auto&) { return f.f6 && !f.f8; }, "F6"},
      {{KeyCode::F8}, [](auto&, auto& f, auto&) { return f.f8 && !f.f9; }, "F8"},
      {{KeyCode::F9}, [](auto&, auto& f, auto&) { return f.f9; }, "F9"},
      {{KeyCode::LeftShift, KeyCode::LeftControl, KeyCode::T}, [](auto&, auto& f, auto&) { return f.slowMotion && f.figureKey; }, "ctrl+shift+T"},
      {{KeyCode::T}, [](auto&, auto& f, auto&) { return !f.slowMotion; }, "T alone"},
      {{KeyCode::RightControl}, [](auto&, auto& f, auto&) { return f.figureKey && !f.shift; }, "right control"},
      {{KeyCode::Tab}, [](auto&, auto& f, auto&) { return f.figureKey; }, "tab"},
      {{KeyCode::Alpha0}, [](auto&, auto& f, auto&) { return f.digit[0] && !f.digit[1]; }, "0"},
      {{KeyCode::Alpha9}, [](auto&, auto& f, auto&) { return f.digit[9]; }, "9"},
      {{KeyCode::Alpha1}, [](auto&, auto& f, auto& k) { return f.digit[1] && k.begin && !k.end; }, "1"},
      {{KeyCode::Alpha2}, [](auto&, auto&, auto& k) { return k.end && !k.begin; }, "2"},
      {{KeyCode::Alpha3}, [](auto&, auto&, auto& k) { return k.play; }, "3"},
      {{KeyCode::Alpha4}, [](auto&, auto&, auto& k) { return k.stop; }, "4"},
      {{KeyCode::W, KeyCode::S}, [](auto&, auto& f, auto&) { return f.forward && f.back && !f.left; }, "W S"},
      {{KeyCode::A, KeyCode::D}, [](auto&, auto& f, auto&) { return f.left && f.right && !f.up; }, "A D"},
      {{KeyCode::Q, KeyCode::Z}, [](auto&, auto& f, auto&) { return f.up && f.down && !f.forward; }, "Q Z"},
  };
  for (const Case& c : cases) {
    engine::Input input{false};
    for (KeyCode k : c.held) Send(input, KeyEvent(k, true));
    input.Update();
    EXPECT_TRUE(c.seen(ReplayKeys::FromKeyboard(), FreeRoamInput::FromInput(), RecordingKeys::FromKeyboard())) << c.what;
  }
}

}  // namespace
