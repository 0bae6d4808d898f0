#pragma once
// Only the player's vehicle picks things up on the track.
#include "engine/physics/physics.h"

// The collider is the model of the player's vehicle.
bool IsPlayerVehicle(const Engine::Collider& other);
