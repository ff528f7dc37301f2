/*
 * Keeps one weapon of the list visible: selecting hides them all, then shows the chosen one. Empty
 * handles are skipped.
 */
#include "game/gameplay/weapons/CharacterWeaponView.h"

#include <cstddef>

#include "engine/scene/GameObject.h"
#include "game/gameplay/weapons/WeaponView.h"

namespace qf {

void CharacterWeaponView::DescribeFields(engine::scene::FieldList<CharacterWeaponView>& fields) {
    fields.Add("_availableWeapons", &CharacterWeaponView::_availableWeapons)
        .Add("_selectedWeapon", &CharacterWeaponView::_selectedWeapon);
}

void CharacterWeaponView::SelectWeapon(int index) {
    // A negative index casts to a huge size_t, so at() throws for it too, before any weapon is
    // hidden.
    const auto& chosen = _availableWeapons.at(static_cast<std::size_t>(index));
    for (const auto& weapon : _availableWeapons) {
        if (WeaponView* view = weapon.Get()) view->GetGameObject().SetActive(false);
    }
    _selectedWeapon = chosen;
    if (WeaponView* view = chosen.Get()) view->GetGameObject().SetActive(true);
}

}  // namespace qf
