#pragma once
// One of every framework manager that keeps a save file, added to `node` and not started (so
// nothing is queued, loaded or saved): for tools and fuzz targets that read records with each
// owner's own description. A new persisting manager adds itself here.
#include <vector>

#include "engine/core/node.h"
#include "framework/core/save/persistent_manager.h"

std::vector<PersistentManager*> AddSaveFileOwners(Engine::Node& node);
