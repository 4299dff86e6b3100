#pragma once
// The velocity-profile editor as the document's launcher runs it: a new item
// (mode 1) or a copy of an existing one (mode 3) edited in the profile dialog,
// whose import runs the import dialog.
#include <memory>
#include <string>

#include "database/items/ItemData.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

class QWidget;

namespace Zel::Svp::ui {

struct ProfileEditorRun {
    bool accepted = false;
    std::unique_ptr<CItemData> item;
    float depthInterval = 1.0f;
    int32_t format = 1;
};

// The user's own import formats: "<data home>/ZEL/Velmo/SVP_UserDefinedFormats.xml".
std::string UserDefinedFormatsPath();

// `existing` is the item to edit (mode 3) or null for a new one (mode 1). The
// import converts what it reads into the survey unit of `units`; pressures
// become depths at the profile's own latitude. `coordinateFormat` is the
// document's coordinate display format.
ProfileEditorRun RunVelocityProfileEditor(const sItemData* existing, const Zel::SurveyUnits& units, float depthInterval,
                                          int32_t format, IPrompt& prompt, const std::string& dataFolder,
                                          int coordinateFormat = 0, QWidget* parent = nullptr);

}  // namespace Zel::Svp::ui
