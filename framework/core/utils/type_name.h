#pragma once
#include <string>
#include <typeinfo>

namespace Utils {

// Readable name of a type, "Events::Progression::Win" rather than its mangled form.
std::string TypeName(const std::type_info& type);

}  // namespace Utils
