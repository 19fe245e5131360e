#pragma once
// The on-screen control schemes: four for phones and four for tablets, of which the settings
// choose one (index = main scheme + 2 × floating stick; the settings always ask for main scheme
// 1, so entries 1 and 3 are the ones shown). It activates the chosen scheme's root, gives a
// floating stick its hidden look when the hidden-stick setting is on, and answers the player's
// controls with what touch input overrides: body pitch, arm pitches and arm extensions
// (FloppetControls::touchSchemes points here while it lives). The last one built is Instance.
// Main thread only.
#include <vector>

#include "character/FloppetControls.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class TouchStick;
}  // namespace engine
class TouchStickFullArmControl;

class MobileControlSchemeManager : public engine::Component, public FloppetTouchScheme {
 public:
  struct ControlScheme {
    /// Activated and deactivated as a whole.
    engine::Ref<engine::Object> root;
    /// Its vertical value sets body and arm pitch; may be absent.
    engine::Ref<engine::TouchStick> bodyPitchController;
    /// The one-thumb arm control; may be absent.
    engine::Ref<TouchStickFullArmControl> fullArmController;
    bool showArmExtendParticles = false;

    template <typename F>
    static void DescribeFields(F& f) {
      f.Field("root", &ControlScheme::root)
          .Field("bodyPitchController", &ControlScheme::bodyPitchController)
          .Field("fullArmController", &ControlScheme::fullArmController)
          .Field("showArmExtendParticles", &ControlScheme::showArmExtendParticles);
    }
  };

  static MobileControlSchemeManager* Instance();
  /// White with alpha 0: a hidden stick's idle look.
  static constexpr engine::Color INVISIBLE{1, 1, 1, 0};

  float knobOpacity = 0.5f;
  float ringOpacity = 0.25f;
  std::vector<ControlScheme> controlSchemesMobile;
  std::vector<ControlScheme> controlSchemesTablet;

  /// The array in use (tablet or phone) and a copy of its active entry.
  const std::vector<ControlScheme>* CurrentControlSchemes() const { return current_; }
  const ControlScheme& ActiveControlScheme() const { return active_; }

  /// Picks the array for the device and applies the control-scheme and hidden-stick settings.
  void InitializeControlSchemes();
  /// Activates entry mainScheme + 2 × floatingStick and deactivates the others; an index outside
  /// 0..3 deactivates all and keeps the previous active entry.
  void SetControlScheme(int mainScheme, int floatingStick);
  /// Non-zero: floating sticks are invisible when idle and stay where they were let go.
  void SetHiddenJoystick(int state);
  void ResetArmKnob();

  // --- what the controls read (FloppetTouchScheme), all about the active scheme
  bool OverridesBodyPitch() const override;
  float BodyPitch() const override;
  float LeftArmPitch() const override;
  float RightArmPitch() const override;
  bool HasArmControl() const override;
  float LeftExtend() const override;
  float RightExtend() const override;
  void ResetArmControl() override { ResetArmKnob(); }
  bool ShowTransparentFloppet() const override;

  // --- feedback flags
  bool ShowArmExtendParticles() const { return active_.showArmExtendParticles; }
  bool ShowLeftArmLockParticles() const;
  bool ShowRightArmLockParticles() const;

  void OnBuilt() override;
  /// Throws "Control scheme lists are expected to have 4 entries." unless both arrays have 4.
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  const std::vector<ControlScheme>* current_ = nullptr;
  ControlScheme active_;
  uint64_t screenToken_ = 0;
  bool subscribed_ = false;
};
