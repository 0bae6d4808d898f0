/*
 * Waits two frames in a routine, asks the main UI manager for the rating offer, then destroys its
 * own node, whether or not the request succeeded.
 */
#include "framework/core/utils/in_app_review.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "framework/core/ui/ui_manager_base.h"

namespace DInternal {

const char* InAppReview::GetErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NO_ERROR:
            return "NO_ERROR";
        case ReviewErrorCode::NO_REVIEW_FACILITY:
            return "NO_REVIEW_FACILITY";
    }
    return "UNKNOWN";
}

void InAppReview::Start() {
    StartRoutine(Run());
}

Engine::Routine InAppReview::Run() {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    // Looked up after the wait, so a manager that appears during those frames is still found.
    UiManagerBase* ui = UiManagerBase::main.Get();
    const ReviewErrorCode request =
        ui ? ReviewErrorCode::NO_ERROR : ReviewErrorCode::NO_REVIEW_FACILITY;
    if (request != ReviewErrorCode::NO_ERROR) {
        Engine::Log::Error("Google Play rate error: {}", GetErrorName(request));
        Engine::Destroy(node());
        // Leaving here keeps the null manager from being used below.
        co_return;
    }
    ui->Invoke("ShowRateOffer");
    co_await Engine::NextFrame();
    Engine::Destroy(node());
}

}  // namespace DInternal
