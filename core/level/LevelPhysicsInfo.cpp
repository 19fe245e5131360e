/*
 * Reads recorded rigid body poses from text resources and hands them to the matching objects of a
 * level. OnFirstFrame parses each listed resource into a map keyed by level name, and
 * SetSavedRigidBodies later looks a level up there, so it finds nothing until that parse has run.
 * The parsing helpers throw FormatError with a line number counted from 1, which OnFirstFrame
 * catches and logs.
 */
#include "core/level/LevelPhysicsInfo.h"

#include <charconv>

#include "core/level/RestartableRigid.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"

namespace {

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n' || s.back() == '\f' ||
                        s.back() == '\v'))
    s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimEnd(s);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

/// A decimal number with "." as its point whatever the locale; an optional "+" is allowed too.
float Number(std::string_view s, size_t line) {
  s = Trim(s);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check rejects trailing characters: "1.5x" parses as 1.5 but stops before the x, so it
  // throws.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw LevelPhysicsInfo::FormatError("line " + std::to_string(line + 1) + ": '" + std::string(s) + "' is not a number");
  return v;
}

/// "(a, b, ...)" with exactly `n` numbers.
std::vector<float> Tuple(std::string_view line, size_t n, size_t index) {
  line = TrimEnd(line);
  if (line.size() < 2 || line.front() != '(' || line.back() != ')')
    throw LevelPhysicsInfo::FormatError("line " + std::to_string(index + 1) + ": expected a parenthesised tuple");
  line = line.substr(1, line.size() - 2);
  std::vector<float> out;
  for (;;) {
    const size_t comma = line.find(',');
    // For the last number comma is npos, and substr then takes the rest of the line.
    out.push_back(Number(line.substr(0, comma), index));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (out.size() != n)
    throw LevelPhysicsInfo::FormatError("line " + std::to_string(index + 1) + ": " + std::to_string(out.size()) +
                                        " numbers, expected " + std::to_string(n));
  return out;
}

}  // namespace

std::vector<LevelPhysicsInfo::SavedRigidBodyInfo> LevelPhysicsInfo::Parse(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t lf = text.find('\n', start);
    lines.push_back(text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  // Text ending in a line feed yields one extra empty line, so two records give 9 lines and 8 % 4
  // is 0. Without that final line feed there are 8 lines and the text is rejected. Empty text is
  // one line and gives no records.
  if ((lines.size() - 1) % 4 != 0)
    throw FormatError(std::to_string(lines.size()) + " lines do not make whole records (4 per record and a last empty line)");
  std::vector<SavedRigidBodyInfo> out;
  for (size_t k = 0; k + 1 < lines.size(); k += 4) {
    const std::vector<float> p = Tuple(lines[k + 2], 3, k + 2);
    const std::vector<float> r = Tuple(lines[k + 3], 4, k + 3);
    // Trimming the end drops the carriage return of Windows line endings, which would otherwise
    // stay in the names and break lookups.
    out.emplace_back(std::string(TrimEnd(lines[k])), std::string(TrimEnd(lines[k + 1])), engine::Vector3(p[0], p[1], p[2]),
                     engine::Quaternion{r[0], r[1], r[2], r[3]});
  }
  return out;
}

std::string LevelPhysicsInfo::LevelNameOf(std::string_view resource) {
  const size_t slash = resource.find_last_of('/');
  if (slash != std::string_view::npos) resource.remove_prefix(slash + 1);
  // Cuts at the first dot after the folder part: "a/LevelA.x.txt" gives "LevelA". With no dot the
  // whole name remains.
  const size_t dot = resource.find('.');
  return std::string(resource.substr(0, dot));
}

void LevelPhysicsInfo::OnFirstFrame() {
  for (const std::string& name : levels) {
    const auto text = engine::Resources::LoadText(name);
    if (!text) {
      engine::Log::Error("[LevelPhysicsInfo] no text resource '" + name + "'");
      continue;
    }
    try {
      // Parse runs before the map entry is created, so a text that throws leaves no empty entry
      // behind.
      levelInfos[LevelNameOf(name)] = Parse(*text);
    } catch (const FormatError& e) {
      // Parsing stops at the bad text; those read before it keep their poses.
      engine::Log::Error("[LevelPhysicsInfo] " + name + ": " + e.what());
      return;
    }
  }
}

void LevelPhysicsInfo::SetSavedRigidBodies(const std::string& levelName) {
  const auto it = levelInfos.find(levelName);
  if (it == levelInfos.end() || !engine::Engine::HasInstance()) return;
  for (const SavedRigidBodyInfo& info : it->second) {
    engine::Object* o = engine::Engine::Instance().FindObject(info.restartableRigidName);
    // A missing or inactive object is passed over, and the remaining records are still applied.
    if (!o || !o->ActiveInHierarchy()) continue;
    if (auto* r = o->GetComponent<RestartableRigid>()) r->SetRecordedInfo(info.rigidBodyName, info.pos, info.rot);
  }
}
