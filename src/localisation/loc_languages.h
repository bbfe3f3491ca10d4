/*
 * Fixes the two numberings the string table relies on: a language's number and its column, which
 * is one higher because the ID column comes first (German is 3, its column 4). The name tables at
 * the end let code turn both enumerations into text and back.
 */
#pragma once
// The game's languages (stored by number under "CurrentLanguage") and the string
// table's columns: the ID column, then one column per language in LocLanguages order.
#include "platform/engine/enum_names.h"

namespace localisation {

// The values run from 0 without gaps because they index the font override slots and are stepped
// through modulo kLanguageCount. Renumbering would change what an already stored choice means, and
// renaming a value changes the font override file name looked for.
enum class LocLanguages {
  English = 0,
  French = 1,
  Italian = 2,
  German = 3,
  Spanish = 4,
  Chinese_Simplified = 5,
  Chinese_Traditional = 6,
  Japanese = 7,
  Korean = 8,
  Brazilian_Portuguese = 9,
  Russian = 10,
  Thai = 11,
  Arabic = 12,
};

// Must match the number of LocLanguages values. It sets the highest accepted language, 13 - 1 = 12
// (Arabic), so a language added without raising it would be refused and skipped when cycling.
inline constexpr int kLanguageCount = 13;

// The table's column names, as its header line writes them.
struct Loc_StringsStats {
  struct Loc_StringsStat {
    enum class CSVColumns {
      ID = 0,
      ENGLISH = 1,
      FRENCH = 2,
      ITALIAN = 3,
      GERMAN = 4,
      SPANISH = 5,
      SIMPLIFIED_CHINESE = 6,
      TRADITIONAL_CHINESE = 7,
      JAPANESE = 8,
      KOREAN = 9,
      BRAZILIAN_PORTUGUESE = 10,
      RUSSIAN = 11,
      THAI = 12,
      ARABIC = 13,
    };
  };
};

// The extra one is the ID column: 13 + 1 = 14 columns, numbered 0 to 13.
inline constexpr int kTableColumnCount = kLanguageCount + 1;

}  // namespace localisation

#define SK_LOC_LANGUAGE(V) SK_ENUM_VALUE(localisation::LocLanguages, V)
// LoadFontOverrides walks these entries, so a language left out here would never have its override
// loaded.
SK_ENUM_NAMES(localisation::LocLanguages, SK_LOC_LANGUAGE(English), SK_LOC_LANGUAGE(French),
              SK_LOC_LANGUAGE(Italian), SK_LOC_LANGUAGE(German), SK_LOC_LANGUAGE(Spanish),
              SK_LOC_LANGUAGE(Chinese_Simplified), SK_LOC_LANGUAGE(Chinese_Traditional),
              SK_LOC_LANGUAGE(Japanese), SK_LOC_LANGUAGE(Korean),
              SK_LOC_LANGUAGE(Brazilian_Portuguese), SK_LOC_LANGUAGE(Russian),
              SK_LOC_LANGUAGE(Thai), SK_LOC_LANGUAGE(Arabic));
#undef SK_LOC_LANGUAGE

#define SK_LOC_COLUMN(V) \
  SK_ENUM_VALUE(localisation::Loc_StringsStats::Loc_StringsStat::CSVColumns, V)
SK_ENUM_NAMES(localisation::Loc_StringsStats::Loc_StringsStat::CSVColumns, SK_LOC_COLUMN(ID),
              SK_LOC_COLUMN(ENGLISH), SK_LOC_COLUMN(FRENCH), SK_LOC_COLUMN(ITALIAN),
              SK_LOC_COLUMN(GERMAN), SK_LOC_COLUMN(SPANISH), SK_LOC_COLUMN(SIMPLIFIED_CHINESE),
              SK_LOC_COLUMN(TRADITIONAL_CHINESE), SK_LOC_COLUMN(JAPANESE), SK_LOC_COLUMN(KOREAN),
              SK_LOC_COLUMN(BRAZILIAN_PORTUGUESE), SK_LOC_COLUMN(RUSSIAN), SK_LOC_COLUMN(THAI),
              SK_LOC_COLUMN(ARABIC));
#undef SK_LOC_COLUMN
