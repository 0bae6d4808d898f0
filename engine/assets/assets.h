#pragma once
// The assets module's public face: reflection of components and data structs, the asset
// folder, and loading designer data.
#include "engine/assets/asset_folder.h"
#include "engine/assets/read_context.h"
#include "engine/assets/reflection.h"
#include "engine/assets/resources.h"
