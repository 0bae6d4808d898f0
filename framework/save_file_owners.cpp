/*
 * Adds the save-keeping managers to a node and returns plain pointers to them in a fixed order
 * that callers may index by.
 */
#include "framework/save_file_owners.h"

#include "framework/core/notifications/notification_manager.h"
#include "framework/core/remote_config/ab_test.h"
#include "framework/core/sessions/retention_manager.h"
#include "framework/core/sessions/session_manager.h"
#include "framework/marquee/marquee_ad_manager.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/gem_manager.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/offer_manager.h"
#include "framework/progression/score_manager.h"

std::vector<PersistentManager*> AddSaveFileOwners(Engine::Node& node) {
    // Created ahead of the others because it needs a further call before its record can be read;
    // in the returned list it still takes fourth place. The braced list is evaluated left to
    // right, so the remaining components are added in the order written.
    auto* challenges = node.AddComponent<ChallengesManager>();
    challenges->BuildChallenges();  // what its record describes
    // New owners go at the end: a fuzz input's first byte picks the owner by its place.
    return {node.AddComponent<LevelManager>(),        node.AddComponent<GemManager>(),
            node.AddComponent<ScoreManager>(),        challenges,
            node.AddComponent<OfferManager>(),        node.AddComponent<SessionManager>(),
            node.AddComponent<RetentionManager>(),    node.AddComponent<AbTest>(),
            node.AddComponent<NotificationManager>(), node.AddComponent<MarqueeAdManager>()};
}
