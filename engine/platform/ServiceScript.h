#pragma once
// How a stand-in service answers, set by tests: per kind of call, succeed or fail (with an error
// text or status) after a delay. A queued answer is used once by the next call of its kind;
// otherwise the standing answer (default: succeed at once) is used. Calls are counted.
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace engine {

/// Outcome of a saved-game call; only `Success` is success.
enum class SavedGameStatus { Success, AuthenticationError, InternalError, TimeoutError, BadInputError };
const char* ToString(SavedGameStatus status);

enum class ServiceCall {
  Authenticate,
  ReportProgress,
  LoadAchievements,
  OpenSavedGame,
  ReadSavedGame,
  CommitSavedGame,
  ShowSavedGameSelection,
};

struct ScriptedAnswer {
  bool succeed = true;
  double delaySeconds = 0.0;
  std::string error;  ///< Error text of a failed sign-in.
  SavedGameStatus failStatus = SavedGameStatus::InternalError;  ///< Status of a failed saved-game call.

  static ScriptedAnswer Success(double delay = 0.0) { return {true, delay, {}, SavedGameStatus::Success}; }
  static ScriptedAnswer Failure(std::string error = "scripted failure", double delay = 0.0,
                                SavedGameStatus status = SavedGameStatus::InternalError) {
    return {false, delay, std::move(error), status};
  }
};

class ServiceScript {
 public:
  /// The answer every later call of this kind gets (until changed).
  void SetStanding(ServiceCall call, ScriptedAnswer answer) {
    std::lock_guard lock(mutex_);
    standing_[call] = std::move(answer);
  }
  /// An answer for the next call of this kind only (several queue up in order).
  void QueueOnce(ServiceCall call, ScriptedAnswer answer) {
    std::lock_guard lock(mutex_);
    queued_[call].push_back(std::move(answer));
  }
  /// Takes the answer for a call now being made (and counts it).
  ScriptedAnswer Next(ServiceCall call) {
    std::lock_guard lock(mutex_);
    ++counts_[call];
    auto& q = queued_[call];
    if (!q.empty()) {
      ScriptedAnswer a = std::move(q.front());
      q.pop_front();
      return a;
    }
    auto it = standing_.find(call);
    return it == standing_.end() ? ScriptedAnswer{} : it->second;
  }
  int Count(ServiceCall call) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    standing_.clear();
    queued_.clear();
    counts_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::map<ServiceCall, ScriptedAnswer> standing_;
  std::map<ServiceCall, std::deque<ScriptedAnswer>> queued_;
  std::map<ServiceCall, int> counts_;
};

}  // namespace engine
