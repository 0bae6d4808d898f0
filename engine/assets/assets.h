#pragma once
// The assets module's public face: reflection of components and data structs, the asset
// folder, designer data, templates (Resources::Load, Instantiate) and scenes.
//
// Registering a component or data struct: reflection.h. The JSON of templates and scenes:
// template_loader.h. Scene loading: scene_manager.h.
#include "engine/assets/asset_folder.h"
#include "engine/assets/read_context.h"
#include "engine/assets/reflection.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/template.h"
#include "engine/assets/template_loader.h"
