#pragma once
// Keyboard state over input samples: held, went down and went up per key, any key, and the text
// typed. Fed by Input from the platform's key and text events; the edges of keys pressed and
// released between two samples are all kept, and so is the order of presses and text: at a low
// frame rate a whole word and the Return after it arrive in one sample.
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

/// One key going down within a sample, and where it fell in the sample's text.
struct KeyPress {
  KeyCode key = KeyCode::None;
  /// Bytes of InputString() typed before the key went down.
  size_t textOffset = 0;
};

class Keyboard {
 public:
  bool GetKey(KeyCode key) const { return Valid(key) && held_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return Valid(key) && down_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return Valid(key) && up_[Index(key)]; }
  /// Some key is held (or went down this sample).
  bool AnyKey() const { return held_.any() || down_.any(); }
  bool AnyKeyDown() const { return down_.any(); }
  /// The keys that went down this sample, in the order they went down.
  const std::vector<KeyCode>& KeysDown() const { return downOrder_; }
  /// The same presses, each with the length of the text typed before it: a key pressed twice
  /// between two samples is there twice.
  const std::vector<KeyPress>& KeyPresses() const { return presses_; }
  /// The text typed since the last sample (UTF-8).
  const std::string& InputString() const { return text_; }

  // --- feeding (Input) ---
  void OnKey(KeyCode key, bool down);
  void OnText(std::string_view utf8);
  /// Takes what arrived since the last sample.
  void Sample();
  /// Forgets the edges and the text of the present sample and what is pending; held keys stay.
  void ClearEdges();
  /// Lets go of every key (focus lost).
  void ReleaseAll();

 private:
  static bool Valid(KeyCode k) {
    return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount;
  }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }

  std::bitset<kKeyCodeCount> physical_, held_, down_, up_, pendingDown_, pendingUp_;
  std::vector<KeyCode> pendingOrder_, downOrder_;
  std::vector<KeyPress> pendingPresses_, presses_;
  std::string pendingText_, text_;
};

}  // namespace engine
