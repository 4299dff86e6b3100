/*
 * Appends the named presets of an XML text, with their ID name and value pairs, to the caller's
 * list; text that cannot be parsed or has no Presets root adds nothing.
 */
#include "geodesy/Presets.h"

#include "foundation/text/ZMarkup.h"

void ReadPresets(std::vector<NamedStringPairList>& presets, const std::string& xml)
{
    CZMarkup markup;
    if (!markup.SetDoc(xml) || !markup.FindElem("Presets") || !markup.IntoElem())
        return;
    while (markup.FindElem("Preset")) {
        NamedStringPairList list;
        list.name = markup.GetAttrib("Name");
        if (list.name.empty())
            continue;
        if (markup.IntoElem()) {
            while (markup.FindElem("ID")) {
                std::string name = markup.GetAttrib("Name"), value = markup.GetAttrib("Value");
                if (!name.empty() && !value.empty())
                    list.pairs.emplace_back(std::move(name), std::move(value));
            }
            markup.OutOfElem();
        }
        // A preset without usable pairs is still added, with an empty list.
        presets.push_back(std::move(list));
    }
    markup.OutOfElem();
}
