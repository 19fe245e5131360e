/*
 * Clears the shared pointer only if this component still holds it.
 */
#include "core/FloppetAnalytics.h"

FloppetAnalytics* FloppetAnalytics::instance = nullptr;

FloppetAnalytics::~FloppetAnalytics() {
  if (instance == this) instance = nullptr;
}
