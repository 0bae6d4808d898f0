#pragma once
// The renderer's public face: cameras, meshes, materials, light, particles, the render system
// with its window (OpenGL) and headless (null) backends, and screenshots.
#include "engine/render/camera.h"
#include "engine/render/debug_text.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/overlay_draw_list.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_force_field.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
