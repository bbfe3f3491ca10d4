#pragma once
// The device's language, as the game chooses its starting language from it: the
// system's locale name read as a language (SystemLanguage), then mapped to one of the
// game's languages. Chinese without a script or region says nothing about which
// characters the player reads, so it counts as a language the game does not have.
#include <string_view>

#include "localisation/loc_languages.h"
#include "platform/engine/enum_names.h"

namespace localisation {

enum class SystemLanguage {
  Unknown = 0,
  Arabic,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  English,
  French,
  German,
  Italian,
  Japanese,
  Korean,
  Portuguese,
  Russian,
  Spanish,
  Thai,
  Other,
};

// A locale name ("fr_FR.UTF-8", "pt-BR", "zh_Hant_TW", "zh-CN") as a language: the
// letters before the first '_', '-', '.' or '@', any case; for Chinese the script (Hans,
// Hant) or else the region (CN and SG simplified; TW, HK and MO traditional) decides.
// "", "C" and "POSIX" are Unknown; a language the game does not list is Other.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The game's language for a system language; English for every language the game does
// not have, unspecified Chinese included.
LocLanguages LanguageForSystemLanguage(SystemLanguage language);

}  // namespace localisation

#define SK_SYSTEM_LANGUAGE(V) SK_ENUM_VALUE(localisation::SystemLanguage, V)
SK_ENUM_NAMES(localisation::SystemLanguage, SK_SYSTEM_LANGUAGE(Unknown), SK_SYSTEM_LANGUAGE(Arabic),
              SK_SYSTEM_LANGUAGE(Chinese), SK_SYSTEM_LANGUAGE(ChineseSimplified),
              SK_SYSTEM_LANGUAGE(ChineseTraditional), SK_SYSTEM_LANGUAGE(English),
              SK_SYSTEM_LANGUAGE(French), SK_SYSTEM_LANGUAGE(German), SK_SYSTEM_LANGUAGE(Italian),
              SK_SYSTEM_LANGUAGE(Japanese), SK_SYSTEM_LANGUAGE(Korean),
              SK_SYSTEM_LANGUAGE(Portuguese), SK_SYSTEM_LANGUAGE(Russian),
              SK_SYSTEM_LANGUAGE(Spanish), SK_SYSTEM_LANGUAGE(Thai), SK_SYSTEM_LANGUAGE(Other));
#undef SK_SYSTEM_LANGUAGE
