#include "framework/core/analytics/analytics_extensions_base.h"

#include "engine/assets/reflection.h"
#include "framework/core/singleton/singleton.h"

namespace {

const auto analyticsExtensionsBaseType =
    Engine::Reflect::Component<AnalyticsExtensionsBase>("AnalyticsExtensionsBase");

}  // namespace

void AnalyticsExtensionsBase::Awake() {
    Singleton::SetInstance<AnalyticsExtensionsBase>(this, instance);
}
