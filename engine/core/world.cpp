/*
 * Owns the active and the persistent scene, steps frames, finds nodes and carries out destruction.
 * Worlds can nest: each remembers the one current before it, and frames and teardown make their
 * own world current so that callbacks reach the right one. Destruction has two stages, first the
 * teardown that calls the hooks, then the freeing. Hooks may destroy other objects or the very one
 * being torn down, so flags stop a second teardown and handles are resolved again before a pointer
 * is reused.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace Engine {

namespace {
World* g_current = nullptr;
}

World::World(std::unique_ptr<Clock> clock)
    : frameLoop_(std::move(clock)),
      activeScene_(std::make_unique<Scene>("Untitled")),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    previous_ = g_current;
    g_current = this;
    activeScene_->SetLoaded(true);
    persistentScene_->SetLoaded(true);
}

World::~World() {
    World* outer = g_current;
    g_current = this;
    TearDownScene(*activeScene_);
    TearDownScene(*persistentScene_);
    activeScene_.reset();
    persistentScene_.reset();
    routines_.Clear();
    // Owned systems go last: components may still reach them while the scenes are torn down.
    frameLoop_.RemoveAllSystems();
    ownedSystems_.clear();
    systemSlots_.clear();
    // If this world was the current one, the world before it takes over again; if another was
    // current, that one stays.
    g_current = outer == this ? previous_ : outer;
}

size_t Detail::NextSystemSlot() {
    // One count serves all worlds, so a slot number is handed out once per process.
    static size_t next = 0;
    return next++;
}

World& World::Current() {
    if (!g_current) {
        std::fprintf(stderr, "No engine world exists\n");
        std::abort();
    }
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

// ---- frames ---------------------------------------------------------------------------------

void World::RunFrame() {
    World* outer = g_current;
    g_current = this;
    frameLoop_.RunFrame(routines_, destroyQueue_, *this);
    // With no world current beforehand, this one stays current after the frame.
    g_current = outer ? outer : this;
}

void World::Step(float dt) {
    if (VirtualClock* vc = virtualClock()) vc->Advance(dt);
    RunFrame();
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::StepSeconds(double seconds, float dt) {
    // Rounds to the nearest whole step: 0.7 s at 0.25 gives 2.8 + 0.5, cut to 3 frames. Even 0
    // seconds runs one frame.
    const int frames = static_cast<int>(seconds / dt + 0.5);
    StepFrames(std::max(frames, 1), dt);
}

// ---- scenes ---------------------------------------------------------------------------------

void World::SetActiveScene(std::unique_ptr<Scene> scene) {
    // The old scene is still the active one during its teardown, so nodes its callbacks create
    // without a parent land in it and go too. The new scene is loaded only once it is active, for
    // the same reason. It must not be null.
    TearDownScene(*activeScene_);
    activeScene_ = std::move(scene);
    activeScene_->SetLoaded(true);
}

void World::TearDownScene(Scene& scene) {
    // Callbacks may add roots meanwhile, or destroy some; every root left goes too.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < scene.roots_.size(); ++i) {
            // Roots already torn down stay in the list, marked, until the end. The passes repeat
            // until one finds no unmarked root, which also catches roots skipped when a callback
            // shortened the list.
            if (scene.roots_[i]->destroying_) continue;
            TearDown(scene.roots_[i].get());
            again = true;
        }
    }
    // The list is emptied before the nodes are freed, so their destructors run while the scene no
    // longer holds them.
    auto roots = std::move(scene.roots_);
    scene.roots_.clear();
    roots.clear();
    frameLoop_.CompactBehaviours();
}

void World::DontDestroyOnLoad(Node* node) {
    if (!node) return;
    // The whole tree moves, even when the node given is deep inside it.
    Node* root = node->root();
    if (root->scene_ == persistentScene_.get() || !root->scene_ || root->destroying_) return;
    auto owned = root->scene_->TakeRoot(root);
    if (!owned) return;
    // Added directly, not through AddRoot: the tree keeps its transforms and active state, and
    // only its scene pointer changes.
    persistentScene_->roots_.push_back(std::move(owned));
    root->SetSceneRecursive(persistentScene_.get());
}

Node* World::CreateNode(std::string name, Node* parent) {
    if (parent) return parent->AddChild(Node::NewDetached(std::move(name)));
    return activeScene_->CreateNode(std::move(name));
}

Node* World::FindNode(std::string_view path) const {
    const bool hasPath = path.find('/') != std::string_view::npos;
    for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
        if (hasPath) {
            Node* n = s->Find(path);
            // Scene::Find also returns inactive nodes; such a match is passed over and the next
            // scene is tried.
            if (n && n->activeInHierarchy()) return n;
            continue;
        }
        // A bare name matches any active node, depth first.
        std::vector<Node*> stack;
        // Pushed in reverse because the stack pops the last one first: roots A (with child C) and
        // B are visited as A, C, B.
        for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it)
            stack.push_back(it->get());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (!n->activeInHierarchy()) continue;
            if (n->name() == path) return n;
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
                stack.push_back(it->get());
        }
    }
    return nullptr;
}

std::vector<Node*> World::FindNodesWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    std::vector<Node*> stack;
    for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
        for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it)
            stack.push_back(it->get());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            // Skipping an inactive node leaves out its whole subtree.
            if (!n->activeInHierarchy()) continue;
            if (n->tag() == tag) out.push_back(n);
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
                stack.push_back(it->get());
        }
    }
    return out;
}

Node* World::FindWithTag(std::string_view tag) const {
    auto all = FindNodesWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// ---- destruction ----------------------------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    destroyQueue_.Add(object, delay, time().time);
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* n = dynamic_cast<Node*>(object)) {
        DestroyNodeNow(n);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

// Runs a component's last hooks but does not free it. The flag is set before any hook, so a hook
// that destroys the same component again does nothing. Its routines stop before OnDisable, and
// OnDestroy is called only if the component was awoken.
void World::TearDownComponent(Component* c) {
    if (c->destroyCalled_) return;
    c->destroyCalled_ = true;
    ++Node::structureVersion_;
    StopRoutinesOf(c);
    if (c->enableCalled_) {
        // Cleared before the hook, so nothing that runs inside OnDisable sees the component as
        // still enabled.
        c->enableCalled_ = false;
        UnregisterBehaviour(c);
        c->InvokeHook("OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken_) c->InvokeHook("OnDestroy", [c] { c->OnDestroy(); });
}

void World::MarkDestroying(Node* node) {
    node->destroying_ = true;
    node->pendingDestroy_ = true;
    for (auto& child : node->children_) MarkDestroying(child.get());
}

void World::DestroyComponentsOf(Node* node) {
    const Handle h = node->handle();
    node->destroying_ = node->pendingDestroy_ = true;  // children added by callbacks go too
    for (size_t i = 0; i < node->components_.size(); ++i) {
        Component* c = node->components_[i].get();
        if (c->destroyCalled_) continue;
        TearDownComponent(c);
        // A callback may have freed the node, and then nothing of it may be touched.
        if (!HandleTable::Resolve(h)) return;
        // The list shifted under the walk, so start over: -1 wraps to 0 at the loop's ++i, and
        // components already torn down are skipped by their flag.
        if (i >= node->components_.size() || node->components_[i].get() != c)
            i = static_cast<size_t>(-1);
    }
    // The handle is checked before the children are read, each time round, since the previous
    // child's callbacks may have freed this node.
    for (size_t i = 0; HandleTable::Resolve(h) && i < node->children_.size(); ++i)
        DestroyComponentsOf(node->children_[i].get());
}

void World::TearDown(Node* node) {
    // The whole subtree goes inactive first (OnDisable everywhere), then every component hears
    // OnDestroy, parents before children. Callbacks may destroy, create or move other objects;
    // the walks re-check what they hold after each one.
    const Handle h = node->handle();
    MarkDestroying(node);
    node->RefreshActiveInHierarchy();  // marked as dying, the subtree goes inactive
    if (Node* n = static_cast<Node*>(HandleTable::Resolve(h))) DestroyComponentsOf(n);
}

void World::DestroyNodeNow(Node* node) {
    if (node->destroying_) return;  // a teardown under way further up the stack frees it
    const Handle h = node->handle();
    TearDown(node);
    // Callbacks may already have freed it.
    node = static_cast<Node*>(HandleTable::Resolve(h));
    if (!node) return;
    // Taken from its owner first, so the node is freed here, after all hooks have run.
    std::unique_ptr<Node> owned = node->DetachFromOwner();
    owned.reset();
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyCalled_) return;  // whoever began its teardown frees it
    const Handle h = c->handle();
    TearDownComponent(c);
    c = static_cast<Component*>(HandleTable::Resolve(h));
    // If the node itself is being destroyed, the component is left in the list for it, as a walk
    // over that list may be under way.
    if (!c || !c->node_ || c->node_->destroying_) return;
    auto& list = c->node_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// ---- application ----------------------------------------------------------------------------

void World::SetApplicationPaused(bool paused) {
    // Only a change is passed on, so pausing twice notifies once.
    if (paused_ == paused) return;
    paused_ = paused;
    frameLoop_.SendApplicationPause(paused);
}

void World::SendToBackground() {
    Log::Info("Application sent to background");
    if (sendToBackgroundHandler) sendToBackgroundHandler();
}

}  // namespace Engine
