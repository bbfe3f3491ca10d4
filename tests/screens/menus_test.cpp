// The menus from their shipped templates: the tab bar's offered tabs and selection, the
// settings switches (what they store and which sounds they silence), the language step
// and the small tutorials shown once each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "fx/haptics_manager.h"
#include "localisation/loc_manager.h"
#include "localisation/loc_test_support.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "screens/mini_ftue.h"
#include "screens/screen_main_menu.h"
#include "screens/screen_settings.h"
#include "screens/screen_store.h"
#include "screens/super_power_pack.h"
#include "support/shipped_content.h"
#include "ui/animated_button.h"
#include "ui/event_system.h"
#include "ui/screen_manager.h"
#include "ui/tab_group.h"
#include "ui/ui_animator.h"

namespace menustest {
namespace {
using namespace platform;
using screens::ScreenSettings;
using ui::MainMenuTabs;
using ui::ScreenType;

// Runs the menu screens on test content filled with copies of the shipped files they need, so the
// tests see the real layouts and can still add files of their own. The constructor writes
// templates, data and the text table, starts the localisation manager, and then makes the
// ScreenManager through which Load brings in one screen by its type. Tests press buttons or call a
// screen's event methods, then read back tab states, stored preferences, category volumes and
// which panels are active. Audio and haptics keep static state, so both are reset before a test
// begins.
class MenusTest : public loctest::LocManagerTest {
 protected:
  MenusTest() {
    for (const char* name : {"ScreenMainMenu", "ScreenRaceSelect", "ScreenBeanSelect",
                             "ScreenGoals", "ScreenStore", "ScreenSettings"}) {
      const std::string file = std::string("templates/screens/") + name + ".json";
      content.Write(file, testsupport::ReadShipped(file));
    }
    content.Write("templates/ui/GoalEntry.json",
                  testsupport::ReadShipped("templates/ui/GoalEntry.json"));
    for (const char* file :
         {"data/rewards/FreeGemsPack.json", "data/rewards/FreeCoinPack.json",
          "data/rewards/GemBundlePack.json", "data/ui/ui_atlas.json", "data/ui/currency_icons.json",
          "data/ui/bean_icons.json", "data/Localisation/French_FontOverride.json",
          "data/Localisation/German_FontOverride.json"})
      content.Write(file, testsupport::ReadShipped(file));
    // The text table has to be written before StartManager below, so that the manager finds it
    // when it starts.
    WriteTable(testsupport::ReadShipped("CSVs/Loc_Strings.txt"));
    Audio::Reset();
    fx::HapticsManager::ResetState();
    StartManager();
    Object* root = Object::Create("Screens");
    manager = root->AddComponent<ui::ScreenManager>();
    root->AddComponent<ui::EventSystem>();
  }
  // The switches change volumes in static Audio state, so they are put back for tests that run
  // after this one.
  ~MenusTest() override { Audio::Reset(); }

  // The enum value's name is also the template's name: ScreenType::ScreenStore loads
  // screens/ScreenStore. A screen can be loaded this way only if the constructor, or the test
  // itself, has written its template into the content first.
  template <class T>
  T* Load(ScreenType type) {
    manager->LoadScreen(type, TemplateRef{"screens/" + std::string(EnumName(type))});
    return manager->GetScreen<T>(type);
  }

  ui::ScreenManager* manager = nullptr;
};

// No case names a flag for goals, the fourth entry: it comes out on exactly where Race is set.
// Race with Store gives on, off, on, on in bar order, while Beans with Store gives off, on, on,
// off.
TEST_F(MenusTest, TheTabsOfferedFollowTheirFlagsAndTheGoalsTabFollowsTheRaceTab) {
  auto* menu = Load<screens::ScreenMainMenu>(ScreenType::ScreenMainMenu);
  ASSERT_NE(menu, nullptr);
  ui::TabGroup* bar = menu->tabGroup.Get();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->tabButtons.size(), 4u) << "race, beans, store, goals";
  struct Case {
    MainMenuTabs tabs;
    bool race, beans, store, goals;
  };
  const Case cases[] = {
      {MainMenuTabs::All, true, true, true, true},
      {MainMenuTabs::Race | MainMenuTabs::Store, true, false, true,
       true},  // before the bean tutorial
      {MainMenuTabs::Beans | MainMenuTabs::Store, false, true, true, false},
      {MainMenuTabs::None, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tabs));
    bar->SetTabsEnabled(c.tabs);
    const bool expected[] = {c.race, c.beans, c.store, c.goals};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const ui::TabGroup::TabScreenData& entry = bar->tabButtons[i];
      EXPECT_EQ(bar->IsTabEnabled(i), expected[i]);
      EXPECT_EQ(entry.Button->GetButton()->Interactable(), expected[i]);
      EXPECT_EQ(entry.TargetIcon->SpriteName(),
                expected[i] ? entry.EnabledIcon : entry.DisabledIcon);
      // The selected entry can wear its selected colour, which is neither of the two compared
      // here, so it is left out.
      if (i != bar->SelectedIndex()) {
        EXPECT_EQ(entry.TargetImage->GetColor(),
                  expected[i] ? entry.DeselectedColor : entry.DisabledColor);
      }
    }
    // The mask reads back just as it was set. With Race and Store the goals entry is on as well,
    // yet nothing is added to the mask for it.
    EXPECT_EQ(bar->EnabledTabs(), c.tabs);
  }
  // Pins the numeric value of the joined flags, so renumbering the enum in a way that changes this
  // union fails here.
  EXPECT_EQ(ui::TabGroup::CombineFlags({MainMenuTabs::Race, MainMenuTabs::Store}),
            static_cast<MainMenuTabs>(5));
}

TEST_F(MenusTest, PressingATabSelectsItOnceAndAskForItsScreen) {
  auto* menu = Load<screens::ScreenMainMenu>(ScreenType::ScreenMainMenu);
  ASSERT_NE(menu, nullptr);
  ui::TabGroup* bar = menu->tabGroup.Get();
  ASSERT_NE(bar, nullptr);
  bar->SetTabsEnabled(MainMenuTabs::Race | MainMenuTabs::Store);
  std::vector<ScreenType> asked;
  // Records each event in order, so a press that wrongly raised one would show as an extra
  // element. The three presses below must leave exactly one.
  bar->OnTabSelected.Subscribe([&](ScreenType type) { asked.push_back(type); });
  Frames(1);  // the bar's first frame selects its first tab
  ASSERT_EQ(bar->SelectedIndex(), 0);

  bar->tabButtons[3].Button->GetButton()->Press();  // goals
  bar->tabButtons[3].Button->GetButton()->Press();  // again: already selected
  bar->tabButtons[1].Button->GetButton()->Press();  // beans: not offered, no press
  EXPECT_EQ(asked, std::vector<ScreenType>{ScreenType::ScreenGoals});
  EXPECT_EQ(bar->SelectedIndex(), 3);
  // These are references into tabButtons, not copies, so the later checks on race see its current
  // colours. They hold only as long as the vector is not resized.
  const ui::TabGroup::TabScreenData& goals = bar->tabButtons[3];
  const ui::TabGroup::TabScreenData& race = bar->tabButtons[0];
  EXPECT_EQ(goals.TargetImage->GetColor(), goals.SelectedColor);
  EXPECT_TRUE(goals.ObjectToToggle->ActiveSelf());
  EXPECT_EQ(race.TargetImage->GetColor(), race.DeselectedColor);
  EXPECT_FALSE(race.ObjectToToggle->ActiveSelf());

  // The flow showing the race tab focuses it; the disabled beans tab keeps its look.
  bar->EnableTabScreen(ScreenType::ScreenRaceSelect);
  EXPECT_EQ(bar->SelectedIndex(), 0);
  // Selecting a tab by code raises the same event as a press, so a listener cannot tell the two
  // apart.
  EXPECT_EQ(asked.back(), ScreenType::ScreenRaceSelect);
  EXPECT_EQ(race.TargetImage->GetColor(), race.SelectedColor);
  EXPECT_EQ(bar->tabButtons[1].TargetImage->GetColor(), bar->tabButtons[1].DisabledColor);
  // Offering the tabs again keeps the selected tab's colour.
  bar->SetTabsEnabled(MainMenuTabs::All);
  EXPECT_EQ(race.TargetImage->GetColor(), race.SelectedColor);
}

TEST_F(MenusTest, AnAnimatedButtonPlaysItsAnimatorsInGroupWhenClickedAndOnlyThen) {
  Object* target = Object::Create("Target");
  auto* rect = target->AddComponent<RectTransform>();
  Object* owner = Object::Create("Tab");
  // The owner stays inactive while it is put together, so that its components start with the
  // button, the animator and the animation data already in place.
  owner->SetActive(false);
  auto* button = owner->AddComponent<Button>();
  auto* animator = owner->AddComponent<ui::UIAnimator>();
  ui::UIAnimator::AnimationData move;
  move.rectTransform = rect;
  move.animationType = ui::UIAnimationType::MoveAnchorX;
  // The move has to be over within the 20 frames run after a click; a longer duration would need
  // more frames before the position is compared with 100.
  move.duration = 0.1f;
  move.from = Vector3(0, 0, 0);
  move.to = Vector3(100, 0, 0);
  animator->inAnimationData.push_back(move);
  owner->AddComponent<ui::AnimatedButton>();  // finds the animator on its object
  owner->SetActive(true);
  Frames(20);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0.0f) << "nothing before a click";
  button->Press();
  Frames(20);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 100.0f);
  button->SetInteractable(false);
  // The first click left the position at 100, where a second run would end too. Putting it back to
  // 0 is what lets the last check tell no run from a repeated one.
  rect->SetAnchoredPosition(Vector2(0, 0));
  button->Press();
  Frames(20);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0.0f)
      << "a button that cannot be pressed plays nothing";
}

TEST_F(MenusTest, SwitchesStoreTheirChoiceAndSilenceTheirSounds) {
  // The switches work on the volumes of categories, not of single sounds, so each sound is given a
  // category first. VolumeOf then shows the effect on one sound.
  Audio::SetSoundCategory("Mus_MainMenu", "Music");
  Audio::SetSoundCategory("UI_Tick", "UI");
  Audio::SetSoundCategory("Footstep", "SFX");
  // Music was switched off in an earlier game.
  core::PrefsValueHandler::SetInt(core::GameConsts::Prefs::MusicOn, -1);
  auto* settings = Load<ScreenSettings>(ScreenType::ScreenSettings);
  ASSERT_NE(settings, nullptr);
  Frames(1);  // the choices are read and applied before the first update
  ASSERT_NE(settings->MusicData(), nullptr);
  ASSERT_NE(settings->AudioData(), nullptr);
  ASSERT_NE(settings->HapticsData(), nullptr);
  EXPECT_FALSE(settings->MusicData()->IsOn);
  EXPECT_EQ(Audio::CategoryVolume("Music"), 0.0f) << "stored off: silent from the start";
  EXPECT_EQ(Audio::CategoryVolume("UI"), 1.0f);
  EXPECT_EQ(settings->MusicData()->Icon->SpriteName(), "icon_music_off");

  settings->ButtonEvent_ToggleSound();
  // Sound and music store 1 for on and -1 for off, so the default of 0 passed to GetInt stands for
  // neither choice and a key never written fails the check.
  EXPECT_EQ(core::PrefsValueHandler::GetInt(core::GameConsts::Prefs::SoundOn, 0), -1);
  for (const char* category : {"UI", "SFX", ""})
    EXPECT_EQ(Audio::CategoryVolume(category), 0.0f) << category;
  EXPECT_EQ(Audio::VolumeOf("Footstep"), 0.0f);

  // Music has been silent since the start, so turning it on while the sound is off is what shows
  // that the two switches do not depend on each other.
  settings->ButtonEvent_ToggleMusic();
  EXPECT_EQ(core::PrefsValueHandler::GetInt(core::GameConsts::Prefs::MusicOn, 0), 1);
  EXPECT_EQ(Audio::CategoryVolume("Music"), 1.0f) << "music on, sound still off";
  EXPECT_EQ(Audio::CategoryVolume("UI"), 0.0f);

  // A device without haptics may report them as disabled, so the check lets that pass. The stored
  // choice is tested on either kind of device.
  ASSERT_TRUE(fx::HapticsManager::IsHapticsEnabled() || !fx::HapticsManager::DeviceValid());
  settings->ButtonEvent_ToggleHaptics();
  // Haptics store 0 for off, unlike the -1 of the other two. Reading with a default of 1 makes a
  // missing key fail instead of passing as off.
  EXPECT_EQ(core::PrefsValueHandler::GetInt(core::GameConsts::Prefs::HapticsOn, 1), 0);
  EXPECT_FALSE(settings->HapticsData()->IsOn);
  EXPECT_EQ(core::PrefsValueHandler::GetInt(core::GameConsts::Prefs::SoundOn, 0), -1)
      << "vibration leaves the sound's choice alone";

  // The switch's own button does the same.
  settings->ButtonEvent_ToggleSound();
  // The call above turned the sound back on, so this press must turn it off again. The stored -1
  // shows both that the button is wired and that entry 1 belongs to the sound.
  settings->settingsData[1].Button->GetComponent<Button>()->Press();
  EXPECT_EQ(core::PrefsValueHandler::GetInt(core::GameConsts::Prefs::SoundOn, 0), -1);
}

TEST_F(MenusTest, TheLanguageStepsThroughTheLanguagesTheFontCanShowAndIsStored) {
  auto* settings = Load<ScreenSettings>(ScreenType::ScreenSettings);
  ASSERT_NE(settings, nullptr);
  using localisation::LocLanguages;
  // The order matters as well as the content, because the button steps through the languages in
  // this order.
  EXPECT_EQ(ScreenSettings::OfferedLanguages(),
            (std::vector<LocLanguages>{LocLanguages::English, LocLanguages::French,
                                       LocLanguages::German}));
  // The walk starts from English, so the first step gives French and the third wraps from German,
  // the last in the list, back to English.
  const LocLanguages expected[] = {LocLanguages::French, LocLanguages::German,
                                   LocLanguages::English};
  for (LocLanguages language : expected) {
    settings->ButtonEvent_NextLanguage();
    EXPECT_EQ(localisation::LocManager::Instance()->CurrentLanguage(), language);
    // The choice is stored as the enum's number, so renumbering LocLanguages would change the
    // meaning of choices already saved.
    EXPECT_EQ(core::PrefsValueHandler::GetInt(localisation::LocManager::prefsKey, -1),
              static_cast<int>(language));
  }
  EXPECT_EQ(localisation::LocManager::Get(localisation::LocIDs::Current_Language_Name), "English");
}

TEST_F(MenusTest, TheStoresSuperPowerPacksOpenByTheRaceReachedEachTimeTheTabShows) {
  // Only this test needs the pack template and its data, so they are written here, before the
  // store is loaded.
  content.Write("templates/ui/SuperPowerPack.json",
                testsupport::ReadShipped("templates/ui/SuperPowerPack.json"));
  for (const char* file :
       {"data/rewards/PowerPackTeleport.json", "data/rewards/PowerPackTelekinesisHover.json",
        "data/rewards/PowerPackPsychicVision.json", "data/ui/power_icons.json"})
    content.Write(file, testsupport::ReadShipped(file));
  // RaceId counts from 0 while the races named in these comments count from 1, so 4 is race 5 and
  // the 6 stored later is race 7.
  core::PrefsValueHandler::SetInt("RaceId", 4);  // race 5: no power sells yet
  auto* store = Load<screens::ScreenStore>(ScreenType::ScreenStore);
  ASSERT_NE(store, nullptr);
  const Transform* row = store->superPowerPackContainer.Get();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->ChildCount(), 3u) << "teleport, hover and psychic vision";
  // Builds one letter per pack in row order. L stands for everything that is not Unlocked,
  // including a child without a SuperPowerPack, so a broken pack cannot pass as open.
  const auto states = [&] {
    std::string out;
    for (size_t i = 0; i < row->ChildCount(); ++i) {
      const auto* pack = row->GetChild(i)->GetObject().GetComponent<screens::SuperPowerPack>();
      out += pack && pack->CurrentState() == screens::SuperPowerPackState::Unlocked ? 'U' : 'L';
    }
    return out;
  };
  store->Enable();
  Frames(2);  // the packs start
  EXPECT_EQ(states(), "LLL");
  store->Disable();
  core::PrefsValueHandler::SetInt("RaceId", 6);  // race 7 reached while the tab was hidden
  // The race changed while the store was disabled, and no frame runs between this call and the
  // check, so the states have to be renewed within Enable itself.
  store->Enable();
  EXPECT_EQ(states(), "UUL") << "teleport from race 6, hover from 7, psychic vision from 8";
}

TEST_F(MenusTest, EachSmallTutorialShowsOnceInOrder) {
  Object* root = Object::Create("Menu");
  Object* hierarchy = Object::Create("Tutorials", &root->GetTransform());
  std::vector<Object*> panels;
  for (const char* name : {"First", "Second", "Third"})
    panels.push_back(Object::Create(name, &hierarchy->GetTransform()));
  // The key is a prefix followed by the panel's path from the root object, so renaming or moving a
  // panel changes its key and makes a tutorial already seen count as new.
  EXPECT_EQ(screens::MiniFTUE::GetPrefsKey(*panels[1]), "MiniFTUE_Shown_Menu/Tutorials/Second");
  core::PrefsValueHandler::SetInt(screens::MiniFTUE::GetPrefsKey(*panels[0]), 1);  // seen before

  Object* owner = Object::Create("Owner");
  // Kept inactive until the hierarchy and the panels are set, since enabling the component is what
  // picks the first panel to show.
  owner->SetActive(false);
  auto* tutorial = owner->AddComponent<screens::MiniFTUE>();
  tutorial->ftueHierarchy = hierarchy;
  for (Object* panel : panels) tutorial->ftues.emplace_back(panel);
  owner->SetActive(true);  // enabled: the first panel not yet seen
  EXPECT_EQ(tutorial->CurrentFTUE(), panels[1]);
  EXPECT_TRUE(hierarchy->ActiveSelf());
  EXPECT_FALSE(panels[0]->ActiveSelf());
  EXPECT_TRUE(panels[1]->ActiveSelf());
  EXPECT_FALSE(panels[2]->ActiveSelf());

  // Completing stores the panel's key, hides the whole hierarchy and clears the current panel. It
  // does not go on to the next one; that waits for Show.
  tutorial->MiniFTUEComplete();
  EXPECT_EQ(core::PrefsValueHandler::GetInt(screens::MiniFTUE::GetPrefsKey(*panels[1]), 0), 1);
  EXPECT_FALSE(hierarchy->ActiveSelf());
  EXPECT_EQ(tutorial->CurrentFTUE(), nullptr);

  // The first panel was marked as seen before the start and the second has just been completed, so
  // Show passes over both and opens the third.
  tutorial->Show();
  EXPECT_EQ(tutorial->CurrentFTUE(), panels[2]);
  tutorial->MiniFTUEComplete();
  tutorial->Show();
  EXPECT_EQ(tutorial->CurrentFTUE(), nullptr) << "all seen: nothing opens";
  EXPECT_FALSE(hierarchy->ActiveSelf());

  // The capture must exist before the call whose message it counts. All panels are done by now, so
  // completing again logs one error.
  LogCapture errors;
  tutorial->MiniFTUEComplete();
  EXPECT_EQ(errors.Count(LogLevel::Error), 1) << "completing with no panel shown";
}

}  // namespace
}  // namespace menustest
