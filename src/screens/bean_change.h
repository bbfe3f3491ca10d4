#pragma once
// BeanChange: the strip of recommended beans on the loss layout of the result screen. The
// race's level names the beans it recommends (`recommendedBean`, Bean flags; -1 every
// bean); the strip offers each of them that is not the bean worn and that the player has
// unlocked or owns — after two losses in a row also the locked ones, to try for an advert
// (unless a trial was already taken in this race). Before the bean tutorial is complete
// the strip stays hidden. One BeanChangeElement per offered bean, made from
// `beanChangeElementTemplate` under `elementParent`, ordered by the race that unlocks the
// bean; pressing one selects it (or asks to buy it, or offers the trial), and the result
// screen's restart puts the selected bean on the player.
//
// It lives with the screens: it reads the level (losses, trial, recommendation).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "platform/ui/rect_transform.h"
#include "progression/bean.h"

namespace screens {

class BeanChangeElement;

class BeanChange : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<BeanChange>& t) {
    t.Add("beanChangeElementTemplate", &BeanChange::beanChangeElementTemplate)
        .Add("elementParent", &BeanChange::elementParent)
        .Add("elementSpacing", &BeanChange::elementSpacing)
        .InRange(0, 2000);
  }

  platform::TemplateRef beanChangeElementTemplate;
  platform::Ref<platform::RectTransform> elementParent;
  float elementSpacing = 230.0f;  // between the elements' centres, left to right

  // What the strip needs of the race's level.
  struct LevelView {
    int recommendedBean = -1;  // Bean flags; -1 every bean
    int consecutiveLoses = 0;
    bool hasAcceptedBeanTrial = false;
    bool hasTrialBean = false;  // a trial bean is worn now
  };

  // Rebuilds the strip from the level's recommendation (the result screen's enabling);
  // without a level, an error and nothing changes.
  void Initialise();
  void Initialise(const LevelView& level);
  // Which of the beans in `flags` (Bean bits) are recommended now.
  void AssignRecommendedBeans(int flags);
  // One element per recommended bean that can be offered; hides the strip with none.
  void PopulateRecommendedBeans();
  // Selects the element of `bean` (a Bean value) and deselects the rest; -1 clears.
  void SetBeanSelected(int bean);
  void ClearRecommendedBeans();

  const LevelView& Level() const { return level; }
  int BeansRecommended() const { return beansRecommended; }
  int RecommendedBeanFlags() const { return recommendedBeanFlags; }
  // The Bean value chosen for the restart, or -1.
  int SelectedBean() const { return selectedBean; }
  const std::vector<progression::Bean>& Beans() const { return beans; }
  std::vector<BeanChangeElement*> Elements() const;

 private:
  void ShowStrip(bool shown);

  LevelView level;
  std::vector<progression::Bean> beans;
  int beansRecommended = 0;
  int recommendedBeanFlags = 0;
  int selectedBean = -1;
  std::vector<platform::Ref<BeanChangeElement>> elements;
};

}  // namespace screens
