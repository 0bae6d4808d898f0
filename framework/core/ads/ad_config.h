#pragma once
// This game's advert settings: it keeps the base interval, so between levels an interstitial
// comes whenever one is ready and the pacing rules allow it.
#include "framework/core/ads/ad_config_base.h"

class AdConfig final : public AdConfigBase {};
