// Beans: the default and current bean, unlocking by race and the bean tutorial, the bots'
// choice of beans, and the shipped bean list.
#include "progression/bean_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/prefs_value_handler.h"
#include "platform/engine/content.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/template_ref.h"
#include "progression/fake_race_level.h"
#include "race/level_gameplay.h"
#include "race/scene_manager.h"
#include "racers/racers_test_support.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using powers::SuperPowerType;
using progression::Bean;
using progression::BeanData;
using progression::BeanManager;

// The test list: Botch owned by default; unlock levels 1, 3, 5, 7, 9 and -1 (from the start).
constexpr std::pair<const char*, int> kBeans[] = {{"Botch", 1},  {"Clod", 3},   {"Dunce", 5},
                                                  {"Mishap", 7}, {"Numpty", 9}, {"Stumble", -1}};

// Each bean's own super power.
constexpr std::pair<Bean, SuperPowerType> kOwnPowers[] = {
    {Bean::Botch, SuperPowerType::Quick},      {Bean::Clod, SuperPowerType::Invisibility},
    {Bean::Dunce, SuperPowerType::Lucky},      {Bean::Mishap, SuperPowerType::InpenetrableFlesh},
    {Bean::Numpty, SuperPowerType::FireProof}, {Bean::Stumble, SuperPowerType::ShockProof}};

// Looks the bean up in kOwnPowers; one without a row there, such as Bean::None, gives NONE. The
// fixture writes the test beans from this table and the shipped list is checked against it, so
// changing a row changes both.
SuperPowerType OwnPower(Bean bean) {
  for (const auto& [b, power] : kOwnPowers)
    if (b == bean) return power;
  return SuperPowerType::NONE;
}

// Gives the set in the form the preferences keep it, one bit per bean. A bean's bit is 1 shifted
// by its place in the list, so Botch and Stumble, places 0 and 5, make 1 | 32 = 33.
int Bits(std::initializer_list<Bean> beans) { return BeanManager::CombineBeans(beans); }

class BeanManagerTest : public testsupport::GameTest {
 protected:
  BeanManagerTest() {
    // Bean data is cached between loads, so beans read by an earlier test could stand in for the
    // files written below.
    DataRef<BeanData>::ClearCache();
    std::string list;
    for (const auto& [name, unlockLevel] : kBeans) {
      // Builds one JSON file per bean. Clod gets unlockLevel 3 and, by way of EnumFromName and
      // OwnPower, the super power Invisibility; Botch alone gets the isOwnedByDefault field.
      content.Write(std::string("data/beans/") + name + ".json",
                    std::string(R"({"character": ")") + name + R"(", "unlockLevel": )" +
                        std::to_string(unlockLevel) +
                        (std::string(name) == "Botch" ? R"(, "isOwnedByDefault": true)" : "") +
                        R"(, "superPower": ")" +
                        EnumName(OwnPower(EnumFromName<Bean>(name).value_or(Bean::None))) +
                        R"(", "cost": {"amount": 100, "type": "Soft"}})");
      // Appends a quoted reference such as "beans/Clod", with a comma before all but the first.
      // The order of kBeans is kept, and it has to be the bit order or the manager's template will
      // not load.
      list += std::string(list.empty() ? "" : ", ") + "\"beans/" + name + "\"";
    }
    // The template is written here but not instantiated, so a test can still change a bean's file
    // or the store before a manager exists.
    WriteTemplate(
        "managers/Beans",
        R"({"name": "Beans", "components": [{"type": "BeanManager", "fields": {"beanData": [)" +
            list + "]}}]}");
  }
  ~BeanManagerTest() override { DataRef<BeanData>::ClearCache(); }

  // A fresh run at race index `raceIndex`, with what the store holds.
  BeanManager* Start(int raceIndex) {
    // The race index goes into the store before the scene manager and the bean manager are
    // created, because unlocking at the start depends on it.
    store.SetInt("RaceId", raceIndex);
    Object::Create("Scenes")->AddComponent<race::SceneManager>();
    Object* made = Instantiate(TemplateRef{"managers/Beans"});
    return made ? made->GetComponent<BeanManager>() : nullptr;
  }
  // Forgets the run: the value store and the preferences store start empty.
  void ForgetEverything() {
    // Both managers are destroyed at once rather than at the end of a frame, so that the next
    // Start does not meet an instance of the old run.
    for (auto* m : FindObjectsOfType<BeanManager>()) DestroyImmediate(&m->GetObject());
    for (auto* s : FindObjectsOfType<race::SceneManager>()) DestroyImmediate(&s->GetObject());
    // The handler caches values, so emptying the store alone would let numbers from the last run
    // show up in the next one.
    core::PrefsValueHandler::ResetForTests();
    store.DeleteAll();
  }
  // Reads through the handler rather than the store, since a change may not have been written out
  // yet. A missing key reads as 0, the same as an empty set of beans.
  int Stored(const char* key) { return core::PrefsValueHandler::GetInt(key, 0); }
};

TEST_F(BeanManagerTest, FirstStartWearsTheDefaultBeanAndUnlocksTheFirstRacesBeans) {
  BeanManager* beans = Start(0);
  ASSERT_NE(beans, nullptr);
  // The fallback of -1 tells a key that was never written from a stored index 0; Stored would give
  // 0 for both.
  EXPECT_EQ(core::PrefsValueHandler::GetInt("CurrentBeanIndex", -1), 0);
  ASSERT_NE(beans->GetPlayerBeanData(), nullptr);
  EXPECT_EQ(beans->GetPlayerBeanData()->character, Bean::Botch);
  EXPECT_EQ(beans->GetDefaultBean(), Bean::Botch);
  // Race index 0 reaches unlock level 1, which is Botch, and -1 is below any race, so Stumble
  // comes too: 1 | 32 = 33.
  EXPECT_EQ(Stored("UnlockedBeans"), Bits({Bean::Botch, Bean::Stumble}))
      << "unlock levels 1 and -1";
  EXPECT_FALSE(BeanManager::IsFTUEActive());

  ForgetEverything();
  // Index 3 is Mishap. It is stored before the start, and it is kept although race index 0 is far
  // from Mishap's unlock level of 7.
  store.SetInt("CurrentBeanIndex", 3);
  beans = Start(0);
  EXPECT_EQ(beans->GetPlayerBeanData()->character, Bean::Mishap) << "a chosen bean is kept";
}

// Race indices count from 0 and unlock levels from 1, so index n unlocks the levels up to n + 1.
// Index 5 reaches level 6 and so takes in 1, 3 and 5. The tutorial needs a bean whose level is
// exactly n + 1: index 2 meets Clod's 3 and index 6 meets Mishap's 7, while index 1 meets none.
TEST_F(BeanManagerTest, UnlockingByRace) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> stored;
    int levelIndex;
    int unlocked, owned;
    bool tutorialActive;
    Bean tutorialBean;
  };
  // The owned column leaves out Botch, which is added in the check below. It is 0 where a bean is
  // merely unlocked, and holds the tutorial's bean where one is given.
  const Case cases[] = {
      {"the second race catches up the first race's bean",
       {},
       1,
       Bits({Bean::Botch, Bean::Stumble}),
       0,
       false,
       Bean::None},
      {"a jump past races catches up their beans, the one just before included",
       {{"HasCompletedBeanFTUE", 1}},
       5,
       Bits({Bean::Botch, Bean::Clod, Bean::Dunce, Bean::Stumble}),
       0,
       false,
       Bean::None},
      {"the first bean after the second race starts the tutorial and is given",
       {},
       2,
       Bits({Bean::Botch, Bean::Clod, Bean::Stumble}),
       Bits({Bean::Clod}),
       true,
       Bean::Clod},
      {"with the tutorial done a bean is unlocked, not given",
       {{"HasCompletedBeanFTUE", 1}},
       4,
       Bits({Bean::Botch, Bean::Clod, Bean::Dunce, Bean::Stumble}),
       0,
       false,
       Bean::None},
      {"with the tutorial running a bean is unlocked, not given",
       {{"FirstBeanRequireViewing", 1}, {"FTUEBean", 1}},
       4,
       Bits({Bean::Botch, Bean::Clod, Bean::Dunce, Bean::Stumble}),
       0,
       true,
       Bean::Clod},
      {"beans of skipped races are unlocked silently",
       {},
       6,
       Bits({Bean::Botch, Bean::Clod, Bean::Dunce, Bean::Mishap, Bean::Stumble}),
       Bits({Bean::Mishap}),
       true,
       Bean::Mishap},
  };
  for (const Case& c : cases) {
    ForgetEverything();
    store.SetInt("UnlockedBeans", 0);  // stored: the start leaves unlocking to the call below
    // These values must be in the store before Start, as the manager picks up a running or
    // completed tutorial when it starts.
    for (const auto& [key, value] : c.stored) store.SetInt(key, value);
    BeanManager* beans = Start(0);
    ASSERT_NE(beans, nullptr) << c.what;
    beans->SetBeansUnlockedForLevel(c.levelIndex);
    // For the jump to index 5 the mask is Botch 1, Clod 2, Dunce 4 and Stumble 32, together 39.
    EXPECT_EQ(Stored("UnlockedBeans"), c.unlocked) << c.what;
    // The bean owned by default is owned as soon as it is unlocked.
    EXPECT_EQ(Stored("OwnedBeans"), c.owned | Bits({Bean::Botch})) << c.what;
    EXPECT_EQ(BeanManager::IsFTUEActive(), c.tutorialActive) << c.what;
    // Without a tutorial there is no bean and the pointer is null; mapping that to Bean::None lets
    // one comparison serve both kinds of case.
    const BeanData* tutorialBean = BeanManager::FTUEBean();
    EXPECT_EQ(tutorialBean ? tutorialBean->character : Bean::None, c.tutorialBean) << c.what;
    if (c.tutorialActive) {
      // The key holds the bean's index in the list, not its bit: Clod is stored as 1 and Mishap as
      // 3, where their bits are 2 and 8. It is checked just for a running tutorial, because a
      // missing key would read as 0, which is Botch's index.
      EXPECT_EQ(Stored("FTUEBean"), beans->IndexOf(tutorialBean)) << c.what;
      EXPECT_EQ(Stored("FirstBeanRequireViewing"), 1) << c.what;
    }
  }
}

TEST_F(BeanManagerTest, AFirstStartLaterInTheGameCatchesUpAtOnce) {
  // The store is empty here, with no UnlockedBeans key, so the start itself unlocks. Index 2
  // reaches level 3, which is exactly Clod's, so Clod is also given and the tutorial begins
  // without a call to SetBeansUnlockedForLevel.
  BeanManager* beans = Start(2);
  ASSERT_NE(beans, nullptr);
  EXPECT_TRUE(BeanManager::IsUnlocked({Bean::Botch, Bean::Clod, Bean::Stumble}));
  EXPECT_TRUE(BeanManager::IsOwned(Bean::Clod));
  EXPECT_TRUE(BeanManager::IsFTUEActive());
}

TEST_F(BeanManagerTest, TheTutorialStartsEndsOnceAndIsResumedAtTheNextStart) {
  BeanManager* beans = Start(0);
  const BeanData* numpty = beans->GetBeanData(Bean::Numpty);
  // The tutorial is started directly, for a bean that race index 0 has not unlocked, so it does
  // not depend on the unlocking rules.
  BeanManager::ActivateBeanFTUE(numpty);
  EXPECT_TRUE(BeanManager::IsFTUEActive());
  // Numpty's place in the list is 4; its bit would be 16.
  EXPECT_EQ(Stored("FTUEBean"), 4);
  EXPECT_EQ(Stored("FirstBeanRequireViewing"), 1);
  core::PrefsValueHandler::SaveAllDirtyPrefs();

  ForgetEverything();
  // ForgetEverything has emptied the store, so the two keys a running tutorial leaves behind are
  // put back by hand. These two are enough for the next start to resume it with the right bean.
  store.SetInt("FirstBeanRequireViewing", 1);
  store.SetInt("FTUEBean", 4);
  Start(0);
  EXPECT_TRUE(BeanManager::IsFTUEActive()) << "resumed";
  ASSERT_NE(BeanManager::FTUEBean(), nullptr);
  EXPECT_EQ(BeanManager::FTUEBean()->character, Bean::Numpty);

  BeanManager::CompleteBeanFTUE();
  EXPECT_FALSE(BeanManager::IsFTUEActive());
  EXPECT_TRUE(BeanManager::HasCompletedFTUE());
  EXPECT_EQ(Stored("HasCompletedBeanFTUE"), 1);
  // Activating does not look at the completed mark, so the tutorial runs again. Completing does
  // look at it and returns without ending the tutorial, which is why it is still active below.
  BeanManager::ActivateBeanFTUE(numpty);
  BeanManager::CompleteBeanFTUE();
  EXPECT_TRUE(BeanManager::IsFTUEActive()) << "a tutorial completed once does not complete again";
}

TEST_F(BeanManagerTest, UnlockedAndOwnedSetsCombineByBits) {
  Start(0);
  // The start has unlocked Botch and Stumble, 33; Clod and Dunce add 2 and 4 and make 39. Buying
  // Clod next brings the owned set from 1 to 3.
  BeanManager::UnlockBean({Bean::Clod, Bean::Dunce});
  BeanManager::PurchaseBean(Bean::Clod);
  struct Case {
    // An initializer_list does not own its elements. The braces in the table below keep them alive
    // as long as the table itself; a list assigned to a Case later would not.
    std::initializer_list<Bean> beans;
    bool unlocked, owned;
  };
  const Case cases[] = {
      {{Bean::Clod}, true, true},
      {{Bean::Clod, Bean::Dunce}, true, false},
      {{Bean::Dunce, Bean::Mishap}, false, false},  // all of them, not any
      {{}, false, false},                           // an empty combination is nothing
  };
  for (const Case& c : cases) {
    // A combination counts when all its bits are set. Clod and Dunce make 6, and the owned 3
    // shares just bit 2 with it, so the pair is not owned. An empty combination is 0, which a
    // plain mask test would always accept, so it needs its own answer.
    EXPECT_EQ(BeanManager::IsUnlocked(c.beans), c.unlocked) << BeanManager::CombineBeans(c.beans);
    EXPECT_EQ(BeanManager::IsOwned(c.beans), c.owned) << BeanManager::CombineBeans(c.beans);
  }
  // Clod is already owned and setting its bit again changes nothing, so the total is Botch, Clod
  // and Stumble.
  BeanManager::PurchaseBean({Bean::Stumble, Bean::Clod});
  EXPECT_EQ(BeanManager::GetTotalBeansOwned(), 3) << "with the bean owned by default";
}

TEST_F(BeanManagerTest, MissingBeansAreReportedWithTheirErrors) {
  LogCapture log;
  // No manager has been created yet at this point; the fixture has just written its files. The
  // static call answers 0 and logs an error.
  EXPECT_EQ(BeanManager::GetTotalBeansOwned(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Unable to get total owned beans. Bean Manager instance is null"));

  // The component is added directly and its list filled by hand, because a template with Clod at
  // index 0 would be refused while loading. Neither bean is owned by default, which is what the
  // lookup below needs.
  auto* beans = Object::Create("Beans")->AddComponent<BeanManager>();
  std::vector<std::string> errors;
  beans->beanData = {DataRef<BeanData>::Load("beans/Clod", errors),
                     DataRef<BeanData>::Load("beans/Dunce", errors)};
  ASSERT_TRUE(errors.empty());
  // Drops what has been logged so far, so that the count at the end covers the two lookups alone.
  log.Clear();
  EXPECT_EQ(beans->GetDefaultBean(), Bean::None);
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "Invalid default bean. Make sure to have a bean that is owned by default"));
  // The list has two beans, so index 7 lies past its end and the lookup must give null instead of
  // reading there.
  core::PrefsValueHandler::SetInt("CurrentBeanIndex", 7);
  EXPECT_EQ(beans->GetPlayerBeanData(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(BeanManagerTest, BotsNeverWearThePlayersBeanNorEachOthers) {
  BeanManager* beans = Start(0);  // the player wears Botch
  // Five bots and the player need six beans, exactly the number in the list. By the last bot a
  // single bean is left, so any double would show up.
  progressiontest::FakeRaceLevel::Make(5, true);
  std::set<Bean> firstBotBeans;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    Random::InitState(seed);
    // The set starts anew for each seed with the player's bean in it; insert then reports false in
    // its second member for a bean already worn.
    std::set<Bean> taken{Bean::Botch};
    for (int bot = 0; bot < 5; ++bot) {
      const BeanData* chosen = beans->GetInitialAIBeanData(bot);
      ASSERT_NE(chosen, nullptr);
      EXPECT_TRUE(taken.insert(chosen->character).second)
          << "seed " << seed << ", bot " << bot << " got " << chosen->BeanName()
          << ", already worn";
      // The choice is also recorded for the bot, so later code can ask for it without drawing
      // again.
      EXPECT_EQ(beans->AIBean(bot), chosen->character);
    }
    firstBotBeans.insert(beans->AIBean(0));
  }
  // This also shows that picks of the last round do not block a new one. If the beans of bots 1 to
  // 4 still counted as worn, bot 0 would find just its own free and never change.
  EXPECT_GT(firstBotBeans.size(), 1u) << "the choice is random";

  Random::InitState(7);
  std::vector<Bean> first;
  for (int bot = 0; bot < 3; ++bot) first.push_back(beans->GetInitialAIBeanData(bot)->character);
  // The bots wear other beans before the first round than before the second, so equal picks mean
  // that the seed decides and not what was worn earlier.
  Random::InitState(7);
  for (int bot = 0; bot < 3; ++bot)
    EXPECT_EQ(beans->GetInitialAIBeanData(bot)->character, first[bot]) << "seeded";
}

TEST_F(BeanManagerTest, ABotGetsANewBeanWhenThePlayerTakesItsOwn) {
  BeanManager* beans = Start(0);
  // Four bots and the player wear five of the six beans, which leaves one unworn.
  progressiontest::FakeRaceLevel::Make(4, true);
  for (int bot = 0; bot < 4; ++bot) beans->GetInitialAIBeanData(bot);
  std::set<Bean> unworn;
  for (const auto& bean : beans->beanData) unworn.insert(bean->character);
  unworn.erase(Bean::Botch);
  for (int bot = 0; bot < 4; ++bot) unworn.erase(beans->AIBean(bot));
  // Asserted rather than expected, because the set's first element is read further down and must
  // exist.
  ASSERT_EQ(unworn.size(), 1u);

  const Bean taken = beans->AIBean(2);
  // The player moves to bot 2's bean and so gives up Botch. Bots 0, 1 and 3 and the player now
  // hold four beans, leaving Botch and the unworn one.
  core::PrefsValueHandler::SetInt("CurrentBeanIndex", beans->IndexOf(beans->GetBeanData(taken)));
  for (uint32_t seed = 0; seed < 10; ++seed) {
    Random::InitState(seed);
    // Bot 2 changes again for each seed, but nobody else does, so the same two beans stay possible
    // throughout.
    const Bean fresh = beans->RandomiseNewBeanDataForAI(2)->character;
    EXPECT_TRUE(fresh == Bean::Botch || fresh == *unworn.begin())
        << EnumName(fresh) << ": only the player's old bean and the unworn one are free";
  }
}

TEST_F(BeanManagerTest, WithoutALevelOrBeyondItsBotsTheFirstBeanServes) {
  BeanManager* beans = Start(0);
  // With no level registered there are no bots to choose for, and the first bean in the list comes
  // back even though the player wears it.
  EXPECT_EQ(beans->GetInitialAIBeanData(0)->character, Bean::Botch) << "no level";
  progressiontest::FakeRaceLevel::Make(2, true);
  EXPECT_EQ(beans->GetInitialAIBeanData(2)->character, Bean::Botch) << "only bots 0 and 1";
  EXPECT_EQ(beans->GetInitialAIBeanData(-1)->character, Bean::Botch);

  // The second argument names the beans in use. With five of six taken the random choice has a
  // single outcome, so no seed is set.
  const std::vector<Bean> allButDunce = {Bean::Botch, Bean::Clod, Bean::Mishap, Bean::Numpty,
                                         Bean::Stumble};
  EXPECT_EQ(beans->GetInitialAIBeanData(0, allButDunce)->character, Bean::Dunce);
  std::vector<Bean> all = allButDunce;
  all.push_back(Bean::Dunce);
  // With nothing left to draw from, the choice falls back to the first bean instead of returning
  // null.
  EXPECT_EQ(beans->RandomiseNewBeanDataForAI(1, all)->character, Bean::Botch)
      << "every bean in use";
}

TEST_F(BeanManagerTest, TheRealLevelCountsItsBotsForTheChoice) {
  BeanManager* beans = Start(0);
  auto racer = [](const std::string& name, bool player) {
    auto* r = Object::Create(name)->AddComponent<racerstest::TestRacer>();
    r->player = player;
    return r;
  };
  // The player is created between the two bots. Counting all racers would give 3, and bot 1 is the
  // second bot, not the second racer.
  racer("Bot A", false);
  racer("Player", true);
  racer("Bot B", false);
  auto* level = Object::Create("Level")->AddComponent<race::LevelGameplay>();
  // The racers exist before the level, and one frame lets the level start and count them.
  Frames(1);
  EXPECT_EQ(level->NumberOfBots(), 2);
  // The player wears Botch, so a bot within the count gets some other bean, while one beyond it
  // gets the fallback, which is Botch. That difference tells the two apart.
  EXPECT_NE(beans->GetInitialAIBeanData(1)->character, Bean::Botch) << "bot 1 exists";
  EXPECT_EQ(beans->GetInitialAIBeanData(2)->character, Bean::Botch) << "bot 2 does not";
}

// A trial bean, accepted after a loss, restarts the race; losing again or going back to
// the menu ends the trial, and a level allows one trial only.
TEST_F(BeanManagerTest, ATrialBeanRestartsTheRaceAndEndsWithTheNextLossOrTheMenu) {
  Start(0);
  auto* level = Object::Create("Level")->AddComponent<race::LevelGameplay>();
  // With no countdown and an immediate start the level reaches Gameplay within two frames, without
  // any input.
  level->countdownTime = 0.0f;
  level->startRaceAtOnce = true;
  Frames(2);
  ASSERT_EQ(level->CurrentState(), race::LevelGameplay::UsageState::Gameplay);
  level->PlayerLostRace();
  EXPECT_FALSE(level->HasAcceptedBeanTrial());

  // This call both sets the bean and restarts the race: the state is checked below without a frame
  // in between.
  level->SetTrialBean(Bean::Clod);
  ASSERT_NE(level->TrialBean(), nullptr);
  EXPECT_EQ(level->TrialBean()->character, Bean::Clod);
  EXPECT_TRUE(level->HasAcceptedBeanTrial());
  EXPECT_EQ(level->CurrentState(), race::LevelGameplay::UsageState::Gameplay)
      << "restarted: pre-start and a countdown of no time pass at once";
  EXPECT_FALSE(level->PlayerHasLostRace()) << "a new attempt";
  Frames(1);
  level->PlayerLostRace();
  EXPECT_EQ(level->TrialBean(), nullptr) << "a loss ends the trial";
  // The trial's bean and the fact that a trial was accepted are kept apart: the loss clears the
  // first and leaves the second.
  EXPECT_TRUE(level->HasAcceptedBeanTrial()) << "for the rest of the level";

  // SetTrialBean itself takes a bean again; that a trial was used up is told by
  // HasAcceptedBeanTrial, so the limit rests with whoever offers the trial.
  level->SetTrialBean(Bean::Clod);
  Frames(1);
  ASSERT_NE(level->TrialBean(), nullptr);
  // The way to the menu leads through the pause, so both transitions are made in turn.
  level->TransitionFromGameplayToPause();
  level->TransitionFromPauseToMainMenu();
  EXPECT_EQ(level->TrialBean(), nullptr) << "the menu ends it too";
}

TEST_F(BeanManagerTest, EachBeanPowerBelongsToOneBean) {
  BeanManager* beans = Start(0);
  struct Case {
    SuperPowerType power;
    Bean bean;
  };
  const Case cases[] = {
      {SuperPowerType::InpenetrableFlesh, Bean::Mishap},
      {SuperPowerType::FireProof, Bean::Numpty},
      {SuperPowerType::Invisibility, Bean::Clod},
      {SuperPowerType::ShockProof, Bean::Stumble},
      {SuperPowerType::Quick, Bean::Botch},
      {SuperPowerType::Lucky, Bean::Dunce},
      {SuperPowerType::Teleport, Bean::None},
      {SuperPowerType::NONE, Bean::None},
  };
  for (const Case& c : cases) {
    // A power that belongs to no bean, such as Teleport, gives null, and so does NONE.
    const BeanData* bean = beans->GetBeanBySuperPower(c.power);
    EXPECT_EQ(bean ? bean->character : Bean::None, c.bean) << EnumName(c.power);
  }
}

TEST_F(BeanManagerTest, AListOutOfBitOrderDoesNotLoad) {
  // Index 1 stands for bit 1 << 1 = 2, which is Clod, but Dunce with bit 4 sits there. Stored
  // indices and stored masks would then mean different beans, so the whole object is refused.
  WriteTemplate("managers/BadBeans", R"({"name": "Beans", "components": [{"type": "BeanManager",
      "fields": {"beanData": ["beans/Botch", "beans/Dunce"]}}]})");
  LogCapture log;
  EXPECT_EQ(Instantiate(TemplateRef{"managers/BadBeans"}), nullptr);
  EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "index 1 holds Clod"))
      << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

TEST_F(BeanManagerTest, TheShippedBeansAreInBitOrderWithBotchOwned) {
  Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  // Cleared after the root has changed, so that no bean read from the test's own files is handed
  // out as a shipped one.
  DataRef<BeanData>::ClearCache();
  store.SetInt("RaceId", 0);
  Object::Create("Scenes")->AddComponent<race::SceneManager>();
  // Start cannot be used here because it instantiates the test's template, managers/Beans.
  Object* made = Instantiate(TemplateRef{"managers/BeanManager"});
  ASSERT_NE(made, nullptr);
  const auto& list = made->GetComponent<BeanManager>()->beanData;
  ASSERT_EQ(list.size(), 6u);
  // Starting from 0 means the first bean must unlock at level 1 or later, and each next one
  // strictly after the one before.
  int previousUnlock = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    ASSERT_TRUE(list[i]) << i;
    // At index 3, for example, the bean's value must be 8. The list index and the bit in the
    // stored masks depend on this match.
    EXPECT_EQ(static_cast<int>(list[i]->character), 1 << i);
    EXPECT_EQ(list[i]->isOwnedByDefault, i == 0) << list[i]->BeanName();
    EXPECT_GT(list[i]->unlockLevel, previousUnlock)
        << list[i]->BeanName() << ": unlocks follow progress";
    previousUnlock = list[i]->unlockLevel;
    const std::string name = list[i]->BeanName();
    EXPECT_EQ(list[i]->playerBody.name, "beans/" + name) << "each bean its own body";
    EXPECT_EQ(list[i]->superPower, OwnPower(list[i]->character)) << name;
    // The text keys are built from the bean's name, so Clod has Hero_Bean_Clod and
    // Hero_Bean_Clod_Description.
    EXPECT_EQ(EnumName(list[i]->Name()), "Hero_Bean_" + name);
    EXPECT_EQ(EnumName(list[i]->BeanDescription()), "Hero_Bean_" + name + "_Description");
    EXPECT_NE(list[i]->icon.Get(), nullptr) << name << ": its icon is in the atlas";
    // Beans are bought with the coins races pay; the default bean is free.
    EXPECT_EQ(list[i]->cost.type, progression::GameCurrencyTypes::Hard) << name;
    EXPECT_EQ(list[i]->cost.amount > 0, i != 0) << name;
  }
}

TEST_F(BeanManagerTest, TwoBeansWithOnePowerAreRefused) {
  // Replaces the fixture's file before any manager has loaded it. Quick is already Botch's, and a
  // lookup by power can return one bean only, so the list is refused.
  content.Write("data/beans/Clod.json",
                R"({"character": "Clod", "unlockLevel": 3, "superPower": "Quick"})");
  LogCapture log;
  EXPECT_EQ(Instantiate(TemplateRef{"managers/Beans"}), nullptr);
  EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "has the super power Quick of"))
      << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

}  // namespace
