#pragma once
// The name tag over a session player's figure: a small world-space panel with the player's name
// and a speaker icon that floats above the figure, turns with the camera and keeps about the
// same size on screen at any distance (half that size from 10 units on). It shows over a remote
// player while that player talks and for a short hold after, never over a player of this device
// and never while a menu is up; it fades in over 0.1 s and out over 0.2 s of unscaled time.
// Without voice chat (GameChatManager2 reports everyone silent) it stays hidden.
//
// It lives under the player's object (the player template) and finds its NetPlayer among its
// parents at its first frame; the roster (ChatManager) hands it the player's entry with
// UpdateNameTag. The name is another device's text: it is shown as plain text and cut by whole
// characters. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
}
namespace Multiplayer {
class NetPlayer;
}
class ChatUser;
class Ragdoll;

class OverheadNameTag : public engine::Component {
 public:
  /// Longest name shown whole, in characters (code points); longer ones end in "…".
  static constexpr size_t kMaxNameChars = 16;
  /// The hold after a player stops talking, at least.
  static constexpr float kStopTalkingHold = 0.5f;
  /// Which icon the speaker shows.
  enum class Icon { NotTalking, Talking, Muted };

  // Settings (scene values).
  engine::Ref<engine::Text> textMesh;
  float maxScale = 0.3f;
  float minScale = 0.15f;
  float maxScaleDistance = 10.0f;
  float minOffsetFromHead = 0.5f;
  float maxOffsetFromHead = 5.0f;
  float rotateSpeed = 1.0f;  ///< not read
  float FadeInDuration = 0.1f;
  float FadeOutDuration = 0.2f;
  float minWidth = 337.0f;  ///< not read
  /// The visible panel (background, icon, name).
  engine::Ref<engine::Object> Child;
  /// The speaker icon and the panel's background.
  engine::Ref<engine::Image> SpeakerSprite;
  engine::Ref<engine::Image> childBackground;
  /// The icon pictures (none: the icon keeps its own picture).
  std::shared_ptr<engine::Sprite> TalkingSprite, NotTalkingSprite, MutedSprite;
  float waitTimeOnForceShow = 5.0f;  ///< not read
  /// Icon width added to the panel's width, and extra width, in the panel's units.
  float SpeakerSize = 0.3f;
  float sizeAddition = 0.0f;

  // Run-time state.
  /// The owning player (found among the parents at the first frame).
  engine::Ref<Multiplayer::NetPlayer> player;
  /// The camera every tag faces: the game camera of this device's player.
  static engine::Ref<engine::Camera> mainCamera;
  /// Fade state, 0 hidden .. 1 fully shown.
  float TransitionTimer = 0;
  bool TransitionInProgress = false;
  /// The player talks and is not muted.
  bool isTalking = false;
  /// Panel width of the name "WW".
  float MinimumBgWidth = 0;
  /// Hold the tag shown after talking stopped, for currentWaitTime more seconds.
  bool forceShow = false;
  float currentWaitTime = 0;
  /// The background's alpha as authored.
  float initialBGAlpha = 1.0f;
  /// The icon now shown.
  Icon shownIcon = Icon::NotTalking;

  /// Finds the player and registers on it; the background and icon start transparent.
  void OnFirstFrame() override;
  /// Measures the "WW" width, empties the name and fits the panel.
  void OnActivated() override;
  /// Camera, hold time, show or hide, and placement (see the .cpp).
  void FrameTick() override;

  /// The name's preferred width times its horizontal scale, plus the icon and the extra width.
  float getChildWidth();
  /// Cuts a name longer than kMaxNameChars to its first kMaxNameChars characters and "…", then
  /// sizes the panel to the name (never narrower than MinimumBgWidth).
  void AdjustTagWidth();
  /// The player's roster entry changed: its name, whether it talks, the icon, the width.
  void UpdateNameTag(const ChatUser& user);
  /// One frame of fading in or out (unscaled time, so it also runs while the game is paused).
  void FadeTransition(bool fadeIn);
  /// Where the tag goes for a camera at `cameraPosition` looking along `cameraForward` with a
  /// vertical field of view of `fieldOfView` degrees, over a figure at `figurePosition`.
  void Place(const engine::Vector3& figurePosition, const engine::Vector3& cameraPosition,
             const engine::Vector3& cameraForward, float fieldOfView);

  /// `name` cut to its first `maxChars` characters (code points, never inside one) followed by
  /// "…" when longer; bytes that are not UTF-8 count as one replacement character each.
  static std::string ShortName(std::string_view name, size_t maxChars = kMaxNameChars);

 private:
  Ragdoll* FigureRagdoll();
  void SetAlpha(engine::Graphic* g, float alpha);
  engine::Ref<Ragdoll> ragdoll_;
};
