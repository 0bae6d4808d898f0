#pragma once
// What the game's UI manager decides for the game state: whether a tap may start the race and
// whether a shown screen takes the back key. Until the UI manager registers itself, every tap
// may start and no screen takes the key.
class UiGate {
public:
    virtual ~UiGate() = default;
    virtual bool CanStartGame() { return true; }
    virtual bool HandleBackButtonPress() { return false; }

    // The registered gate, or the permissive default.
    static UiGate& Current();
    static void Register(UiGate* gate);
    static void Unregister(UiGate* gate);
};
