/*
 * Builds a tree from a sample's clip ids, picks the clip to play from it, and reads the clips'
 * audio from disk. AddClip splits an id at its dashes to place it in random, loop or switch
 * containers; GetClip then walks down from root with the current clip, the requested letter and
 * the part wanted. StartLoading runs a routine that fills in the audio over several frames and
 * fires onLoaded, and CheckClipFileChange starts it again when a file's time differs. The library
 * record indexes samples by name and category and drops clips still marked missing.
 */
#include "audio/SoundLibrary.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "audio/AudioUtils.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoad.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/FileStorage.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Routine.h"

using SL = SoundLibrary;
using ChildType = SoundLibrary::SampleContainerChildType;

namespace {

// The range is in decibels either way: 3 scales base by a level between -3 and +3 dB. With a range
// set, each call draws afresh, so a caller that needs one level for a whole playback must keep the
// result.
float DrawVolume(float base, float range) {
  if (range == 0) return base;
  return base * AudioUtils::DBToValue(engine::Random::Shared().Range(-range, range), -120);
}

float DrawPitch(float base, float range) {
  if (range == 0) return base;
  return base * AudioUtils::CentsToRatio(engine::Random::Shared().Range(-range, range));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ParsesAsInt32(const std::string& s) {
  // Surrounding spaces and a sign are allowed, as a number typed in a file name would be read.
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  std::string_view v(s.data() + b, e - b + 1);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  int32_t out = 0;
  // from_chars stops at the first character it can't use, so the text counts as a number only if p
  // reached the end: " +7 " passes, "7a" stops at the a, and 2147483648 fails as out of range.
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && p == v.data() + v.size() && !v.empty();
}

// A clip ends the walk, a container is asked in turn with the same arguments, and an empty slot
// gives null, so containers can nest to any depth.
std::shared_ptr<SL::SerializedClip> Resolve(const std::shared_ptr<SL::IClip>& child, const std::string& currentId,
                                            char16_t choice, ChildType type) {
  if (!child) return nullptr;
  if (auto clip = std::dynamic_pointer_cast<SL::SerializedClip>(child)) return clip;
  if (auto container = std::dynamic_pointer_cast<SL::IClipContainer>(child))
    return container->GetClip(currentId, choice, type);
  return nullptr;
}

// The folder is found through the clip's sample and that sample's library; if either link is unset
// or dead, the result is just the file name.
std::filesystem::path FullPath(const SL::SerializedClip& clip) {
  std::filesystem::path base;
  if (auto s = clip.sample.lock())
    if (auto lib = s->library.lock()) base = lib->wavPath;
  return base / clip.filename;
}

}  // namespace

// ---------------------------------------------------------------- clips

std::string SL::SerializedClip::id() {
  if (_id.empty()) _id = std::filesystem::path(filename).stem().string();
  return _id;
}

float SL::SerializedClip::volume() const { return DrawVolume(vB, vR); }
float SL::SerializedClip::pitch() const { return DrawPitch(pB, pR); }

void SL::SerializedClip::Merge(const SerializedClip& other) {
  clip = other.clip;
  fileTimestamp = other.fileTimestamp;
  vB = other.vB;
  vR = other.vR;
  pB = other.pB;
  pR = other.pR;
}

void SL::SerializedClip::CheckClipFileChange() {
  // Embedded audio has no file to compare, a dirty clip is already due for a reload, and one
  // without audio is read by LoadClips anyway.
  if (isEmbedded || clipDirty || !clip) return;
  if (engine::FileStorage::LastWriteTimeUtc(FullPath(*this)) != fileTimestamp) clipDirty = true;
}

void SL::SerializedClip::LoadClip(std::shared_ptr<engine::AudioClip> audio,
                                  std::optional<std::chrono::system_clock::time_point> time) {
  clip = std::move(audio);
  fileTimestamp = time;
  // The audio is immutable and shared; its name is the id already when it was decoded from
  // "<id>.wav", and the record's id is what the tree and the overlays show.
  clipDirty = false;
}

std::string SL::SerializedClip::ToString() { return "Clip " + id() + " " + filename; }

// ---------------------------------------------------------------- containers

void SL::RandomContainer::SetChild(const std::string& localId, std::shared_ptr<IClip> child) {
  auto it = children.find(localId);
  if (it != children.end()) {
    if (it->second == child) return;
    // The replaced child must leave the list as well as the map: GetClip draws from the list, so a
    // leftover could still be picked.
    list.erase(std::remove(list.begin(), list.end(), it->second), list.end());
  }
  children[localId] = child;
  list.push_back(std::move(child));
}

std::shared_ptr<SL::SerializedClip> SL::RandomContainer::GetClip(const std::string& currentId, char16_t choice,
                                                                 ChildType type) {
  if (list.empty()) return nullptr;
  // With no current clip, or one from outside this container, a variant is drawn. In container
  // "step" the current id "step-2" begins with id_ and skips the draw.
  if (currentId.empty() || currentId.rfind(id_, 0) != 0) {
    const int i = engine::Random::Shared().Range(0, static_cast<int>(list.size()));
    return Resolve(list[static_cast<size_t>(i)], currentId, choice, type);
  }
  // Stay in the variant the sequence began with.
  for (const auto& child : list)
    if (currentId.rfind(child->id(), 0) == 0) return Resolve(child, currentId, choice, type);
  return nullptr;
}

void SL::LoopContainer::SetChild(const std::string& localId, std::shared_ptr<IClip> child) {
  switch (SerializedSample::GetChildType(localId)) {
    case ChildType::Stop: stop = std::move(child); break;
    case ChildType::Start: start = std::move(child); break;
    default: loop = std::move(child); break;
  }
}

std::shared_ptr<SL::SerializedClip> SL::LoopContainer::GetClip(const std::string& currentId, char16_t choice,
                                                               ChildType type) {
  const std::shared_ptr<IClip>& child = type == ChildType::Stop ? stop : type == ChildType::Start ? start : loop;
  return Resolve(child, currentId, choice, type);
}

void SL::SwitchContainer::SetChild(const std::string& localId, std::shared_ptr<IClip> child) {
  if (localId.empty()) return;
  choices[static_cast<char16_t>(std::toupper(static_cast<unsigned char>(localId[0])))] = std::move(child);
}

std::shared_ptr<SL::SerializedClip> SL::SwitchContainer::GetClip(const std::string& currentId, char16_t choice,
                                                                 ChildType type) {
  if (choice <= 64) return nullptr;
  // The choice, or the nearest lower letter that has a child. A nested container is asked with
  // the choice as requested.
  for (char16_t c = choice; c >= u'A'; --c) {
    // With children A and C, a request for D steps down to C and one for B gives A; if nothing is
    // found down to A the result is null.
    auto it = choices.find(c);
    if (it != choices.end()) return Resolve(it->second, currentId, choice, type);
  }
  return nullptr;
}

// ---------------------------------------------------------------- samples

float SL::SerializedSample::volume() const { return DrawVolume(vB, vR); }
float SL::SerializedSample::pitch() const { return DrawPitch(pB, pR); }

// Splits at the last dash, so the parent keeps the earlier ones: "step-a-1" gives "step-a" and
// "1". "step" gives an empty parent, which marks the top of the tree.
std::pair<std::string, std::string> SL::SerializedSample::ParseId(const std::string& id) {
  const size_t dash = id.rfind('-');
  if (dash == std::string::npos) return {"", id};
  return {id.substr(0, dash), id.substr(dash + 1)};
}

// The last part of an id tells which kind of container holds it. "Start" gives Start, "b" Choice,
// "02" Random, and "wet" None, which EnsureContainerFor puts in a random container.
ChildType SL::SerializedSample::GetChildType(const std::string& localId) {
  const std::string l = Lower(localId);
  if (l == "start" || l == "begin") return ChildType::Start;
  if (l == "loop" || l == "run") return ChildType::Loop;
  if (l == "stop" || l == "end") return ChildType::Stop;
  if (localId.size() == 1 && std::isalpha(static_cast<unsigned char>(localId[0]))) return ChildType::Choice;
  if (ParsesAsInt32(localId)) return ChildType::Random;
  return ChildType::None;
}

// Builds missing ancestors by recursion. For "step-a-1" the 1 makes a random container "step-a";
// the call for "step-a" then makes a switch "step" because of the a. "step" has no parent, so the
// switch becomes root and "step-a" is hung under it. Only the first child seen chooses a
// container's kind; later siblings join what exists.
std::shared_ptr<SL::IClipContainer> SL::SerializedSample::EnsureContainerFor(const std::string& childId) {
  auto [containerId, localId] = ParseId(childId);
  if (containerId.empty()) return nullptr;
  auto found = containers.find(containerId);
  if (found != containers.end()) return found->second;
  std::shared_ptr<IClipContainer> made;
  switch (GetChildType(localId)) {
    case ChildType::Choice: made = std::make_shared<SwitchContainer>(containerId); break;
    case ChildType::Start:
    case ChildType::Loop:
    case ChildType::Stop: made = std::make_shared<LoopContainer>(containerId); break;
    default: made = std::make_shared<RandomContainer>(containerId); break;
  }
  containers[containerId] = made;
  if (auto parent = EnsureContainerFor(containerId))
    parent->SetChild(ParseId(containerId).second, made);
  else
    root = made;
  if (std::dynamic_pointer_cast<LoopContainer>(made)) isLoop = true;
  if (std::dynamic_pointer_cast<SwitchContainer>(made)) isSwitch = true;
  return made;
}

std::shared_ptr<SL::SerializedClip> SL::SerializedSample::AddClip(const std::string& path, const std::string& id,
                                                                  const SerializedClip* copyFrom,
                                                                  std::shared_ptr<engine::AudioClip> loadedClip) {
  std::shared_ptr<SerializedClip> clip = GetClip(id);
  if (!clip) {
    clip = std::make_shared<SerializedClip>();
    clip->_id = id;
    clip->filename = path;
    clips.push_back(clip);
  }
  clip->filename = path;
  if (loadedClip) {
    clip->clip = std::move(loadedClip);
    clip->isEmbedded = true;
    clip->clipDirty = false;
    clip->missingFile = false;
  }
  if (copyFrom && copyFrom != clip.get()) clip->Merge(*copyFrom);
  // Has to come before the file check, which finds the folder through this link. weak_from_this
  // needs the sample to be owned by a shared_ptr.
  clip->sample = weak_from_this();
  clip->CheckClipFileChange();
  if (auto container = EnsureContainerFor(clip->id()))
    container->SetChild(ParseId(clip->id()).second, clip);
  else
    root = clip;
  return clip;
}

// The record's settings win, but the category stays as it was and only a warning is logged. Clips
// are added or updated by id, and ones the record lacks are kept.
void SL::SerializedSample::Merge(const SerializedSample& record) {
  if (record.category != category) engine::Log::Warning("Category change not supported", name);
  isSwitch = record.isSwitch;
  isLoop = record.isLoop;
  crossFade = record.crossFade;
  vB = record.vB;
  vR = record.vR;
  pB = record.pB;
  pR = record.pR;
  for (const auto& clip : record.clips) {
    if (!SoundLibrary::IsSafeRelativePath(clip->filename)) {
      engine::Log::Error("[Audio] refusing clip file \"" + clip->filename + "\": not a path inside the library folder",
                         name);
      continue;
    }
    AddClip(clip->filename, clip->_id, clip.get(), nullptr);
  }
}

std::shared_ptr<SL::SerializedClip> SL::SerializedSample::GetClip(const std::string& id) const {
  for (const auto& c : clips)
    if (c->_id == id) return c;
  return nullptr;
}

std::shared_ptr<SL::SerializedClip> SL::SerializedSample::GetClip(const std::shared_ptr<SerializedClip>& currentClip,
                                                                  char16_t choice, ChildType childType) {
  // A sample that is a single clip returns it whatever letter or part is asked for.
  if (!root) return nullptr;
  if (auto clip = std::dynamic_pointer_cast<SerializedClip>(root)) return clip;
  auto container = std::dynamic_pointer_cast<IClipContainer>(root);
  return container ? container->GetClip(currentClip ? currentClip->id() : std::string(), choice, childType) : nullptr;
}

void SL::SerializedSample::ClearTree() {
  isLoop = false;
  isSwitch = false;
  root.reset();
  containers.clear();
}

namespace {

// Loads the sample's clips one after the other, frame by frame; a newer load tells an older one
// to stop first.
engine::Routine LoadClips(std::shared_ptr<SL::SerializedSample> self) {
  // Hand-over between loads: the flag makes a running load leave its loop and lower the count,
  // then this one clears the flag and counts itself in. Clearing it before the count is 0 would
  // let the old load carry on beside this one.
  self->terminateLoading = true;
  while (self->loading > 0) co_await engine::NextFrame();
  self->terminateLoading = false;
  ++self->loading;
  if (self->builtIn) {
    while (!SoundSourcePool::instance && !self->terminateLoading) co_await engine::NextFrame();
  } else {
    // A copy, since AddClip can add to the sample's list during the frames this routine waits.
    const std::vector<std::shared_ptr<SL::SerializedClip>> clips = self->clips;
    for (const auto& clip : clips) {
      if (self->terminateLoading) break;
      if (clip->clip && !clip->clipDirty) continue;
      if (!SoundLibrary::IsSafeRelativePath(clip->filename)) {
        engine::Log::Error("[Audio] refusing clip file \"" + clip->filename + "\"", self->name);
        continue;
      }
      const std::filesystem::path path = FullPath(*clip);
      // The time is read before the file, so if the file is rewritten during the load, the stored
      // time differs and the next check marks the clip dirty.
      const auto time = engine::FileStorage::LastWriteTimeUtc(path);
      auto load = engine::AudioClipLoad::Start(path);
      while (!load->IsDone() && !self->terminateLoading) co_await engine::NextFrame();
      if (self->terminateLoading) break;
      clip->LoadClip(load->Clip(), time);
    }
  }
  --self->loading;
  // An interrupted load neither sets loaded nor calls subscribers; it leaves that to the load that
  // took over.
  if (self->terminateLoading) co_return;
  self->loaded = true;
  self->onLoaded.Invoke();
}

}  // namespace

// The routine holds a shared pointer, so the sample lives until loading ends. Without an engine
// nothing is loaded and onLoaded does not fire.
void SL::SerializedSample::StartLoading() {
  if (!engine::Engine::HasInstance()) return;
  engine::Engine::Instance().StartGlobalRoutine(LoadClips(shared_from_this()));
}

// The callback stays subscribed after the immediate call because a reload fires onLoaded again, so
// it must stand being run more than once.
uint64_t SL::SerializedSample::Subscribe(std::function<void()> callback) {
  if (loaded || hasSubscribers()) {
    callback();
    return onLoaded.Subscribe(std::move(callback));
  }
  // Subscribed before the load starts: a load with nothing to wait for finishes within this call.
  const uint64_t token = onLoaded.Subscribe(std::move(callback));
  StartLoading();
  return token;
}

void SL::SerializedSample::Unsubscribe(uint64_t token) { onLoaded.Unsubscribe(token); }

void SL::SerializedSample::CheckClipFileChange() {
  bool changed = false;
  for (const auto& c : clips) {
    c->CheckClipFileChange();
    changed = changed || c->clipDirty;
  }
  if (changed) StartLoading();
}

// ---------------------------------------------------------------- library record

std::shared_ptr<SL::SerializedSample> SL::SerializedSampleLibrary::GetSample(const std::string& name) const {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

void SL::SerializedSampleLibrary::AddSample(const std::shared_ptr<SerializedSample>& sample) {
  map[sample->name] = sample;
  samples.push_back(sample);
  sample->library = weak_from_this();
  auto& category = categoryMap[sample->category];
  if (!category) {
    category = std::make_shared<SampleCategory>();
    category->name = sample->category;
    categories.push_back(category);
  }
  category->samples.push_back(sample);
}

// A clip still flagged when RemoveMissing runs is dropped there; embedded ones have no file to
// look for.
void SL::SerializedSampleLibrary::MarkAllMissing() {
  for (const auto& s : samples)
    for (const auto& c : s->clips)
      if (!c->isEmbedded) c->missingFile = true;
}

void SL::SerializedSampleLibrary::RemoveMissing() {
  map.clear();
  // The old categories are set aside so that surviving ones keep their objects and pointers to
  // them stay good; those left without samples disappear.
  auto oldCategories = std::move(categoryMap);
  categoryMap.clear();
  categories.clear();
  // Runs backwards, so erasing entry i leaves the indices still to visit unchanged.
  for (size_t i = samples.size(); i-- > 0;) {
    std::shared_ptr<SerializedSample> s = samples[i];
    std::vector<std::shared_ptr<SerializedClip>> kept;
    for (const auto& c : s->clips)
      if (!c->missingFile) kept.push_back(c);
    // The tree goes too, since its containers would still hold the dropped clips. kept owns the
    // records while the list is empty, and AddClip then rebuilds both.
    s->ClearTree();
    s->clips.clear();
    for (const auto& c : kept) s->AddClip(c->filename, c->_id, c.get(), nullptr);
    if (s->clips.empty()) {
      samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    map[s->name] = s;
    auto& category = categoryMap[s->category];
    if (!category) {
      auto old = oldCategories.find(s->category);
      if (old != oldCategories.end()) {
        category = old->second;
        category->samples.clear();
      } else {
        category = std::make_shared<SampleCategory>();
        category->name = s->category;
      }
      categories.push_back(category);
    }
    category->samples.push_back(s);
  }
}

void SL::SerializedSampleLibrary::ReloadSamples() {
  for (const auto& s : samples) s->CheckClipFileChange();
}
