/*
 * Gives the base power its copying, its link to a racer and its item check, which derived powers
 * steer by overriding SuperPower().
 */
#include "powers/super_powers_data.h"

namespace powers {

std::unique_ptr<SuperPowersData> SuperPowersData::Clone() const {
  return std::make_unique<SuperPowersData>(*this);
}

void SuperPowersData::Initialise(course::ICourseCharacter& character) {
  owningCharacter = &character;
}

bool SuperPowersData::CanCharacterInteractWithPathItem(
    const course::InteractablePathItemBase& item) const {
  return !item.DoesSuperPowerIgnoreThisItem(SuperPower());
}

}  // namespace powers
