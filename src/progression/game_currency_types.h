#pragma once
// The amounts the player holds: two currencies and two energies. The value names are
// part of stored keys ("PlayerCurrency_" + name).
#include "platform/engine/enum_names.h"

namespace progression {

enum class GameCurrencyTypes {
  Soft = 0,               // soft currency
  Hard = 1,               // the coins collected in races and paid for wins
  Energy = 2,             // race energy; full above 14
  RandomLevelEnergy = 3,  // plays of the race randomiser; full above 2
  Count = 4,              // number of kinds; never stored
};

}  // namespace progression

#define SK_CURRENCY(V) SK_ENUM_VALUE(progression::GameCurrencyTypes, V)
SK_ENUM_NAMES(progression::GameCurrencyTypes, SK_CURRENCY(Soft), SK_CURRENCY(Hard),
              SK_CURRENCY(Energy), SK_CURRENCY(RandomLevelEnergy), SK_CURRENCY(Count));
#undef SK_CURRENCY
