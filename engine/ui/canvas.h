#pragma once
// The root of a UI tree, laid out over the whole screen. Canvases draw after the 3-D world in
// ascending sorting order; within a canvas, graphics draw back to front in tree order.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Engine {

class Node;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
  public:
    // Both modes cover the screen in pixels; with a camera the UI still draws over the world,
    // the camera only names the orthographic view it is seen through.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Node> worldCamera;
    int sortingOrder = 0;
    // Sprite pixels that make one canvas unit at a sprite's own pixels-per-unit of 100.
    float referencePixelsPerUnit = 100.0f;

    // Screen pixels per canvas unit: the scaler's answer when there is one.
    float scaleFactor() const;
    void SetScaleFactor(float value) { scaleFactor_ = value > 0 ? value : 1.0f; }
    // The canvas size in canvas units (the screen divided by the scale factor).
    Vector2 size() const;
    // A canvas with no canvas above it; nested canvases only take part in their root's tree.
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Places the root canvas node over the screen (called by the layout pass).
    void ApplyScreenTransform();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    // Canvases enabled on active nodes, in the order they were enabled.
    static const std::vector<Canvas*>& enabledCanvases();

  private:
    float scaleFactor_ = 1.0f;
};

}  // namespace Engine
