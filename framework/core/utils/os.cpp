#include "framework/core/utils/os.h"

#include <any>

#include "engine/core/log.h"
#include "framework/core/ui/ui_manager_base.h"

namespace Utils {

void OS::OpenRatePage(bool seamless) {
    if (seamless) {
        if (UiManagerBase* ui = UiManagerBase::main.Get()) {
            ui->Invoke("ShowRateOffer");
            return;
        }
    }
    Engine::Log::Info("OS.OpenRatePage: the store's rate page would open here (seamless {})",
                      seamless);
}

}  // namespace Utils
