#pragma once
// A fresh in-memory preferences store and an empty value store for each test.
#include <gtest/gtest.h>

#include "core/prefs_value_handler.h"
#include "platform/storage/preferences_store.h"

namespace core_test {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::PrefsValueHandler::ResetForTests();
    platform::SetCurrentPreferences(&store);
  }
  void TearDown() override {
    core::PrefsValueHandler::ResetForTests();
    platform::SetCurrentPreferences(nullptr);
  }

  platform::PreferencesStore store;
};

}  // namespace core_test
