#include "framework/core/utils/d_social.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "framework/core/config/app.h"

namespace Utils {

void DSocial::ShareSimple() {
    Engine::Log::Info("DSocial.ShareSimple: the share sheet would open here");
}

void DSocial::OpenInstagram() {
    Engine::Platform::uriOpener().Open(App::GetInstagramWebProfileAddress() +
                                       App::GetInstagramId());
}

}  // namespace Utils
