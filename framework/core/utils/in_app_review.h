#pragma once
// The in-app review sheet's run on its temporary object "Temp": two frames in, the review flow
// is requested; on success it is launched, and a frame later the object goes. A failed step
// logs "Google Play rate error: " and its error code's name. On the desktop the review facility
// is the game's own star prompt: the request fails with NO_REVIEW_FACILITY while there is no
// main UI manager to show it.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace DInternal {

class InAppReview final : public Engine::Component {
  public:
    enum class ReviewErrorCode { NO_ERROR, NO_REVIEW_FACILITY };
    static const char* GetErrorName(ReviewErrorCode code);

    void Start() override;

  private:
    Engine::Routine Run();
};

}  // namespace DInternal
