#pragma once
// Where a reader is inside an asset (file, node path, field path), so every error names all
// three, plus the hooks that templates give readers: node references and template loading.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {

class Object;
class Component;
class Template;
using TemplateRef = std::shared_ptr<const Template>;
// Only declared here: the readers that look inside a value include <nlohmann/json.hpp>.
using Json = nlohmann::json;

// How one kind of node reference field (Ref<Node>, Ref<T>, or an element of a vector of them)
// is checked against a target and assigned.
struct NodeRefKind {
    const std::type_info* type;                   // T of Ref<T>
    bool wantsComponent;                          // Ref<T> of a component, not Ref<Node>
    bool (*accepts)(const Component* candidate);  // is this component a T?
    void (*assign)(void* field, int index, Object* target);
};

// A node reference read from JSON, wired once the whole tree exists.
struct PendingNodeRef {
    size_t offset = 0;  // of the field inside the object being read
    int index = -1;     // element of a vector field, or -1
    const NodeRefKind* kind = nullptr;
    std::string path;   // as written: "../Camera", "Wheels/Front", "."
    std::string field;  // field path, for messages
};

class ReadContext {
  public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    const std::string& nodePath() const { return nodePath_; }
    void SetNodePath(std::string path) { nodePath_ = std::move(path); }

    // Field path, as "wheels[2].radius".
    void PushField(std::string_view name);
    void PushIndex(size_t index);
    void PopField();
    std::string fieldPath() const;

    // Logs one error naming file, node and field; the asset being read is abandoned.
    // Always returns false so readers can `return ctx.Fail(...)`.
    bool Fail(std::string_view what);
    bool failed() const { return failed_; }
    // The same for a field of the value just read, named relative to it ("maxLevelsPerBonus",
    // "uniqueLevels[2]"), as checks of a whole value report.
    bool FailField(std::string_view field, std::string_view what);
    // Runs a read; an exception thrown inside (a custom reader's, say) becomes an error at
    // the place it was thrown from, so a bad asset never throws into the frame.
    template <class F>
    bool Guard(F&& read) {
        try {
            return read();
        } catch (const std::exception& e) {
            return Fail(std::string("could not be read: ") + e.what());
        }
    }

    // Node references: allowed only while a template or scene reads component fields.
    void BeginObject(void* base, size_t size, std::vector<PendingNodeRef>* sink);
    void EndObject();
    bool ReadNodeRef(void* field, int index, const NodeRefKind& kind, const Json& j);

    // Depth of nested struct values being read.
    static constexpr int kMaxNesting = 32;
    int nesting = 0;

    // Template references ("Props/Brick"); set by whoever can load templates.
    std::function<TemplateRef(std::string_view path, ReadContext& ctx)> loadTemplate;

  private:
    std::string Describe(std::string_view what) const;

    std::string file_;
    std::string nodePath_;
    struct Segment {
        std::string name;  // empty for an index
        size_t index = 0;
    };
    std::vector<Segment> fields_;
    bool failed_ = false;
    char* objectBase_ = nullptr;
    size_t objectSize_ = 0;
    std::vector<PendingNodeRef>* refSink_ = nullptr;
};

}  // namespace Engine
