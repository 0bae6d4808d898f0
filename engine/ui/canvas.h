#pragma once
// The root of a UI tree, laid out over the whole screen. Canvases draw after the 3-D world in
// ascending sorting order; within a canvas, graphics draw back to front in tree order.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Engine {

class CanvasScaler;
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
    friend class RectTransform;
    // ApplyScreenTransform for a caller that knows this is a root canvas on a node.
    void PlaceOverScreen();

    // What the scale and the size depend on, so they are worked out again only when one of
    // them changes: every rectangle below asks for the size each time it is measured.
    struct SizeInputs {
        int screenWidth = 0, screenHeight = 0;
        float ownScale = 0;
        bool scaled = false;  // an enabled scaler decides; its settings follow
        int scaleMode = 0, matchMode = 0;
        Vector2 referenceResolution{0, 0};
        float matchWidthOrHeight = 0, constantScale = 0;
        bool operator==(const SizeInputs&) const = default;
    };
    SizeInputs CurrentSizeInputs() const;
    void UpdateScale() const;

    float scaleFactor_ = 1.0f;
    mutable const CanvasScaler* scaler_ = nullptr;
    mutable uint64_t scalerStructure_ = 0;  // Node::structureVersion() when scaler_ was found
    mutable bool scaleKnown_ = false;
    mutable SizeInputs scaleInputs_;
    mutable float scale_ = 1.0f;
    mutable Vector2 size_{0, 0};
};

}  // namespace Engine
