#pragma once
// A racing vehicle: its model is child 0. It runs along world +Z, reads the ground ahead by
// downward rays, and only the player steers, by dragging.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/vehicle/euler_axis.h"

namespace Engine {
class ParticleSystem;
}
class Wheels;
class TankBarrel;
class HelicopterArm;

class Vehicle final : public Engine::Component {
  public:
    static constexpr float MIN_POWER = 250, MAX_POWER = 600;
    static constexpr float AI_MIN_POWER = 230, AI_MAX_POWER = 580;
    static constexpr float DEFAULT_BRAKE = 80;
    static constexpr float INPUT_BOOST_MULTIPLIER = 3000;
    static constexpr float MAX_INPUT_VECTOR = 45;
    static constexpr float MAX_TURN_ROTATION_GRIP = 35;
    static constexpr float SMOOTHING_GRIP = 0.25f;
    static constexpr float MAX_HELI_ROTATION = 12.5f;
    static constexpr float MAX_BOAT_ROTATION = -7.5f;
    static constexpr float GET_OUT_OF_WATER_MAX_ROT = -22.5f;
    static constexpr float DEFLECT_SPEED = -60;
    static constexpr float HELI_DELTA_Y = 4.5f;
    static constexpr float B_BOAT_DELTA_Y = 0.5f, B_R_BOAT_DELTA_Y = -0.5f;
    static constexpr float O_BOAT_DELTA_Y = -5.25f, N_O_BOAT_DELTA_Y = -1.5f;
    static constexpr float GUN_RANGE = 75, PROBE_LENGTH = 50;

    Engine::Vector3 RACE_LOCAL_POS{0, 0, 0};
    bool isPlayer = false;
    Engine::Ref<Wheels> wheels;
    Engine::Ref<TankBarrel> tankBarrel;
    Engine::Ref<HelicopterArm> helicopterArm;
    std::vector<Engine::Ref<Engine::ParticleSystem>> rockParticles, waterParticles;
    std::string dna;
    bool isAccelerating = false, hasFinished = false, isInWater = false;
    Engine::Vector3 speed{0};
    float maxSpeed = 0;
    float speedMultiplier = 1, accelerationMultiplier = 1, acceleration = 0;
    float heliRotMultiplier = 0, boatRotMultiplier = 0;
    Engine::Vector3 lastMousePosition{0};
    float mSpeed = 0;
    Engine::Vector3 initialLocalEulerAngles{0};

    bool IsPlayer() const { return isPlayer; }
    float CarPower() const;
    float MaxTurnRotation() const { return MAX_TURN_ROTATION_GRIP; }
    float Smoothing() const { return SMOOTHING_GRIP; }
    float DefaultMaxSpeed() const { return CarPower() / 6.0f; }
    float DefaultAcceleration() const { return CarPower() / 200.0f; }

    void Accelerate() {
        if (!hasFinished) isAccelerating = true;
    }
    void Brake() { isAccelerating = false; }
    void HasFinished() { hasFinished = true; }
    // Puts the vehicle back on the track at a standstill after a revive: running again, or held
    // where it stands until the race is over.
    void Rejoin(const Engine::Vector3& position, bool running);
    void DecreaseSpeed(float intensity);
    void Deflect() { speed.z = DEFLECT_SPEED; }

    void LiftOff();
    void Land();
    void GoInWater();
    void GetOutOfWater();
    float BoatDeltaY() const;
    float SpeedToCarRotation() const { return speed.x * MAX_TURN_ROTATION_GRIP / MAX_INPUT_VECTOR; }
    float SpeedToHelicopterRotation();
    float SpeedToBoatRotation();

    bool Has(char part) const { return dna.find(part) != std::string::npos; }
    bool IsPureHelicopter() const { return Has('H') && !Has('B') && !Has('O') && !Has('R'); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void OnInit();
    void OnFinishEditing();
    void FindParts();
    void Steer();
    void Aim();
    void ProbeNear();
    void UpdateLift();
    void ProbeFar();
    void SetParticles(std::vector<Engine::Ref<Engine::ParticleSystem>>& list, bool on);
    Engine::Node* Model() const;

    EulerAxis heading_{EulerAxis::Y};  // the vehicle's turn with its sideways speed
    EulerAxis tilt_{EulerAxis::X};     // its model's, with the helicopter's and boat's lift
    Engine::Vector3 restLocalPosition_{0};
    Engine::Quaternion restLocalRotation_{1, 0, 0, 0};
    bool onWater_ = false;
    bool overTreadmill_ = false;
    bool registered_ = false;
    std::vector<Engine::RaycastHit> hits_;  // kept across casts, so probing allocates nothing
};
