/*
 * Gathers non-owning pointers to a database's further lists and settings, so that code can pass
 * them as one value. Forward declarations suffice because only pointers are held, which keeps the
 * list headers out of files that include this one.
 */
#pragma once
// The lists of a database beside its six core lists, as pointers a database binds.
#include <array>
#include <cstdint>

class CHdrList;
class CHisList;
class CSysDefList;
class CObjDefList;
class CObsDefList;
class CNodeDefList;
class CAdjDefList;
class CFiltDefList;
class CObsFiltDefList;
class CEsDtmDefList;
class CSnippetSettingsArray;
class CHeightDefList;
class CAnchorDefList;
class COutputDefList;
class CFixDef;
namespace Zel {
namespace Adcp {
class CAdcpSettingsBlock;
}
namespace Monitor {
class CMonitorSettingsBlock;
}
namespace Tides {
class CTideSettingsContainer;
}
}  // namespace Zel

using AdjustmentSettingsRecord = std::array<std::uint8_t, 464>;
struct DatabaseLists;

// Each pointer starts null and nothing here deletes its target, so the bound objects must outlive
// this struct and a user must test a pointer before following it.
struct FurtherLists {
    CAdjDefList* adjustments = nullptr;
    CFiltDefList* positionFilters = nullptr;
    CObsFiltDefList* observationFilters = nullptr;
    CEsDtmDefList* echosounders = nullptr;
    CSnippetSettingsArray* snippets = nullptr;
    CHeightDefList* heights = nullptr;
    CAnchorDefList* anchors = nullptr;
    COutputDefList* outputs = nullptr;
    CFixDef* fix = nullptr;
    AdjustmentSettingsRecord* settings = nullptr;
    Zel::Adcp::CAdcpSettingsBlock* adcp = nullptr;
    Zel::Monitor::CMonitorSettingsBlock* monitor = nullptr;
    Zel::Tides::CTideSettingsContainer* tides = nullptr;
};
