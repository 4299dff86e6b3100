/*
 * Turns the presets markup of a driver into a list of named value sets, moving one parser position
 * down into an element and back out again. Text without a "Presets" root gives an empty list and
 * no error message.
 */
#include "systems/drivers/DriverPresets.h"

#include "foundation/text/ZMarkup.h"

std::vector<DriverPreset> ReadDriverPresets(const std::string& text, std::string* error)
{
    std::vector<DriverPreset> presets;
    CZMarkup markup;
    if (!markup.SetDoc(text) || !markup.IsWellFormed()) {
        if (error)
            *error = markup.GetError();
        return presets;
    }
    markup.ResetPos();
    if (!markup.FindElem("Presets") || !markup.IntoElem())
        return presets;
    while (markup.FindElem("Preset")) {
        DriverPreset preset;
        preset.name = markup.GetAttrib("Name");
        if (markup.IntoElem()) {
            while (markup.FindElem("ID")) {
                std::string name = markup.GetAttrib("Name"), value = markup.GetAttrib("Value");
                if (!name.empty() && !value.empty())
                    preset.values.emplace_back(std::move(name), std::move(value));
            }
            // Back up to the "Preset" level; otherwise the next search for a "Preset" would run
            // among the "ID" elements.
            markup.OutOfElem();
        }
        if (!preset.name.empty())
            presets.push_back(std::move(preset));
    }
    return presets;
}
