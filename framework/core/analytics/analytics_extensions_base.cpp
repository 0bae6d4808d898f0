/*
 * Publishes the component as the shared instance when it wakes, and registers its type under the
 * name scenes use.
 */
#include "framework/core/analytics/analytics_extensions_base.h"

#include "engine/assets/reflection.h"
#include "framework/core/singleton/singleton.h"

void AnalyticsExtensionsBase::Awake() {
    Singleton::SetInstance<AnalyticsExtensionsBase>(this, instance);
}

void RegisterAnalyticsExtensionsBaseTypes() {
    Engine::Reflect::Component<AnalyticsExtensionsBase>("AnalyticsExtensionsBase");
}
