#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace qf {

class WeaponView;

// The weapons a character carries and the one it holds.
//
// Authored fields: "_availableWeapons", "_selectedWeapon".
class CharacterWeaponView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<CharacterWeaponView>& fields);

    WeaponView* SelectedWeapon() const noexcept { return _selectedWeapon.Get(); }
    const std::vector<engine::scene::Handle<WeaponView>>& AvailableWeapons() const noexcept {
        return _availableWeapons;
    }

    // Shows only that weapon and holds it. Throws std::out_of_range for an index past the list.
    void SelectWeapon(int index);

  private:
    std::vector<engine::scene::Handle<WeaponView>> _availableWeapons;
    engine::scene::Handle<WeaponView> _selectedWeapon;
};

}  // namespace qf
