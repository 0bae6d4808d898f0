/*
 * Drives one vehicle, the player's or another, through a level. The Init event resets its motion;
 * FinishEditing then settles its model, looks up the parts on it and derives dna from the model's
 * name. During the race, Update steers, tilts, aims and probes the ground, and the ground sets
 * speedMultiplier. FixedUpdate turns that multiplier into top speed and acceleration and moves the
 * node. Lift and water moves tween only the model's height, which the tilt methods read back on
 * the next frame.
 */
#include "game/vehicle/vehicle.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/utils/d_random.h"
#include "game/camera/camera_controller.h"
#include "game/editor/model_handler.h"
#include "game/state/game_manager.h"
#include "game/vehicle/d_vector3.h"
#include "game/vehicle/helicopter_arm.h"
#include "game/vehicle/wheels.h"
#include "game/walls/tank_barrel.h"
#include "game/walls/wall.h"

using namespace Engine;

namespace {

// None covers both no hit and a name that matches no kind.
enum class Ground { None, Stony, Water, Treadmill, Road };

// The ground kind a collider stands for, by its name, in this order.
Ground GroundOf(const Node& n) {
    const std::string& name = n.name();
    // The first match wins, so a piece named "StonyRoad" counts as Stony.
    if (name.find("Stony") != std::string::npos) return Ground::Stony;
    if (name.find("Water") != std::string::npos) return Ground::Water;
    if (name.find("Treadmill") != std::string::npos) return Ground::Treadmill;
    if (name.find("Road") != std::string::npos) return Ground::Road;
    return Ground::None;
}

// The farthest ground piece under the probe decides, as the last of the sorted hits.
Ground LastGround(const Vector3& origin, std::vector<RaycastHit>& hits) {
    Physics::RaycastAllWithTag(origin, Vector3(0, -1, 0), "Road", hits, Vehicle::PROBE_LENGTH);
    return hits.empty() ? Ground::None : GroundOf(*hits.back().node);
}

GameManager::State GameStateNow() {
    return GameManager::instance ? GameManager::instance->state : GameManager::State::NONE;
}
// Tests gameState, not state: Update still handles the WON and FAILED states while this holds.
bool InRace() {
    return GameManager::instance &&
           GameManager::instance->gameState == GameManager::GameState::RACE;
}
}  // namespace

// The multiplier picks a point between two powers rather than scaling the top one: 0.45 lies 45%
// of the way up, and 0 still leaves the minimum power.
float Vehicle::CarPower() const {
    const float t = Mathf::Clamp01(speedMultiplier);
    return isPlayer ? Mathf::Lerp(MIN_POWER, MAX_POWER, t)
                    : Mathf::Lerp(AI_MIN_POWER, AI_MAX_POWER, t);
}

void Vehicle::Rejoin(const Vector3& position, bool running) {
    node()->SetPosition(position);
    speed = Vector3(0);
    // mSpeed is the velocity SmoothDamp carries between frames; clearing it keeps an old sideways
    // drift from returning.
    mSpeed = 0;
    hasFinished = !running;
    isAccelerating = running;
}

void Vehicle::DecreaseSpeed(float intensity) {
    // Removes the share intensity / maxSpeed: at maxSpeed 20, an intensity of 5 takes a quarter,
    // so 16 becomes 12.
    if (maxSpeed > 0) speed.z -= speed.z * intensity / maxSpeed;
}

Node* Vehicle::Model() const {
    return node()->childCount() > 0 ? node()->GetChild(0) : nullptr;
}

void Vehicle::Awake() {
    restLocalPosition_ = node()->localPosition();
    restLocalRotation_ = node()->localRotation();
    hits_.reserve(16);  // more than a probe or the gun ever meets
}

void Vehicle::OnEnable() {
    // Enabling again must not add the listeners twice, or each event would run its handler twice.
    if (registered_) return;
    registered_ = true;
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnInit(); });
    EventManager::AddListener<Events::Game::FinishEditing>(this, [this] { OnFinishEditing(); });
}

// The player's vehicle lives in the game scene, which is never reloaded: each level starts it
// afresh where the designer placed it. (A level's own vehicles are new with their level.)
void Vehicle::OnInit() {
    isAccelerating = hasFinished = isInWater = false;
    onWater_ = overTreadmill_ = false;
    speed = Vector3(0);
    mSpeed = 0;
    speedMultiplier = accelerationMultiplier = 1;
    heliRotMultiplier = boatRotMultiplier = acceleration = 0;
    node()->SetLocalPosition(restLocalPosition_);
    node()->SetLocalRotation(restLocalRotation_);
}

void Vehicle::OnFinishEditing() {
    if (!isPlayer) {
        if (auto* handler = ModelHandler::instance.Get()) {
            const int parts = Utils::DRandom::Range(1, 4);
            if (Node* model = Instantiate(handler->RandomModel(parts), node())) {
                model->SetLocalPosition(Vector3(0));
                // Model() takes the first child, so the new model has to stand ahead of its
                // siblings.
                model->SetSiblingIndex(0);
            }
        }
    }
    // Has to follow the instantiation above, since the parts are searched for among the children.
    FindParts();
    if (isPlayer) {
        node()->SetLocalPosition(RACE_LOCAL_POS);
        if (Camera* cam = Camera::main())
            if (auto* controller = cam->GetComponent<CameraController>())
                controller->FollowPlayer();
    }
    Node* model = Model();
    dna.clear();
    if (model) {
        const std::string& name = model->name();
        // Cuts the name at the first bracket: "RT(Clone)" gives "RT". Without a bracket, find
        // returns npos and the whole name is kept.
        dna = name.substr(0, name.find('('));
        if (dna == "Base") dna.clear();
    }
    if (isPlayer) Log::Info("Player vehicle dna: \"{}\"", dna);
}

void Vehicle::FindParts() {
    wheels = GetComponentInChildren<Wheels>();
    tankBarrel = GetComponentInChildren<TankBarrel>();
    helicopterArm = GetComponentInChildren<HelicopterArm>();
    rockParticles.clear();
    waterParticles.clear();
    Node* model = Model();
    Node* first = model && model->childCount() > 0 ? model->GetChild(0) : nullptr;
    if (first) {
        if (Node* effects = first->Find("Effects")) {
            for (ParticleSystem* p : effects->GetComponentsInChildren<ParticleSystem>(true)) {
                if (p->node()->name().find("Rock") != std::string::npos)
                    rockParticles.emplace_back(p);
                if (p->node()->name().find("Water") != std::string::npos)
                    waterParticles.emplace_back(p);
            }
        }
        // The resting angles that the kick in GetOutOfWater starts from and returns to.
        initialLocalEulerAngles = first->localEulerAngles();
    }
}

void Vehicle::Update() {
    if (!InRace()) return;
    // The press sets off every vehicle in the race, not just the player's, except those that have
    // finished.
    if (Input::GetMouseButtonDown(0) && !hasFinished) isAccelerating = true;
    const GameManager::State state = GameStateNow();
    if (isPlayer && state == GameManager::State::PLAYING) Steer();
    if (state == GameManager::State::WON || state == GameManager::State::FAILED)
        speed.x = Mathf::SmoothDamp(speed.x, 0.0f, mSpeed, SMOOTHING_GRIP, Time::deltaTime());

    heading_.Set(*node(), SpeedToCarRotation());
    if (Node* model = Model())
        tilt_.Set(*model, SpeedToHelicopterRotation() + SpeedToBoatRotation());
    Aim();
    // Has to run before the next two calls, which read the overTreadmill_ and onWater_ flags it
    // sets.
    ProbeNear();
    UpdateLift();
    ProbeFar();
}

void Vehicle::Steer() {
    const Vector2 mouse = Input::mousePosition();
    Vector3 movement(0);
    // Anchoring the drag at the press makes the first delta zero, so the vehicle does not jump
    // towards the finger.
    if (Input::GetMouseButtonDown(0)) lastMousePosition = Vector3(mouse, 0);
    if (Input::GetMouseButton(0)) {
        // Dividing by the screen size makes steering independent of resolution: 108 pixels on a
        // 1080-wide screen count as 0.1.
        const Vector2 delta =
            (mouse - Vector2(lastMousePosition)) /
            Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        movement = DVector3::ConvertToYPlane(delta);
        lastMousePosition = Vector3(mouse, 0);
    }
    const float target =
        std::clamp(movement.x * INPUT_BOOST_MULTIPLIER, -MAX_INPUT_VECTOR, MAX_INPUT_VECTOR);
    // The target comes from this frame's movement alone, so a finger held still, or lifted, eases
    // the sideways speed back to zero.
    speed.x = Mathf::SmoothDamp(speed.x, target, mSpeed, SMOOTHING_GRIP, Time::deltaTime());
}

void Vehicle::Aim() {
    TankBarrel* barrel = tankBarrel.Get();
    if (!barrel) return;
    Physics::RaycastAll(barrel->node()->position(), kForward, hits_, GUN_RANGE);
    // Hits without a Wall are passed over and do not block the shot; the first wall in the list is
    // the target.
    for (const RaycastHit& hit : hits_) {
        if (Wall* wall = hit.node ? hit.node->GetComponent<Wall>() : nullptr) {
            barrel->AimAndFire(wall);
            return;
        }
    }
}

void Vehicle::SetParticles(std::vector<Ref<ParticleSystem>>& list, bool on) {
    for (auto& p : list) {
        ParticleSystem* ps = p.Get();
        if (!ps) continue;
        // This runs every frame, so only a change of state is acted on and a playing effect is not
        // restarted.
        if (on && !ps->isPlaying()) ps->Play();
        if (!on && ps->isPlaying()) ps->Stop();
    }
}

void Vehicle::ProbeNear() {
    // The ray starts 10 above and 5 ahead, so the vehicle reacts to ground just before its own
    // position reaches it.
    const Ground ground = LastGround(node()->position() + Vector3(0, 10, 5), hits_);
    switch (ground) {
        case Ground::Stony:
            speedMultiplier = Has('O') ? 1.0f : 0.45f;
            SetParticles(rockParticles, true);
            SetParticles(waterParticles, false);
            break;
        case Ground::Water:
            speedMultiplier = Has('B') ? 1.0f : 0.45f;
            SetParticles(rockParticles, false);
            SetParticles(waterParticles, true);
            break;
        case Ground::Treadmill:
            // Even with H a treadmill allows only 0.45, and without it the multiplier is 0, which
            // CarPower turns into the minimum power.
            speedMultiplier = Has('H') ? 0.45f : 0.0f;
            SetParticles(rockParticles, false);
            SetParticles(waterParticles, false);
            break;
        case Ground::Road:
            speedMultiplier = Has('R') ? 1.0f : 0.45f;
            SetParticles(rockParticles, false);
            SetParticles(waterParticles, false);
            break;
        case Ground::None:
            return;  // no ground under the probe: keep what we had
    }
    onWater_ = ground == Ground::Water;
    overTreadmill_ = ground == Ground::Treadmill && Has('H');
}

// A pure helicopter flies everywhere unless it has T; with T, and for other vehicles, lift is only
// for treadmills crossed with H. Being called every frame is fine, as LiftOff and Land return
// early when nothing changes.
void Vehicle::UpdateLift() {
    if (IsPureHelicopter()) {
        if (Has('T') && !overTreadmill_) {
            Land();
        } else {
            LiftOff();
        }
    } else if (overTreadmill_) {
        LiftOff();
    } else {
        Land();
    }
}

void Vehicle::ProbeFar() {
    // Off the water, or where water does not count, the answer is known: no cast.
    const bool waterCounts = !IsPureHelicopter() || Has('T');
    // Water must lie under both probes, 5 and 20 ahead. The model therefore rises as soon as the
    // far probe leaves the water, while the near one is still over it.
    const bool waterAhead =
        onWater_ && waterCounts &&
        LastGround(node()->position() + Vector3(0, 10, 20), hits_) == Ground::Water;
    if (waterAhead) {
        GoInWater();
    } else {
        GetOutOfWater();
    }
}

void Vehicle::FixedUpdate() {
    if (!InRace()) return;
    // A power of 120 gives a top speed of 20 and, with accelerationMultiplier 1, a gain of 0.6 per
    // physics step, so full speed takes 34 steps.
    maxSpeed = CarPower() / 6.0f;
    if (isAccelerating) {
        if (speed.z < maxSpeed) {
            acceleration = CarPower() / 200.0f * accelerationMultiplier;
            speed.z += acceleration;
        }
        // Also cuts the speed at once when slower ground lowers maxSpeed.
        if (speed.z > maxSpeed) speed.z = maxSpeed;
    } else {
        // Braking stops at zero, so the vehicle does not roll backwards.
        speed.z = std::max(0.0f, speed.z - DEFAULT_BRAKE * Time::fixedDeltaTime());
    }
    if (Wheels* w = wheels.Get()) w->SetSpeed(speed.z);
    node()->SetPosition(node()->position() + Vector3(speed.x, 0, speed.z) * Time::fixedDeltaTime());
}

void Vehicle::LiftOff() {
    HelicopterArm* arm = helicopterArm.Get();
    Node* model = Model();
    // IsFullSpeed doubles as the mark of being in the air, so the tween starts once per lift.
    if (!arm || arm->IsFullSpeed || !model) return;
    arm->FullSpeed();
    // Ends any earlier height tween, which would otherwise pull the same model towards another
    // height.
    Tweens::Kill(model);
    Tweens::MoveY(model, RACE_LOCAL_POS.y + HELI_DELTA_Y, 0.5f).SetEase(Ease::OutSine);
}

void Vehicle::Land() {
    HelicopterArm* arm = helicopterArm.Get();
    Node* model = Model();
    if (!arm || !arm->IsFullSpeed || !model) return;
    arm->NormalSpeed();
    Tweens::Kill(model);
    Tweens::LocalMoveY(model, RACE_LOCAL_POS.y, 0.5f).SetEase(Ease::InSine);
}

float Vehicle::BoatDeltaY() const {
    const bool o = Has('O');
    // B without R adds its own offset to the one chosen by O; any other mix uses the O choice
    // alone.
    if (Has('B') && !Has('R'))
        return o ? O_BOAT_DELTA_Y + B_BOAT_DELTA_Y : N_O_BOAT_DELTA_Y + B_BOAT_DELTA_Y;
    return o ? O_BOAT_DELTA_Y : N_O_BOAT_DELTA_Y;
}

void Vehicle::GoInWater() {
    Node* model = Model();
    // isInWater lets the dip start once, though ProbeFar calls this on every frame over water.
    if (isInWater || !model) return;
    isInWater = true;
    Tweens::Kill(model);
    Tweens::LocalMoveY(model, RACE_LOCAL_POS.y + BoatDeltaY(), 0.3f).SetEase(Ease::InSine);
}

void Vehicle::GetOutOfWater() {
    Node* model = Model();
    if (!isInWater || !model) return;
    isInWater = false;
    Tweens::Kill(model);
    Tweens::LocalMoveY(model, RACE_LOCAL_POS.y, 0.3f);
    if (model->childCount() == 0) return;
    Node* first = model->GetChild(0);
    Tweens::Kill(first);
    // The kick grows with the dip: a BoatDeltaY of -6.75 gives the whole GET_OUT_OF_WATER_MAX_ROT
    // about x, and -3.375 gives half.
    const Vector3 kick =
        initialLocalEulerAngles + Vector3(BoatDeltaY() / -6.75f * GET_OUT_OF_WATER_MAX_ROT, 0, 0);
    // Tips the model's first child in 0.1 s and brings it back to rest in 0.15 s.
    Tweens::NewSequence()
        .Append(Tweens::LocalRotate(first, kick, 0.1f).SetEase(Ease::Linear))
        .Append(Tweens::LocalRotate(first, initialLocalEulerAngles, 0.15f).SetEase(Ease::Linear))
        .SetTarget(first);
}

float Vehicle::SpeedToHelicopterRotation() {
    Node* model = Model();
    if (!model || maxSpeed <= 0) return 0;
    // The tilt follows the height as well as the speed: halfway up at half of maxSpeed, it is a
    // quarter of MAX_HELI_ROTATION.
    heliRotMultiplier =
        Mathf::Clamp01((model->localPosition().y - RACE_LOCAL_POS.y) / HELI_DELTA_Y);
    return heliRotMultiplier * speed.z * MAX_HELI_ROTATION / maxSpeed;
}

float Vehicle::SpeedToBoatRotation() {
    Node* model = Model();
    if (!model || maxSpeed <= 0) return 0;
    // How much of the dip is done, from 0 to 1. A model displaced the opposite way gives a
    // negative ratio, clamped to 0, so it gets no boat tilt.
    boatRotMultiplier =
        Mathf::Clamp01((model->localPosition().y - RACE_LOCAL_POS.y) / BoatDeltaY());
    // Only B together with R tilts, but boatRotMultiplier is updated before this either way.
    if (!(Has('B') && Has('R'))) return 0;
    return speed.z * MAX_BOAT_ROTATION * boatRotMultiplier / maxSpeed;
}

// RACE_LOCAL_POS is registered as a field despite its capitals; its y is the base height for the
// lift, dip and tilt calculations.
void RegisterVehicleTypes() {
    Reflect::Component<Vehicle>("Vehicle")
        .Field("RACE_LOCAL_POS", &Vehicle::RACE_LOCAL_POS)
        .Field("isPlayer", &Vehicle::isPlayer);
}
