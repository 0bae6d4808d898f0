/*
 * Publishes the provider component as the shared instance when it awakes.
 */
#include "framework/core/ads/ad_provider_interface_base.h"

#include "framework/core/singleton/singleton.h"

void AdProviderInterfaceBase::Awake() {
    Singleton::SetInstance(this, instance);
}
