/*
 * Runs the rating prompt from showing to dismissal. OnShow clears the last rating, locks the rate
 * button, hides the close button and starts the routine that brings it back. A tapped star stores
 * selectedRating and unlocks the rate button, whose handler later reads that rating to decide
 * about the store page.
 */
#include "framework/common_ui/rate_offer.h"

#include "engine/assets/reflection.h"
#include "framework/core/ui/animated_ui_element.h"
#include "framework/core/ui/ui.h"
#include "framework/core/ui/ui_lookup.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/core/utils/os.h"
#include "framework/progression/offer_manager.h"

using namespace Engine;

namespace {

// Exactly one of the two looks is on at a time; a null star is ignored.
void LightStar(Node* star, bool lit) {
    if (!star) return;
    UiLookup::SetActive(star->Find("Active"), lit);
    UiLookup::SetActive(star->Find("Inactive"), !lit);
}
}  // namespace

void RateOffer::FindNodes() {
    box = UiLookup::FindNode(node(), "Box", "RateOffer");
    starsParent = UiLookup::FindNode(node(), "Box/Stars", "RateOffer");
    rateButton = UiLookup::Find<Button>(node(), "Box/RateButton", "RateOffer");
    rateButtonLight = UiLookup::FindNode(node(), "Box/RateButton/LightMask", "RateOffer");
    closeButton = UiLookup::Find<CanvasGroup>(node(), "Box/CloseButton", "RateOffer");
    // The references above are looked up at each show, the listeners below are added only once, or
    // one tap would run its handler several times.
    if (bound) return;
    bound = true;
    if (rateButton) rateButton->onClick.AddListener([this] { OnRateClicked(); }, this);
    UiLookup::BindButton(this, "Box/CloseButton", [this] { OnCloseClicked(); });
    Node* stars = starsParent.Get();
    for (int32_t i = 0; stars && i < STAR_COUNT && static_cast<size_t>(i) < stars->childCount();
         ++i) {
        // The index is captured by value, so each star reports its own position.
        if (auto* star = stars->GetChild(static_cast<size_t>(i))->GetComponent<Button>())
            star->onClick.AddListener([this, i] { OnStarClicked(i); }, this);
    }
}

void RateOffer::OnShow() {
    // Stops a close-button wait left from an earlier show, which could otherwise reveal the button
    // too early in this one.
    StopAllRoutines();
    FindNodes();
    selectedRating = 0;
    Node* stars = starsParent.Get();
    for (int32_t k = 0; stars && k < STAR_COUNT && static_cast<size_t>(k) < stars->childCount();
         ++k)
        LightStar(stars->GetChild(static_cast<size_t>(k)), false);
    if (Button* rate = rateButton.Get()) {
        if (auto* animated = rate->node()->GetComponent<AnimatedUiElement>())
            animated->SetImportance(AnimatedUiElement::Importance::NORMAL);
        rate->SetInteractable(false);
    }
    UiLookup::SetActive(rateButtonLight.Get(), false);
    if (closeButton) UiLookup::SetActive(closeButton->node(), false);
    StartRoutine(ShowCloseButton());
}

Routine RateOffer::ShowCloseButton() {
    // Waits in real time, so a slowed game does not lengthen the delay.
    co_await RealSeconds(CLOSE_BUTTON_DELAY);
    if (closeButton) Ui::FadeIn(closeButton.Get(), 1, false);
}

void RateOffer::OnStarClicked(int32_t index) {
    selectedRating = index + 1;
    Node* stars = starsParent.Get();
    // Tapping index 2 stores rating 3 and lights stars 0 to 2; a lower star tapped afterwards
    // turns the higher ones off again.
    for (int32_t k = 0; stars && k < STAR_COUNT && static_cast<size_t>(k) < stars->childCount();
         ++k)
        LightStar(stars->GetChild(static_cast<size_t>(k)), k <= index);
    Button* rate = rateButton.Get();
    // Only the first star after a show unlocks and highlights the rate button; later taps just
    // change the rating.
    if (!rate || rate->interactable()) return;
    rate->SetInteractable(true);
    if (auto* animated = rate->node()->GetComponent<AnimatedUiElement>())
        animated->SetImportance(AnimatedUiElement::Importance::HIGH);
    UiLookup::SetActive(rateButtonLight.Get(), true);
}

void RateOffer::OnRateClicked() {
    // The offer counts as accepted at any rating, including those that open no store page.
    if (OfferManager::instance) OfferManager::instance->OnRateOfferAccepted();
    OnCloseClicked();
    if (selectedRating >= STORE_RATING) Utils::OS::OpenRatePage(false);
}

void RateOffer::OnCloseClicked() {
    if (UiManagerBase* ui = UiManagerBase::main.Get()) ui->Hide<RateOffer>(false, true);
}

// The back key dismisses the prompt like its close button, but not before that shows.
bool RateOffer::HandleBackButton() {
    // The result is true even when nothing closes, so an early back press is used up here.
    if (closeButton && Ui::IsActive(closeButton->node())) OnCloseClicked();
    return true;
}

void RegisterRateOfferTypes() {
    Reflect::Component<RateOffer>("RateOffer").Base<UiElement>();
}
