#include "customization/RagdollTemplate.h"

#include "core/Dependencies.h"

RagdollTemplate* RagdollTemplate::instance = nullptr;

void RagdollTemplate::Initialize() {
  instance = this;
  Dependencies::OnInitialized(this);
}

void RagdollTemplate::OnDestroyed() {
  if (instance == this) instance = nullptr;
}
