#pragma once

#include "engine/task/Task.h"

namespace qf {

class IInAppReviewService {
  public:
    virtual ~IInAppReviewService() = default;

    // True when the review flow ran without an error; the store may still have shown nothing.
    virtual engine::task::Task<bool> TryRequestReview() = 0;
};

}  // namespace qf
