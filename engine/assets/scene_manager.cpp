/*
 * Loads scenes as a staged operation: read text, parse, describe, build nodes, wait, activate.
 * Each call to Advance does one step and leaves its result in the operation for the next.
 * Background loads get one step per frame from a system of the current world, while the immediate
 * load runs the same steps in a loop and hands over to that system only when called during a
 * frame.
 */
#include "engine/assets/scene_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/asset_folder.h"
#include "engine/assets/template_loader.h"
#include "engine/core/world.h"

namespace Engine {

// Advances background loads once per frame; owned by the world it runs in.
class SceneLoader final : public System {
  public:
    void Add(std::shared_ptr<AsyncOperation> op) { operations_.push_back(std::move(op)); }

    void Update() override {
        // Activation may start new loads; take the list first.
        auto current = std::move(operations_);
        // A moved-from vector has no promised contents, so it is emptied before operations are
        // appended to it again.
        operations_.clear();
        for (auto& op : current) {
            Advance(*op);
            // Unfinished operations queue up behind those added during this pass. Finished ones
            // are dropped here and live on only through the caller's shared pointer.
            if (!op->done_) operations_.push_back(std::move(op));
        }
    }

    // One step of a load: the frame's share of work.
    static void Advance(AsyncOperation& op) {
        using Stage = AsyncOperation::Stage;
        const std::string path = SceneManager::ScenePath(op.sceneName_);
        switch (op.stage_) {
            case Stage::Read: {
                auto text = AssetFolder::ReadText(path);
                if (!text) return Fail(op);
                op.text_ = std::move(*text);
                return Next(op, Stage::Parse, 0.1f);
            }
            case Stage::Parse: {
                auto json = AssetFolder::ParseJson(op.text_, path + ".json");
                // The raw text is released whether or not parsing worked, so text and description
                // are never held together.
                op.text_ = {};
                if (!json) return Fail(op);
                op.json_ = std::make_unique<Json>(std::move(*json));
                return Next(op, Stage::Describe, 0.2f);
            }
            case Stage::Describe: {
                op.description_ = TemplateLoader::Load(*op.json_, path, true);
                op.json_.reset();
                if (!op.description_) return Fail(op);
                // False keeps the roots' own names, without the "(Clone)" suffix.
                op.builder_ = std::make_unique<Template::Builder>(*op.description_, false);
                return Next(op, Stage::Build, 0.3f);
            }
            case Stage::Build: {
                const size_t total = op.description_->nodes().size();
                // With 200 nodes, three steps end at 64, 128 and 192 built, giving progress 0.492,
                // 0.684 and 0.876. The fourth builds the last 8 and goes straight on to make the
                // scene. An empty description finishes on the first step, so the division by the
                // total is not reached.
                if (!op.builder_->Step(SceneManager::kNodesPerFrame)) {
                    op.progress_ = 0.3f + 0.6f * static_cast<float>(op.builder_->built()) /
                                              static_cast<float>(total);
                    return;
                }
                // The scene is not live yet, so nothing in it wakes until activation.
                op.scene_ = std::make_unique<Scene>(op.sceneName_);
                for (auto& root : op.builder_->Finish()) op.scene_->AddRoot(std::move(root));
                op.builder_.reset();
                op.description_.reset();
                op.stage_ = Stage::WaitForActivation;
                op.progress_ = 0.9f;
                return;
            }
            case Stage::WaitForActivation:
                if (!op.allowSceneActivation) return;
                // The operation is marked done only after this returns, so code run by the
                // activation still sees isDone() false.
                World::Current().SetActiveScene(std::move(op.scene_));
                op.stage_ = Stage::Done;
                op.progress_ = 1.0f;
                op.done_ = true;
                return;
            case Stage::Done:
                return;
        }
    }

  private:
    static void Next(AsyncOperation& op, AsyncOperation::Stage stage, float progress) {
        op.stage_ = stage;
        op.progress_ = progress;
    }
    // Setting done_ as well as failed_ makes Update drop the operation and ends the loop in
    // LoadScene.
    static void Fail(AsyncOperation& op) {
        op.failed_ = true;
        op.done_ = true;
        op.stage_ = AsyncOperation::Stage::Done;
        op.text_ = {};
        op.json_.reset();
        op.builder_.reset();
        op.description_.reset();
    }

    std::vector<std::shared_ptr<AsyncOperation>> operations_;
};

AsyncOperation::AsyncOperation() = default;
// Defined here, where the JSON library is included, because deleting through unique_ptr needs the
// complete type.
AsyncOperation::~AsyncOperation() = default;

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    World::Current().GetOrCreateSystem<SceneLoader>().Add(op);
    return op;
}

bool SceneManager::LoadScene(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    // Stops short of activation, so a fault in any earlier stage leaves the active scene alone.
    while (op->stage_ != AsyncOperation::Stage::WaitForActivation && !op->done_)
        SceneLoader::Advance(*op);
    if (op->failed_) return false;
    World& world = World::Current();
    if (world.inFrame()) {
        // Called from a component: replacing the scene now would free the caller under its
        // own feet. The loader activates it once the behaviours' pass is over.
        world.GetOrCreateSystem<SceneLoader>().Add(op);
        return true;
    }
    SceneLoader::Advance(*op);
    return true;
}

}  // namespace Engine
