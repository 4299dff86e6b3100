/*
 * Splits a template image into parsed lists and an ordered list of slots, and builds an image
 * again from the two. Load reads the header first, because the format version it yields is needed
 * to read the echosounders, then walks the blocks in file order. Save replays the slots in that
 * same order, taking owned blocks from the lists and the others from their raw bytes.
 */
#include "database/tests/TemplateImage.h"

#include <algorithm>

#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"

namespace fixture {

namespace le = Zel::le;

namespace {

// The current block that replaces an owned block id; 0 for blocks kept as they are.
std::int32_t OwnedAs(std::int32_t id)
{
    // Several ids lead to one result: the height blocks 24, 25, 28 and 30 all give
    // blockHeightDefinitions. That lets Load recognise two generations of a block as the same
    // kind.
    switch (id) {
    case blockHeaderDefinitions:
    case blockHeaderDefinitionsOld: return blockHeaderDefinitions;
    case blockHistoryInformation:
    case blockHistoryInformationOld: return blockHistoryInformation;
    case blockSystemDefinitions:
    case blockSystemDefinitionsOld27:
    case blockSystemDefinitionsOld2: return blockSystemDefinitions;
    case blockObservationDefinitions:
    case blockObservationDefinitionsOld37:
    case blockObservationDefinitionsOld4: return blockObservationDefinitions;
    case blockNodeDefinitions:
    case blockNodeDefinitionsOld: return blockNodeDefinitions;
    case blockAnchorDefinitions:
    case blockAnchorDefinitionsOld: return blockAnchorDefinitions;
    case blockEchosounderDefinitions: return blockEchosounderDefinitions;
    case blockHeightDefinitions:
    case blockHeightDefinitionsOld24:
    case blockHeightDefinitionsOld25:
    case blockHeightDefinitionsOld28:
    case blockHeightDefinitionsOld30: return blockHeightDefinitions;
    default: return 0;
    }
}

}  // namespace

bool TemplateImage::Load(const std::vector<std::uint8_t>& image, int mode, std::string* error)
{
    CZELFile file;
    file.OpenMemory(image);
    // A failed header read returns before the other lists and m_slots are touched, so these still
    // hold an earlier load.
    header = CHdrList();
    if (!header.Read(file, false, mode, &units)) {
        if (error)
            *error = header.GetLastError();
        return false;
    }
    databaseVersion = header.GetFormatVersion();
    // History and systems are read here, which is why the walk below only adds slots for them.
    history.Read(file);
    systems.ReadBlock(file);

    m_slots.clear();
    std::vector<std::int32_t> ownedSeen;
    const std::int32_t count = file.GetBlockCount();
    sBlockHeader h;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!(i == 0 ? file.GetFirstBlockHeader(h) : file.GetNextBlockHeader(h)))
            break;
        // The position is now just past the 8-byte block header, so dataStart - 8 is where the
        // list readers have to start.
        const std::uint64_t dataStart = file.GetPosition();
        const std::int32_t as = OwnedAs(h.id);
        if (as != 0) {
            // Only the first block of a kind gets a slot. A later one, under the same or an older
            // id, is dropped, so Save cannot write a kind twice.
            if (std::find(ownedSeen.begin(), ownedSeen.end(), as) == ownedSeen.end()) {
                ownedSeen.push_back(as);
                m_slots.push_back({as, true, {}});
                file.Seek(static_cast<std::int64_t>(dataStart) - 8, Zel::File::begin);
                switch (as) {
                case blockObservationDefinitions: observations.ReadBlock(file); break;
                case blockNodeDefinitions: nodes.ReadBlock(file); break;
                case blockAnchorDefinitions: anchors.ReadBlock(file); break;
                case blockEchosounderDefinitions: echosounders.ReadBlock(file, databaseVersion); break;
                default: break;
                }
            }
        } else {
            // Kept blocks are copied whole; a block that runs past the end keeps what is there.
            const std::uint64_t n = std::min<std::uint64_t>(h.DataSize(), file.RemainingBytes());
            Slot slot{h.id, false, std::vector<std::uint8_t>(8 + n)};
            le::SetI32(slot.raw, 0, h.id);
            // The size is stored as it was read, even for a cut block: with a DataSize of 100 and
            // 40 bytes left, the slot holds 48 bytes under the unchanged header.
            le::SetI32(slot.raw, 4, h.size);
            file.Read(slot.raw.data() + 8, n);
            m_slots.push_back(std::move(slot));
        }
        // The list reader or the copy has moved the position, and the walk goes on from the start
        // of this block's data.
        file.Seek(static_cast<std::int64_t>(dataStart), Zel::File::begin);
    }
    // Heights wait until the walk is over because they need the filled observation and node lists,
    // whatever the block order in the file. The first id that can be read ends the search.
    for (std::int32_t id : {blockHeightDefinitions, blockHeightDefinitionsOld30, blockHeightDefinitionsOld28,
                            blockHeightDefinitionsOld25, blockHeightDefinitionsOld24}) {
        if (heights.ReadBlock(file, id, &observations, &nodes, nullptr))
            break;
    }
    echosounders.Repair(header);
    return true;
}

std::vector<std::uint8_t> TemplateImage::Save()
{
    CZELFile file;
    file.OpenMemory();
    // Holds the place of the block count, which is known only after the loop.
    file.WriteInt32(0);
    std::int32_t blocks = 0;
    for (const Slot& slot : m_slots) {
        ++blocks;
        if (!slot.owned) {
            file.Write(slot.raw.data(), slot.raw.size());
            continue;
        }
        switch (slot.id) {
        case blockHeaderDefinitions: header.Write(file); break;
        case blockHistoryInformation: history.Write(file); break;
        case blockSystemDefinitions: systems.WriteBlock(file); break;
        case blockObservationDefinitions: observations.WriteBlock(file); break;
        case blockNodeDefinitions: nodes.WriteBlock(file); break;
        case blockAnchorDefinitions: anchors.WriteBlock(file); break;
        case blockEchosounderDefinitions: echosounders.WriteBlock(file, databaseVersion); break;
        case blockHeightDefinitions: heights.WriteBlock(file); break;
        default: --blocks; break;
        }
    }
    file.SeekToBegin();
    file.WriteInt32(blocks);
    return file.MemoryContent();
}

}  // namespace fixture
