#include "localisation/ui_loc_label_base.h"

#include "localisation/loc_manager.h"
#include "localisation/loc_string_table.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace localisation {

void UILocLabelBase::Awake() {
  if (!IsTextInitialised()) Init();
}

// The first enable comes just before Start, which refreshes in the same frame.
void UILocLabelBase::OnEnable() {
  if (started) Refresh();
}

void UILocLabelBase::Start() {
  started = true;
  Refresh();
}

void UILocLabelBase::Refresh() {
  if (isSetDirectly || !isTranslated) return;
  if (csvLineNo.csvLineNo == 0) {
    if (IsTextInitialised()) SetTextContent("", false);
    return;
  }
  if (!LocManager::HasInstance()) {
    // Reported once by the lookup; a label has nothing to show without the table.
    LocManager::Instance();
    return;
  }
  if (!LocManager::IsValidCSVLineNo(csvLineNo.csvLineNo)) {
    platform::Log::Error(GetObject().Name() + ": You are trying to use CSV Line No " +
                         std::to_string(csvLineNo.csvLineNo) +
                         ". However, this Line No does not exist");
    return;
  }
  std::string text = LocManager::Get(csvLineNo.csvLineNo);
  if (text.empty()) text = DefaultText();
  if (!IsTextInitialised()) Init();
  OverrideFont(LocManager::GetOverrideFont());
  // An empty substitute removes its placeholder, like any other value would replace it.
  text = FillPlaceholders(text, substituteStrings);
  SetTextContent(text, LocManager::IsLanguageRightToLeft());
}

void UILocLabelBase::SetCSVLineNo(int line) { SetCSVLineNo(line, {}); }

void UILocLabelBase::SetCSVLineNo(int line, std::vector<std::string> substitutes) {
  isSetDirectly = false;
  csvLineNo.csvLineNo = line;
  substituteStrings = std::move(substitutes);
  Refresh();
}

void UILocLabelBase::SetSubstituteStrings(std::vector<std::string> substitutes) {
  substituteStrings = std::move(substitutes);
  Refresh();
}

void UILocLabelBase::SetTextDirectly(const std::string& text) {
  directText = text;
  isSetDirectly = true;
  if (IsTextInitialised()) SetTextContent(directText, false);
}

}  // namespace localisation
