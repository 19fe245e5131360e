/*
 * Keeps one process-wide unlock callback in a function-local static, so it exists on first use
 * whatever the static initialisation order.
 */
#include "power/PowerAchievements.h"

#include <utility>

namespace {

PowerAchievements::UnlockHandler& Handler() {
  static PowerAchievements::UnlockHandler handler;
  return handler;
}

}  // namespace

void PowerAchievements::SetUnlockHandler(UnlockHandler handler) { Handler() = std::move(handler); }

void PowerAchievements::Unlock(PowerAchievement achievement) {
  if (Handler()) Handler()(achievement, false, -1);
}
