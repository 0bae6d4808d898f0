/*
 * Passes each advert event to Analytics under the category "Marquee", with the game id, the stage
 * name and the advert id in that order and a constant value of 1.
 */
#include "framework/marquee/marquee_analytics.h"

#include "framework/core/analytics/analytics.h"

void MarqueeAnalytics::OnMarqueeAdReady(std::string_view gameId, std::string_view adId) {
    Analytics::SendCustomEvent("Marquee", gameId, "Ready", adId, 1.0f);
}

void MarqueeAnalytics::OnMarqueeAdImpression(std::string_view gameId, std::string_view adId) {
    Analytics::SendCustomEvent("Marquee", gameId, "Impression", adId, 1.0f);
}

void MarqueeAnalytics::OnMarqueeAdClick(std::string_view gameId, std::string_view adId) {
    Analytics::SendCustomEvent("Marquee", gameId, "Click", adId, 1.0f);
}
