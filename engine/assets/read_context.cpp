/*
 * Tracks a reader's place in an asset as a stack of names and indices, and turns a fault into one
 * log line built from it. Readers push before going into a value and pop after it. It also
 * collects node references as offsets into the object given to BeginObject, to be wired later.
 */
#include "engine/assets/read_context.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Engine {

void ReadContext::PushField(std::string_view name) {
    fields_.push_back({std::string(name), 0});
}

void ReadContext::PushIndex(size_t index) {
    fields_.push_back({{}, index});
}

void ReadContext::PopField() {
    if (!fields_.empty()) fields_.pop_back();
}

std::string ReadContext::fieldPath() const {
    std::string out;
    for (const Segment& s : fields_) {
        // A dot goes only before a name that is not first, so "wheels", 2, "radius" join as
        // wheels[2].radius.
        if (s.name.empty()) {
            out += fmt::format("[{}]", s.index);
        } else {
            if (!out.empty()) out += '.';
            out += s.name;
        }
    }
    return out;
}

std::string ReadContext::Describe(std::string_view what) const {
    std::string out = fmt::format("Bad asset \"{}\"", file_);
    if (!nodePath_.empty()) out += fmt::format(", node \"{}\"", nodePath_);
    if (!fields_.empty()) out += fmt::format(", field \"{}\"", fieldPath());
    out += ": ";
    out += what;
    return out;
}

bool ReadContext::Fail(std::string_view what) {
    // Only the first fault is worth reading; the rest follow from it.
    if (!failed_) Log::Error(Describe(what));
    // Nothing here clears the flag, so a context that has failed logs no more.
    failed_ = true;
    return false;
}

bool ReadContext::FailField(std::string_view field, std::string_view what) {
    PushField(field);
    Fail(what);
    PopField();
    return false;
}

void ReadContext::BeginObject(void* base, size_t size, std::vector<PendingNodeRef>* sink) {
    objectBase_ = static_cast<char*>(base);
    objectSize_ = size;
    refSink_ = sink;
}

void ReadContext::EndObject() {
    objectBase_ = nullptr;
    objectSize_ = 0;
    refSink_ = nullptr;
}

bool ReadContext::ReadNodeRef(void* field, int index, const NodeRefKind& kind, const Json& j) {
    // Null leaves the field untouched and queues nothing.
    if (j.is_null()) return true;
    if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_string())
        return Fail(R"(expected a node reference {"ref": "path"})");
    if (!refSink_) return Fail("node references are only allowed in templates and scenes");
    char* at = static_cast<char*>(field);
    // Only an address within the object itself can be kept as an offset: with 64 bytes at 1000, a
    // field at 1016 becomes 16, while 1064 or a vector's heap element is refused.
    if (at < objectBase_ || at >= objectBase_ + objectSize_)
        return Fail("node references inside arrays of structs are not supported");
    refSink_->push_back({static_cast<size_t>(at - objectBase_), index, &kind,
                         j["ref"].get<std::string>(), fieldPath()});
    return true;
}

}  // namespace Engine
