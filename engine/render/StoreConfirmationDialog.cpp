/*
 * Asks the player to approve a purchase in a blocking SDL message box and returns the answer as a
 * task result, with a box that cannot be shown counting as a refusal.
 */
#include "engine/render/StoreConfirmationDialog.h"

#include <SDL.h>

#include "engine/device/Console.h"

namespace engine::render {

// "gems" with "$1" gives "Buy gems for $1?"; an empty price gives "Buy gems?".
std::string StoreConfirmationDialog::Message(const std::string& storeId, const std::string& priceText) {
    return "Buy " + storeId + (priceText.empty() ? std::string() : " for " + priceText) + "?";
}

task::Task<bool> StoreConfirmationDialog::Confirm(std::string storeId, std::string priceText) {
    // Kept in a local because the box data holds only a pointer to its characters.
    const std::string message = Message(storeId, priceText);
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Buy"},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,
                                  _window,
                                  "Confirm purchase",
                                  message.c_str(),
                                  SDL_arraysize(buttons),
                                  buttons,
                                  nullptr};
    int chosen = 0;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        // No way to ask: a purchase nobody confirmed is no purchase.
        device::Console::Error(std::string("The purchase dialog cannot be shown: ") + SDL_GetError());
        co_return false;
    }
    // Only the Buy button's id, 1, is consent.
    co_return chosen == 1;
}

}  // namespace engine::render
