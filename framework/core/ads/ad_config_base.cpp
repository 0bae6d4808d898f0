/*
 * Publishes the awakened config through the shared instance, whichever subclass it is.
 */
#include "framework/core/ads/ad_config_base.h"

#include "framework/core/singleton/singleton.h"

void AdConfigBase::Awake() {
    Singleton::SetInstance(this, instance);
}
