#pragma once
// --ads-test: the start-up scene's advert adapter gives way to the controllable test provider,
// so failed, late and never-answered adverts can be tried in the running game.
#include <string>
#include <vector>

namespace Racer {

// Each mode is "request=behaviour" or "request=delay:seconds" (requests and behaviours as the
// console's "adtest" command takes them). False, with the reason logged, when the scene has no
// advert provider or a mode is not understood.
bool UseTestAdverts(const std::vector<std::string>& modes);

}  // namespace Racer
