#pragma once
// BeanData: one bean as designers describe it (content/data/beans/NAME.json): which bean
// it is, its price and the race at which it unlocks, what the racer wearing it takes
// (speed, death linger time, body, super power) and what the unlock announcement shows.
// Its name and description are string-table lines (by LocIDs name), its icon a picture of
// the bean icon atlas, and `superPower` names the power that is the bean's own (the bean
// a super power card recommends); `superPowerData` is that power's asset once powers
// exist as content.
#include <string>

#include "course/super_power_type.h"
#include "localisation/loc_ids.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/template_ref.h"
#include "platform/math/vector3.h"
#include "powers/super_powers_data.h"
#include "progression/bean.h"
#include "progression/game_currency_types.h"
#include "ui/sprite_ref.h"

namespace progression {

struct BeanData {
  struct CostData {
    int amount = 0;
    GameCurrencyTypes type = GameCurrencyTypes::Soft;

    static void DescribeFields(platform::FieldTable<CostData>& t) {
      t.Add("amount", &CostData::amount).Add("type", &CostData::type);
    }
  };

  Bean character = Bean::None;  // one bit
  bool isOwnedByDefault = false;
  ui::SpriteRef icon;
  ui::SpriteRef mapIcon;  // shown on the race progress bar
  localisation::LocIDs beanName = localisation::LocIDs::None;
  localisation::LocIDs beanDescription = localisation::LocIDs::None;
  // The race number (race index + 1) at which the bean unlocks; -1 from the start.
  int unlockLevel = -1;
  CostData cost;
  float baseMovementSpeed = 9.0f;
  float deathLingerDuration = 2.5f;  // seconds
  platform::TemplateRef playerBody;  // the body the wearing racer shows
  course::SuperPowerType superPower = course::SuperPowerType::NONE;  // the bean's own power
  platform::DataRef<powers::SuperPowersData> superPowerData;         // its asset; may be empty
  std::string rewardData;  // what the unlock announcement shows, by name
  platform::Vector3 bodyOffset;

  Bean Character() const { return character; }
  bool IsOwnedByDefault() const { return isOwnedByDefault; }
  localisation::LocIDs Name() const { return beanName; }
  localisation::LocIDs BeanDescription() const { return beanDescription; }
  // The bean's value name ("Botch").
  std::string BeanName() const { return platform::EnumName(character); }

  static void DescribeFields(platform::FieldTable<BeanData>& t) {
    t.Add("character", &BeanData::character)
        .Add("isOwnedByDefault", &BeanData::isOwnedByDefault)
        .Add("icon", &BeanData::icon)
        .Add("mapIcon", &BeanData::mapIcon)
        .Add("beanName", &BeanData::beanName)
        .Add("beanDescription", &BeanData::beanDescription)
        .Add("unlockLevel", &BeanData::unlockLevel)
        .Add("cost", &BeanData::cost)
        .Add("baseMovementSpeed", &BeanData::baseMovementSpeed)
        .InRange(0, 10000)
        .Add("deathLingerDuration", &BeanData::deathLingerDuration)
        .InRange(0, 60)
        .Add("playerBody", &BeanData::playerBody)
        .Add("superPower", &BeanData::superPower)
        .Add("superPowerData", &BeanData::superPowerData)
        .Add("rewardData", &BeanData::rewardData)
        .Add("bodyOffset", &BeanData::bodyOffset);
  }
};

}  // namespace progression
