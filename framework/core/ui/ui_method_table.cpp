/*
 * Looks up a registered method by name and runs it. Exceptions are caught and logged here, so they
 * never reach the caller, and the result is false only when the name is unknown.
 */
#include "framework/core/ui/ui_method_table.h"

#include <exception>

#include "engine/core/log.h"

bool UiMethodTable::Call(std::string_view name, const UiArguments& arguments) const {
    const auto it = methods_.find(std::string(name));
    if (it == methods_.end()) return false;
    try {
        it->second(arguments);
    } catch (const std::exception& e) {
        Engine::Log::Exception("UI method \"{}\" failed: {}", name, e.what());
    } catch (...) {
        Engine::Log::Exception("UI method \"{}\" failed", name);
    }
    return true;
}

void UiMethodTable::LogWrongArguments(const std::string& name) {
    Engine::Log::Error("UI method \"{}\" called with wrong arguments", name);
}
