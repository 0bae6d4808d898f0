#pragma once
// Records every analytics event while alive, installed as the platform's facility.
#include "engine/platform/platform.h"

namespace Test {

class AnalyticsCapture final : public Engine::RecordingAnalytics {
  public:
    AnalyticsCapture() { Engine::Platform::SetAnalytics(this); }
    ~AnalyticsCapture() override { Engine::Platform::SetAnalytics(nullptr); }
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;
};

}  // namespace Test
