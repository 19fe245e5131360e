#pragma once
// The model parts of one part type (whole figure, head, upper body or lower body) the figure can
// wear: the built-in parts and the player's own under "mdl:".
#include "content/WorkshopItemMetadata.h"
#include "content/WorkshopTypeRepository.h"

class ModelPartRepository : public WorkshopTypeRepository<RagdollModelMetadata> {};
