#pragma once
// The sound manager above the emitters of one audio scope (the main game, a level, the menu, the
// figure's customisation). On activation it copies the scope's stored state (SoundManagerTemplate)
// below itself and gives every emitter below it its sample, base level, base pitch and
// attenuation from the record of its fullName (group:name).
//
// For authoring it also groups the emitters into masters (every emitter of one fullName follows
// one record), reads and writes the scope's file "Audio/<scope>Sounds.txt", and solos one master
// by muting every other. A record with useMaster keeps its settings in the main scope's file.
// A level's file is named after its scene; a scene name that could leave the Audio folder (a
// separator, "..") is refused. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/Sound2.h"
#include "audio/SoundManagerState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class SoundManagerTemplate;
namespace FloppetAPI {
class Grain;
}

enum class SoundManagerType : int { Level = 0, Main = 1, Menu = 2, Character = 3 };

class SoundManager : public engine::Component {
 public:
  struct SoundMaster {
    SoundManager* manager = nullptr;
    engine::Ref<Sound2> master;
    std::vector<engine::Ref<Sound2>> linked;
    bool isMuted = false;

    std::string ToString() const;
    void SetSample(const std::string& name);
    void SetUseMaster(bool on);
    void SetBasePitch(float v);
    void SetBaseVolume(float v);
    void SetMaxDistance(float v);
    void SetFalloffStart(float v);
    void SetFalloffPower(float v);
    void SetLpStart(float v);
    void SetLpPower(float v);
    void SetSpreadNear(float v);
    void SetSpreadFar(float v);
    void SetSpatialNear(float v);
    void SetSpatialFar(float v);
    void ApplyAttenuation();
    void SetGrainSlowVolume(float v);
    void SetGrainSlowTune(float v);
    void SetGrainFrequency(float v);
    void SetGrainFastJitter(float v);
    void SetGrainSlowJitter(float v);
    void Mute(bool on);

   private:
    template <typename F>
    void EachEmitter(F f);
    template <typename F>
    void EachGrain(F f);
  };
  struct SoundGroup {
    std::string name;
    std::vector<SoundMaster*> sounds;
  };

  static inline engine::Ref<SoundManager> main, level, menu, character;
  static inline bool hasSolo = false;

  /// Authoring (built by LoadOverlaySounds).
  std::vector<std::unique_ptr<SoundMaster>> sounds;
  std::vector<SoundGroup> groups;
  std::map<std::string, SoundMaster*> map;
  std::optional<SoundManagerState> state;

  /// The template set in the scene; replaced by its copy below the manager at activation.
  engine::Ref<SoundManagerTemplate> storedState;
  SoundManagerType type = SoundManagerType::Level;

  static engine::Ref<SoundManager>& Slot(SoundManagerType type);

  void LoadStoredSounds();
  /// Applies the stored record (sound and grain) of one emitter, as activation does for those
  /// below the manager: for an emitter made later (the figure's). False when it has none.
  bool LoadStoredSound(Sound2& emitter);
  void Deserialize(Sound2& emitter, const SoundState& record, bool pasteSample);
  static void Deserialize(Sound2& emitter, const GrainState& record);
  static void Deserialize(SoundMaster& master, const SoundState& record, bool pasteSample);
  static void Deserialize(SoundMaster& master, const GrainState& record);
  std::shared_ptr<Sound2::Sample> GetSample(const std::string& name);
  SoundMaster* GetMaster(const Sound2& emitter);

  void LoadOverlaySounds();
  void CollectSounds();
  void LoadOverlaySound(SoundMaster& master);

  /// "Audio/<name>Sounds.txt" under the assets root; none for a level whose scene name would
  /// leave the folder.
  static std::optional<std::filesystem::path> GetPath(SoundManagerType type);
  /// The scene's name when it is safe as a file name part, else none.
  static std::optional<std::string> SafeSceneName(const std::string& name);
  /// None for a missing, empty or malformed file.
  static std::optional<SoundManagerState> ReadJson(const std::optional<std::filesystem::path>& path);
  /// Writes the scope's file; with `saveMaster` the useMaster records go to the main file, which
  /// is written as well. False (logged) when a file cannot be written.
  bool Save(bool saveMaster);
  static SoundState Serialize(const SoundMaster& master);
  static GrainState Serialize(const FloppetAPI::Grain& grain);
  void ReapplySamples();
  void RefreshSampleParameters(const std::string& sampleName);
  static void SoloSound(SoundMaster* master, bool solo);

  void OnActivated() override;
  void OnDestroyed() override;

 private:
  void CopyTemplate();
  std::vector<Sound2*> Emitters() const;
  engine::Ref<SoundManagerTemplate> sceneTemplate_;
  engine::Ref<SoundManagerTemplate> copy_;
};
