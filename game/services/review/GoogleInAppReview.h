#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/services/IInAppReview.h"
#include "game/foundation/logging/ILogger.h"
#include "game/services/review/IInAppReviewService.h"

namespace qf {

// The store's rating dialog over the game, through the platform's review manager (the local
// stand-in on the desktop).
class GoogleInAppReview : public IInAppReviewService, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IInAppReviewService, engine::di::IInitializable>;

    explicit GoogleInAppReview(std::shared_ptr<ILogger> logger);

    // Creates the review manager.
    void Initialize() override;
    engine::task::Task<bool> TryRequestReview() override;

  private:
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<engine::services::IInAppReview> _reviewManager;
};

// Answers true at once, for platforms without a store review.
class DummyInAppReview : public IInAppReviewService {
  public:
    using Interfaces = std::tuple<IInAppReviewService>;

    explicit DummyInAppReview(std::shared_ptr<ILogger> logger)
        : _logger(logger->SetTag("DummyInAppReview")) {}

    engine::task::Task<bool> TryRequestReview() override { co_return true; }

  private:
    std::shared_ptr<ILogger> _logger;
};

// Binds the review service of the root context.
class InAppReviewInstaller {
  public:
    void InstallBindings(engine::di::Container& container);
};

}  // namespace qf
