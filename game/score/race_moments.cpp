/*
 * Follows the player's vehicle while the race is played, reporting its share of the track and
 * asking the score group for praise. The start event captures the player, the finish, the walls
 * and the rivals' places; after that each frame compares the world with those notes and reacts to
 * what changed. Nothing is watched unless both a player and a finish were found, and a level init
 * stops the watching until the next start.
 */
#include "game/score/race_moments.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/reflection.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/ui/ui.h"
#include "game/finish/finish.h"
#include "game/score/score_group.h"
#include "game/state/game_manager.h"
#include "game/vehicle/vehicle.h"
#include "game/walls/wall.h"

using namespace Engine;

namespace {
bool Playing() {
    return GameManager::instance && GameManager::instance->state == GameManager::State::PLAYING;
}
}  // namespace

void RaceMoments::OnEnable() {
    // Enabling again must not add a second set of listeners, or each start would be handled twice.
    if (registered_) return;
    registered_ = true;
    EventManager::AddListener<Events::Core::Init>(this, [this] { watching_ = false; });
    EventManager::AddListener<Events::Progression::Start>(this, [this] { OnStart(); });
    EventManager::AddListener<Events::Progression::Revive>(this, [this] { OnRevive(); });
}

void RaceMoments::OnStart() {
    World& world = World::Current();
    Node* playerNode = world.FindWithTag("Player");
    Vehicle* player = playerNode ? playerNode->GetComponent<Vehicle>() : nullptr;
    Finish* finish = world.FindObjectOfType<Finish>();
    watching_ = player && finish;
    if (!watching_) return;
    player_ = player;
    finish_ = finish;
    startZ_ = player->node()->position().z;
    thrownBack_ = cleanRunPraised_ = false;
    walls_.clear();
    for (Wall* wall : world.FindObjectsOfType<Wall>()) walls_.push_back({wall, true});
    NoteRivalsPlaces(*player);
    // Needs finish_ and startZ_ set above. Forced, so the 0 is sent even when the last reported
    // value was close to it.
    ReportProgress(startZ_, true);
}

// The revived player starts again behind the line, past the rivals held there: no overtake.
void RaceMoments::OnRevive() {
    if (Vehicle* player = player_.Get(); watching_ && player) NoteRivalsPlaces(*player);
}

void RaceMoments::NoteRivalsPlaces(const Vehicle& player) {
    rivals_.clear();
    const float z = player.node()->position().z;
    for (Vehicle* v : World::Current().FindObjectsOfType<Vehicle>())
        if (!v->IsPlayer()) rivals_.push_back({v, v->node()->position().z > z});
}

void RaceMoments::Update() {
    Vehicle* player = player_.Get();
    if (!watching_ || !player || !finish_ || !Playing()) return;
    ReportProgress(player->node()->position().z, false);
    // Sticks until the next start, even through a revive, and is set before WatchLastStretch reads
    // it.
    thrownBack_ = thrownBack_ || player->speed.z < 0;
    WatchRivals(*player);
    WatchWalls(*player);
    WatchLastStretch(*player);
}

void RaceMoments::ReportProgress(float z, bool always) {
    const float length = finish_->node()->position().z - startZ_;
    if (length <= 0) return;
    // With a start at 0 and a finish at 200, z 50 gives 0.25, and the next report waits until the
    // player has moved 2 units.
    const float progress = std::clamp((z - startZ_) / length, 0.0f, 1.0f);
    if (!always && std::abs(progress - reported_) < PROGRESS_STEP) return;
    reported_ = progress;
    EventManager::Call(Events::Progression::LevelProgressChanged(progress));
}

void RaceMoments::WatchRivals(const Vehicle& player) {
    const float z = player.node()->position().z;
    for (Rival& rival : rivals_) {
        const Vehicle* v = rival.vehicle.Get();
        if (!v) continue;
        const bool ahead = v->node()->position().z > z;
        // Only the change from ahead to behind counts, so a rival that gets past again can be
        // overtaken again for new praise.
        if (rival.ahead && !ahead) Praise(OVERTAKE_TIER);
        rival.ahead = ahead;
    }
}

void RaceMoments::WatchWalls(const Vehicle& player) {
    const Vector3 at = player.node()->position();
    for (StandingWall& entry : walls_) {
        const Wall* wall = entry.wall.Get();
        if (!wall || !entry.standing || wall->RemainingBricks() > 0) continue;
        // Marked as down before the lane test, so a wall that falls elsewhere can't earn praise
        // later. With the player at x 0, z 100, a wall at x 3, z 70 counts; one at z 60 is too far
        // behind.
        entry.standing = false;
        const Vector3 w = wall->node()->position();
        if (std::abs(w.x - at.x) < LANE_HALF_WIDTH && w.z > at.z - LAST_STRETCH) Praise(WALL_TIER);
    }
}

void RaceMoments::WatchLastStretch(const Vehicle& player) {
    if (cleanRunPraised_ || thrownBack_ || !finish_->rankings.empty()) return;
    const float z = player.node()->position().z;
    if (finish_->node()->position().z - z > LAST_STRETCH) return;
    // Relies on WatchRivals having refreshed the places this frame. With no rivals the player
    // leads, and a lead taken inside the last 40 units still earns the praise.
    const bool leading = std::none_of(rivals_.begin(), rivals_.end(),
                                      [](const Rival& r) { return r.vehicle && r.ahead; });
    if (!leading) return;
    cleanRunPraised_ = true;
    Praise(CLEAN_FINISH_TIER);
}

void RaceMoments::Praise(int tier) {
    ScoreGroup* group = World::Current().FindObjectOfType<ScoreGroup>();
    if (group && Ui::IsActive(group->node())) group->ShowVerbalReward(tier);
}

void RegisterRaceMomentsTypes() {
    Reflect::Component<RaceMoments>("RaceMoments");
}
