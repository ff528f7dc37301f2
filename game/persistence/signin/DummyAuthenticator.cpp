/*
 * Yields a null user without awaiting anything or changing the stored state.
 */
#include "game/persistence/signin/DummyAuthenticator.h"

namespace qf {

engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> DummyAuthenticator::SignIn() {
    co_return nullptr;
}

}  // namespace qf
