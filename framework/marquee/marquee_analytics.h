#pragma once
// The three cross-promotion events, each a design event of value 1:
// "Marquee:<gameId>:Ready|Impression|Click:<adId>".
#include <string_view>

class MarqueeAnalytics final {
  public:
    static void OnMarqueeAdReady(std::string_view gameId, std::string_view adId);
    static void OnMarqueeAdImpression(std::string_view gameId, std::string_view adId);
    static void OnMarqueeAdClick(std::string_view gameId, std::string_view adId);
};
