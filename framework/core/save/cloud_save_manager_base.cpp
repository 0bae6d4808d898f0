/*
 * Publishes the component through `instance`, where GameSave looks for a provider.
 */
#include "framework/core/save/cloud_save_manager_base.h"

#include "framework/core/singleton/singleton.h"

void CloudSaveManagerBase::Awake() {
    Singleton::SetInstance(this, instance);
}
