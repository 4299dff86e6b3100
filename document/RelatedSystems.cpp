// Related systems: systems whose drivers run one program on one connection.
// A new system offers the related systems that can still be added; an edit of
// a system's connection settings is passed on to its related systems.
#include <algorithm>
#include <utility>

#include "document/DocumentDriverCatalogue.h"
#include "document/LauncherRecords.h"
#include "document/SystemEditors.h"
#include "document/TamsoraDoc.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"

using namespace launch;

namespace {

// The kind of relation asked of the finder and of the document's list: 2 for systems that can
// still be added, 3 for systems the document already holds.
constexpr int kAddable = 2;
constexpr int kExisting = 3;

// The relations of one system, computed into the document's member.
struct RelationsOf {
    // The finder receives the catalogue copy, so `drivers` has to stay declared before `finder`;
    // members are constructed in declaration order. The results go into doc.systemRelations and so
    // outlast this object.
    RelationsOf(EditorLaunchers& doc, const sSysEntry& reference)
        : drivers(doc.drivers), finder(doc.systemRelations, reference, doc.items, drivers)
    {
    }
    DocumentDriverCatalogue drivers;
    CSystemRelationsFinder finder;
};

// Labels of the changes, in the order the warning lists them.
struct ChangeLabel {
    std::uint32_t group;
    std::int32_t textId;
};
constexpr ChangeLabel kWarnedChanges[] = {
    {groupIoParameters, 3042},
    {groupUpdateRate, 3043},
    {groupLatency, 3044},
    {groupTimeTag, 3052},
};
constexpr std::int32_t kPortNumberLabel = 3051;
constexpr std::int32_t kSourceIpFilterLabel = 3053;
constexpr std::int32_t kAskApplyChanges = 2279;
constexpr std::int32_t kChangesApplied = 2278;

}  // namespace

// Opens the editor for the relation at `position`, counted within the kind that fits the mode.
// Returns -1 for any other mode, an index outside the items or a position without a relation.
int EditorLaunchers::EditRelatedSystem(int mode, int index, int position, std::int32_t objectId)
{
    if ((mode != kModeNew && mode != kModeEdit) || index < 0 || static_cast<std::size_t>(index) >= items.size())
        return -1;
    const RelationsOf relations(*this, items[static_cast<std::size_t>(index)].sys);
    const CRelatedSystem* chosen = systemRelations.GetRelatedSystem(position, mode == kModeNew ? kAddable : kExisting);
    if (!chosen) {
        systemRelations.Reset();
        return -1;
    }
    // The chosen relation goes first; the wizard of a new system takes it as its model.
    auto& list = systemRelations.related;
    // `chosen` points into the list, so its distance from the start gives the iterator. The
    // rotation keeps the order of the others: choosing C in A, B, C gives C, A, B.
    const auto at = list.begin() + (chosen - list.data());
    std::rotate(list.begin(), at, at + 1);
    // The relations are not reset on this path, because TakeNewSystemModel still reads the first
    // addable one.
    if (mode == kModeNew)
        return EditSystem(kModeNew, -1, objectId);
    // The index is taken out before the reset, while the front entry is still there.
    const int itemIndex = list.front().itemIndex;
    systemRelations.Reset();
    return EditSystem(kModeEdit, itemIndex, -1);
}

// Fills the type and driver of a new system, from a pending choice first, else from the first
// addable relation. On false the model is left default-constructed.
bool EditorLaunchers::TakeNewSystemModel(sSysEntry& model)
{
    model = sSysEntry{};
    if (relatedChoice.pending) {
        // Cleared at once, so that one choice serves one new system.
        relatedChoice.pending = 0;
        model.SetSystemType(relatedChoice.systemType);
        for (const CRelatedSystem& r : systemRelations.related)
            if (r.itemIndex == -1 && r.record.SystemType() == relatedChoice.systemType) {
                model.SetDriverId(r.record.DriverId());
                break;
            }
        return true;
    }
    const CRelatedSystem* first = systemRelations.GetRelatedSystem(0, kAddable);
    if (!first)
        return false;
    model.SetSystemType(first->record.SystemType());
    model.SetDriverId(first->record.DriverId());
    return true;
}

void EditorLaunchers::OfferRelatedSystems(const sSysEntry& created, std::int32_t objectId)
{
    std::vector<std::string> texts;
    std::vector<std::int32_t> values;
    {
        // The scope ends the finder before the dialog opens; systemRelations stays filled for
        // TakeNewSystemModel.
        RelationsOf relations(*this, created);
        if (systemRelations.CountRelatedSystems(kAddable) == 0)
            return;
        relations.finder.GetListLabels(kAddable, texts, values);
    }
    const std::int32_t chosen = m_host.systemEditors->ChooseRelatedSystem(texts, values);
    if (chosen == 0)
        return;
    relatedChoice = RelatedSystemChoice{chosen, 1};
    EditSystem(kModeNew, -1, objectId);
}

// Relations are sought with the record as it was before the edit, so a changed port still leads to
// the systems that shared the old one.
void EditorLaunchers::PassChangesToRelatedSystems(const sSysEntry& before, const sSysEntry& after)
{
    RelationsOf relations(*this, before);
    if (systemRelations.CountRelatedSystems(kExisting) == 0)
        return;
    // A new name stays with its own system; a change of identity or driver passes nothing on,
    // whatever else changed.
    const std::uint32_t mask = CompareSystemRecords(after, before) & ~std::uint32_t{groupName};
    if (mask == 0 || (mask & (groupIdentity | groupDriver)))
        return;
    const std::string list = relations.finder.GetListText(kExisting);
    auto message = [&](std::int32_t textId, const std::string& label) {
        return FormatString(Zel::Strings::GetString(textId).c_str(), label.c_str(), list.c_str());
    };
    // A port or address filter change needs consent, and a refusal also holds back the other
    // changes of the same edit. With both changed, the question names the port.
    if (mask & (groupPort | groupSourceIpFilter)) {
        const std::int32_t label = (mask & groupPort) ? kPortNumberLabel : kSourceIpFilterLabel;
        if (AskDoc(message(kAskApplyChanges, Zel::Strings::GetString(label)), Zel::MB_YESNO | Zel::MB_ICONQUESTION) !=
            Zel::IDYES)
            return;
    } else {
        std::string labels;
        for (const ChangeLabel& change : kWarnedChanges)
            if (mask & change.group)
                labels += (labels.empty() ? "" : ", ") + Zel::Strings::GetString(change.textId);
        ShowDocMessage(message(kChangesApplied, labels), Zel::MB_OK | Zel::MB_ICONWARNING);
    }
    for (const CRelatedSystem& r : systemRelations.related)
        if (r.itemIndex >= 0 && static_cast<std::size_t>(r.itemIndex) < items.size())
            CopySystemRecordParts(items[static_cast<std::size_t>(r.itemIndex)].sys, after, mask);
}
