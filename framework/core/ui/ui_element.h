#pragma once
// A screen or part of one under a UI manager's canvas: the manager shows and hides it and
// calls these hooks around that. Every hook is open to the derived screens.
#include <any>

#include "engine/core/component.h"

class UiElement : public Engine::Component {
  public:
    // After the element became visible; the second form gets the data passed to Show.
    virtual void OnShow() {}
    virtual void OnShow(const std::any& /*data*/) {}
    // Before the element is hidden, while it is still visible.
    virtual void OnHide() {}
    virtual void OnHide(const std::any& /*data*/) {}
    // Offered the device back key; true when the element consumed the press.
    virtual bool HandleBackButton() { return false; }
    // True when the data-less hook is useless, so showing without data is a mistake.
    virtual bool OnShowRequiresData() { return false; }
    virtual bool OnHideRequiresData() { return false; }
};
