#pragma once
// Live on-screen text lines: each line re-reads its callback at the end of every frame. Lines
// stack down from the first text under "DynamicLogCanvas/Logs" below the manager, which the
// first line uses itself; later lines are copies of it. An index names a line until an earlier
// line is removed, when the later ones move up by one.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "framework/core/singleton/singleton.h"

namespace DInternal {

class DynamicLogManager final : public Engine::Component {
  public:
    using Log = std::function<std::string()>;

    static inline Singleton::Instance<DynamicLogManager> instance;

    std::vector<Log> logs;
    std::vector<Engine::Ref<Engine::Text>> texts;  // parallel to logs
    Engine::Ref<Engine::Text> textTemplate;
    Engine::Ref<Engine::Node> logsParent;

    void Awake() override;
    // Registers "logframes", a live line of the frame count.
    void Start() override;

    // The new line's index; -1 (logged) when the manager has no lines to show them with.
    int AddLog(Log log, const Engine::Color& color);
    // Both ignore an index outside the current lines.
    void RemoveLog(int index);
    void SetColor(int index, const Engine::Color& color);

  private:
    bool Prepare();
    Engine::Text* NewLine();
    void PlaceLines();
    Engine::Routine Refresh();

    bool prepared_ = false;
    Engine::Vector2 firstLinePosition_{0, 0};
};

}  // namespace DInternal
