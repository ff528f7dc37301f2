#pragma once

#include <string>

#include "engine/services/IStore.h"

struct SDL_Window;

namespace engine::render {

// The store's confirm step in the window: a modal message box over the game window asking to buy
// the product at its price. The game stands still while it is open, as under a platform store's
// own sheet.
class StoreConfirmationDialog : public services::IStorePurchaseConfirmation {
  public:
    explicit StoreConfirmationDialog(SDL_Window* window) : _window(window) {}

    task::Task<bool> Confirm(std::string storeId, std::string priceText) override;

    // The message the box shows.
    static std::string Message(const std::string& storeId, const std::string& priceText);

  private:
    SDL_Window* _window;
};

}  // namespace engine::render
