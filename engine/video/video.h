#pragma once
// The video module's public face: a player component that shows a local video file in a
// texture, and the threaded decoder under it.
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
