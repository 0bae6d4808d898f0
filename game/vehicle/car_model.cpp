#include "game/vehicle/car_model.h"

#include "engine/assets/reflection.h"

namespace {
const auto carModelType = Engine::Reflect::Component<CarModel>("CarModel").Field("height", &CarModel::height);
}
