/*
 * Builds the small race that the game tests share: managers and a model handler in the
 * constructor, then ground and vehicles as each test asks. StartRace raises the phase events in
 * the game's order, so whatever should hear them must be added before it.
 */
#include "tests/game/race_fixture.h"

#include "engine/render/render.h"

using namespace Engine;

namespace Test {

RaceFixture::RaceFixture() {
    managers = world().CreateNode("Managers");
    managers->AddComponent<EventManager>();
    managers->AddComponent<MessageManager>();
    managers->AddComponent<GameManager>();
    Node* handlerNode = world().CreateNode("ModelHandler");
    handler = handlerNode->AddComponent<ModelHandler>();
    // The templates' order must match DNAToIndex, because AddPlayer looks them up by it. The
    // highest bit is B and the lowest T: i = 17 has bits 4 and 0, giving "BT".
    for (int i = 0; i < 32; ++i) {
        std::string dna;
        for (int bit = 4, k = 0; bit >= 0; --bit, ++k)
            if (i & (1 << bit)) dna += "BHORT"[k];
        handler->modelTemplates.push_back(
            Resources::Load("Vehicles/" + (dna.empty() ? std::string("Base") : dna)));
    }
}

Node* RaceFixture::AddGround(const std::string& kind, float z0, float length, float width) {
    Node* g = world().CreateNode(kind);
    g->SetTag("Road");
    // The position is the piece's centre: z0 = -20 with length 3000 puts it at z = 1480.
    g->SetPosition(Vector3(0, -1, z0 + length / 2));
    g->SetLocalScale(Vector3(width, 2, length));
    g->AddComponent<BoxCollider>();
    return g;
}

Vehicle* RaceFixture::AddPlayer(const std::string& dna) {
    Node* v = world().CreateNode("Vehicle");
    v->SetTag("Player");
    auto* vehicle = v->AddComponent<Vehicle>();
    vehicle->isPlayer = true;
    Instantiate(handler->modelTemplates[static_cast<size_t>(ModelHandler::DNAToIndex(dna))], v);
    return vehicle;
}

Vehicle* RaceFixture::AddComputer(float x, float z) {
    Node* v = world().CreateNode("Vehicle");
    v->SetPosition(Vector3(x, 0, z));
    return v->AddComponent<Vehicle>();
}

void RaceFixture::StartRace() {
    Raise<Events::Core::PreInit>();
    Raise<Events::Core::Init>();
    Raise<Events::Game::FinishEditing>();
    Raise<Events::Progression::Start>();
    tw.Tap(Vector2(288, 512));
}

}  // namespace Test
