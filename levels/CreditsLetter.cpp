/*
 * Converts a letter's character to and from UTF-8 and switches its body between held and free.
 * Attach places the letter and holds it; a contact frees it, and it stays free until SetHeld(true)
 * is called again.
 */
#include "levels/CreditsLetter.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "levels/CreditsLayout.h"

namespace FloppetAPI {

// Takes the shortest form that fits. U+00E9 needs two bytes: C0 | 3 is C3 and 80 | 29 is A9.
std::string CreditsCharacterText(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string CreditsLetter::Character() const { return CreditsCharacterText(character); }

void CreditsLetter::SetCharacter(const std::string& utf8) {
  const std::u32string cs = DecodeUtf8(utf8);
  if (!cs.empty()) character = cs.front();
}

// The offset is added to the present local position, so the letter's own place must be set first,
// and a second call would shift it again.
void CreditsLetter::Attach(CreditsBlock&, const engine::Vector3& offset) {
  engine::Transform& t = GetObject().GetTransform();
  t.SetLocalPosition(t.LocalPosition() + offset);
  t.SetLocalEulerAngles({-90, 180, 0});
  // Held before it is activated, so that it does not wake up as a falling body.
  SetHeld(true);
  GetObject().SetActive(true);
}

void CreditsLetter::SetHeld(bool held) {
  if (auto* body = GetObject().GetComponent<engine::RigidBody>()) body->SetIsKinematic(held);
}

void CreditsLetter::OnContactEnter(const engine::Contact&) { SetHeld(false); }

}  // namespace FloppetAPI
