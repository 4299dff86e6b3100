/*
 * Keeps the lists as plain members, so they are created and destroyed with their owner. A
 * container derives from this struct and binds the members to its database, which then works on
 * them in place.
 */
#pragma once
// Every list of a database, owned together.
#include <array>
#include <cstdint>

#include "database/file/FurtherLists.h"
#include "database/lists/TideSettingsContainer.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/AnchorDefList.h"
#include "database/lists/EsDtmDefList.h"
#include "database/lists/FiltDefList.h"
#include "database/lists/FixDef.h"
#include "database/lists/HeightDefList.h"
#include "database/lists/SnippetSettings.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/records/HisList.h"

struct DatabaseLists {
    CHdrList header;
    CHisList history;
    CSysDefList systems;
    CObjDefList objects;
    CObsDefList observations;
    CNodeDefList nodes;
    CAdjDefList adjustments;
    CFiltDefList positionFilters;
    CObsFiltDefList observationFilters;
    CEsDtmDefList echosounders;
    CSnippetSettingsArray snippets;
    CHeightDefList heights;
    CAnchorDefList anchors;
    COutputDefList outputs;
    CFixDef fix;
    // Starts zero-filled, the same state Clear restores.
    AdjustmentSettingsRecord settings{};
    Zel::Adcp::CAdcpSettingsBlock adcp;
    Zel::Monitor::CMonitorSettingsBlock monitor;
    Zel::Tides::CTideSettingsContainer tides;

    // Returns each list to its empty or reset state; a list added to this struct needs its own
    // line there.
    void Clear();
    // Every list but the six core lists, as a database binds them.
    FurtherLists Further();
};
