#pragma once

#include <exception>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/startup/backend/IFirebaseService.h"

namespace qf {

class GdprPanelView;
class SceneContext;

// How the start-up sequence ended, for whoever runs the process.
struct StartupOutcome {
    bool Finished = false;
    // The exception a step ended with; null while running and after success.
    std::exception_ptr Error;
    // The sequence was cut short because the game is quitting.
    bool Canceled = false;

    bool Ended() const { return Finished || Error || Canceled; }
};

// The one component of the root scene that turns a cold start into a running game: the id text,
// the consent panel on the first start, the backend, the root context, then the first load of the
// main scene behind the fading start screen. It runs once, when the root scene starts.
//
// A step that fails ends the sequence: the error is logged and kept in the outcome, so the
// process can end with it rather than stay on the start screen.
//
// Authored fields: "_canvasGroup" (the start screen), "_gdprPanelView", "_idText", "_rootContext".
class GameInitializer final : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<GameInitializer>& fields);

    // Shared with the running sequence, so it stays readable after the root scene is gone.
    const std::shared_ptr<StartupOutcome>& Outcome() const { return _outcome; }

    // Adds the one installer that binds the started backend, then runs the root context.
    void CreateRootContext(std::shared_ptr<IFirebaseService> firebaseService);

  protected:
    void Start() override;

  private:
    struct Refs {
        engine::scene::Handle<GameInitializer> self;
        engine::scene::Handle<engine::ui::CanvasGroup> canvasGroup;
        engine::scene::Handle<GdprPanelView> gdprPanelView;
        engine::scene::Handle<engine::ui::Text> idText;
        engine::scene::Handle<SceneContext> rootContext;
    };

    static engine::task::Task<> LoadNormal(Refs refs, std::shared_ptr<StartupOutcome> outcome);

    engine::scene::Handle<engine::ui::CanvasGroup> _canvasGroup;
    engine::scene::Handle<GdprPanelView> _gdprPanelView;
    engine::scene::Handle<engine::ui::Text> _idText;
    engine::scene::Handle<SceneContext> _rootContext;
    std::shared_ptr<StartupOutcome> _outcome = std::make_shared<StartupOutcome>();
};

}  // namespace qf
