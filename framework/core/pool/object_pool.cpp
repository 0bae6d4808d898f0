/*
 * Keeps inactive nodes in one idle list per template and hands them out again before instantiating
 * more. A list is reached by template pointer or by text id, and both routes end in HandOut, which
 * takes an idle node or falls back to Create. Recycle is the way back: it finds the list through
 * the template that Create stored on the node's ReusableObject. OnEnable queues Fill as a loading
 * item, and Update counts down the delayed returns.
 */
#include "framework/core/pool/object_pool.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/core/pool/reusable_object.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/time/game_time.h"
#include "framework/core/utils/type_name.h"

namespace {

// The id a template's root ReusableObject was given in the asset.
std::string TemplateId(const Engine::Template& original) {
    // front() below needs at least one node; a template without nodes has no id.
    if (original.nodes().empty()) return {};
    for (const auto& entry : original.nodes().front().components)
        if (auto* reusable = dynamic_cast<const ReusableObject*>(entry.prototype.get()))
            return reusable->id;
    return {};
}
}  // namespace

void ObjectPool::OnEnable() {
    // Disabling and enabling the component again does not queue Fill, and with it Init, a second
    // time. The flag is set before the manager is looked up, so a failed lookup is not retried
    // either.
    if (queued) return;
    queued = true;
    ResourceManager* resources = ResourceManager::instance.Get();
    if (!resources) {
        Engine::Log::Error("ObjectPool on \"{}\" found no ResourceManager to fill it",
                           node()->name());
        return;
    }
    // The item may run after this component is gone, so it holds a Ref and tests it. typeid(*this)
    // labels the item with the derived pool's type.
    resources->AddToLoadingQueue(
        [self = Engine::Ref<ObjectPool>(this)] {
            if (self) self->Fill();
        },
        Utils::TypeName(typeid(*this)));
}

void ObjectPool::Fill() {
    Init();
    for (const PooledTemplate& entry : pooledTemplates) {
        if (entry.poolSize == 0 || !entry.template_) continue;
        ListOf(entry.template_);
        RegisterId(TemplateId(*entry.template_), entry.template_);
        // All objects are taken out first and returned only afterwards. Recycling each one at once
        // would let the next GetObject hand out that same idle node, and a poolSize of 5 would end
        // with one object instead of five.
        std::vector<Engine::Node*> made;
        for (int32_t i = 0; i < entry.poolSize; ++i)
            if (Engine::Node* n = GetObject(entry.template_, node())) made.push_back(n);
        for (Engine::Node* n : made) Recycle(n);
    }
}

std::shared_ptr<ObjectPool::IdleList> ObjectPool::ListOf(const Engine::TemplateRef& original) {
    // operator[] leaves a null pointer for a new template, which is replaced by an empty list at
    // once, so code that finds an entry can dereference it unchecked.
    auto& list = poolByObject[original.get()];
    if (!list) list = std::make_shared<IdleList>();
    return list;
}

// The first template registered under an id keeps it. The id shares the list kept per template, so
// a node recycled through one route can be handed out through the other.
void ObjectPool::RegisterId(const std::string& id, const Engine::TemplateRef& original) {
    if (id.empty() || poolById.contains(id)) return;
    poolById[id] = ListOf(original);
    idToTemplate[id] = original;
}

Engine::Node* ObjectPool::GetObject(const Engine::TemplateRef& original, Engine::Node* parent) {
    if (!original) return nullptr;
    // A template not seen before gets no list here: HandOut receives null and creates the object,
    // and the list appears at its first recycle.
    auto it = poolByObject.find(original.get());
    return HandOut(it == poolByObject.end() ? nullptr : it->second.get(), original, parent);
}

Engine::Node* ObjectPool::GetObject(std::string_view id, Engine::Node* parent) {
    auto it = idToTemplate.find(std::string(id));
    if (it == idToTemplate.end()) {
        Engine::Log::Error("ObjectPool has no template with the id \"{}\"", id);
        return nullptr;
    }
    return HandOut(poolById[it->first].get(), it->second, parent);
}

Engine::Node* ObjectPool::HandOut(IdleList* idle, const Engine::TemplateRef& original,
                                  Engine::Node* parent) {
    Engine::Node* object = nullptr;
    while (idle && !idle->empty() && !object) {  // a caller may have destroyed an idle one
        object = idle->front().Get();
        // The entry leaves the list whether or not its node still exists. With two dead entries
        // followed by a live one, the loop runs three times and returns the third.
        idle->erase(idle->begin());
    }
    if (object) {
        object->SetActive(true);
        if (auto* reusable = object->GetComponent<ReusableObject>()) reusable->OnStart();
    } else if (!(object = Create(original))) {
        return nullptr;
    }
    object->SetParent(parent, false);
    return object;
}

Engine::Node* ObjectPool::Create(const Engine::TemplateRef& original) {
    Engine::Node* object =
        Engine::Instantiate(original, Engine::Vector3(0, 0, 0), Engine::Quaternion(1, 0, 0, 0));
    if (!object) return nullptr;
    object->SetActive(true);
    auto* reusable = object->GetComponent<ReusableObject>();
    if (!reusable) {
        Engine::Log::Error("Object \"{}\" doesn't have a ReusableObject component.",
                           original->name());
        // Without the component the object could not be traced back to its template, so it is
        // destroyed rather than handed out.
        Engine::Destroy(object);
        return nullptr;
    }
    // Recycle reads this template to find the idle list; an object without it would never be
    // reused.
    reusable->SetTemplate(original);
    reusable->OnStart();
    return object;
}

void ObjectPool::Recycle(Engine::Node* usedObject) {
    if (!usedObject) return;
    usedObject->SetParent(node(), false);
    usedObject->SetRotation(Engine::Quaternion(1, 0, 0, 0));
    auto* reusable = usedObject->GetComponent<ReusableObject>();
    if (!reusable) {
        Engine::Log::Error("Object \"{}\" doesn't have a ReusableObject component.",
                           usedObject->name());
        usedObject->SetActive(false);
        return;
    }
    // OnRecycle runs while the node has not yet been switched off by the pool.
    reusable->OnRecycle();
    usedObject->SetActive(false);
    const Engine::TemplateRef& original = reusable->GetTemplate();
    if (!original) return;  // not made by a pool: stays inactive here for good
    ListOf(original)->push_back(usedObject);
    // A template absent from pooledTemplates can be asked for by its id from its first recycle on.
    RegisterId(reusable->Id(), original);
}

void ObjectPool::Recycle(Engine::Node* target, float delay, bool realtime) {
    delayedRecycles.push_back({target, delay, realtime});
}

void ObjectPool::Update() {
    for (size_t i = 0; i < delayedRecycles.size();) {
        DelayedRecycle& entry = delayedRecycles[i];
        entry.timer -= entry.realtime ? GameTime::UnscaledDeltaTime() : GameTime::DeltaTime();
        if (entry.timer > 0) {
            ++i;
            continue;
        }
        // The target is copied and the entry erased before Recycle runs, since an OnRecycle that
        // queues another delayed recycle could reallocate the vector and invalidate `entry`. The
        // index stays put because the next entry has moved into this slot.
        Engine::Ref<Engine::Node> target = entry.target;
        delayedRecycles.erase(delayedRecycles.begin() + static_cast<std::ptrdiff_t>(i));
        if (target) Recycle(target.Get());
    }
}

const PooledTemplate* ObjectPool::GetPooledTemplate(int index) const {
    if (index < 0 || index >= static_cast<int>(pooledTemplates.size())) return nullptr;
    return &pooledTemplates[static_cast<size_t>(index)];
}

// The count includes references to nodes destroyed while idle, until HandOut drops them.
size_t ObjectPool::IdleCount(const Engine::TemplateRef& original) const {
    auto it = poolByObject.find(original.get());
    return it == poolByObject.end() ? 0 : it->second->size();
}

void RegisterObjectPoolTypes() {
    Engine::Reflect::Struct<PooledTemplate>("PooledTemplate")
        .Field("template", &PooledTemplate::template_)
        .Field("poolSize", &PooledTemplate::poolSize);
    Engine::Reflect::Component<ObjectPool>("ObjectPool")
        .Field("pooledTemplates", &ObjectPool::pooledTemplates);
    Engine::Reflect::Component<ReusableObject>("ReusableObject").Field("id", &ReusableObject::id);
}
