#include "ScriptedRun.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

std::optional<std::vector<KeyScriptEvent>> ParseKeyScript(const std::string& text, std::string& error) {
  std::vector<KeyScriptEvent> events;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string_view l = engine::Trim(line);
    if (l.empty() || l.front() == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "key script line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    KeyScriptEvent e;
    auto r = std::from_chars(l.data(), l.data() + l.size(), e.frame);
    if (r.ec != std::errc() || e.frame < 0) return fail("expected a frame number");
    std::string_view rest = engine::Trim(l.substr(static_cast<size_t>(r.ptr - l.data())));
    if (rest.starts_with("down ")) e.down = true;
    else if (!rest.starts_with("up ")) return fail("expected down or up");
    e.key = engine::KeyFromName(engine::Trim(rest.substr(e.down ? 5 : 3)));
    if (e.key == engine::KeyCode::None) return fail("unknown key");
    events.push_back(e);
  }
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  return events;
}

void KeyScriptPlayer::BeforeFrame(long long frame, engine::Input& input) {
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) input.InjectKey(events_[next_].key, events_[next_].down);
}

namespace {

std::string PathOf(const engine::Object& o) {
  std::string path = o.Name();
  for (const engine::Object* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

void Pose(std::vector<std::string>& lines, const engine::Object& o) {
  const engine::Vector3 p = o.GetTransform().Position();
  const engine::Quaternion q = o.GetTransform().Rotation();
  char buf[512];
  std::snprintf(buf, sizeof buf, " %a %a %a  %a %a %a %a", double(p.x), double(p.y), double(p.z), double(q.x), double(q.y),
                double(q.z), double(q.w));
  lines.push_back(PathOf(o) + buf);
}

}  // namespace

std::string DumpPoses(const engine::Engine& engine) {
  std::vector<std::string> lines;
  for (const engine::RigidBody* b : engine.FindObjectsOfType<engine::RigidBody>()) Pose(lines, b->GetObject());
  for (const engine::Camera* c : engine.FindObjectsOfType<engine::Camera>()) Pose(lines, c->GetObject());
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

bool SaveScreenshot(engine::RenderSystem& renderer, const std::string& path) {
  if (renderer.IsHeadless()) {
    engine::Log::Warning("no screenshot without a window");
    return false;
  }
  std::shared_ptr<engine::Texture2D> shot = renderer.RenderAndCapture();
  if (!shot) return false;
  const auto png = shot->EncodeToPNG();
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file) {
    engine::Log::Error("could not write the screenshot " + path);
    return false;
  }
  return true;
}
