#pragma once
// Model lists for the editors: CGeoidList (catalogue entries, filtered and iterated by
// id), the combo-box contents as text and item data for the views to show, the caption
// of a model with its file, the resolution of model file names and the height-model
// checks with their flag bits and warning text.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "heights/geoid/GeoidInfo.h"

// Flag bits of the height-model checks.
namespace HeightModelCheck {
inline constexpr int kModelInUse = 0x4;
inline constexpr int kGeoidNotInCatalogue = 0x40;
inline constexpr int kLevelNotInCatalogue = 0x80;
inline constexpr int kFileMissing = 0x400;
}  // namespace HeightModelCheck

class CGeoidList {
public:
    // kind: 0 geoid models, 1 height-level models, 2 both.
    CGeoidList(int kind, int firstId, int onlyId, bool usableOnly);

    int First();
    int Next();
    static bool IsValidId(int id) { return id >= 0; }

    bool LoadFromGeodesyLibrary();
    void Filter();

private:
    bool FoundElsewhere(CGeoidInfo& e) const;
    void NoteMissingFile(const CGeoidInfo& e) const;

    int m_kind;
    int m_firstId;
    int m_onlyId;
    bool m_usableOnly;
    std::vector<CGeoidInfo> m_geoid;
    std::vector<CGeoidInfo> m_level;
    std::map<int, std::string> m_entryFiles;  // model id: its catalogue entry file
    std::size_t m_geoidPos = 0;
    std::size_t m_levelPos = 0;
};

// One entry of a selection box: its text and its item data.
struct GeoidComboEntry {
    std::string text;
    int data = -1;
    bool operator==(const GeoidComboEntry&) const = default;
};
using GeoidComboEntries = std::vector<GeoidComboEntry>;

// The fillers empty the box and fill it; false without a box or when it stays empty.
bool FillGeoidModelCombo(GeoidComboEntries* box, int firstId, int onlyId, bool usableOnly, bool useDatumName);
bool FillLevelModelCombo(GeoidComboEntries* box, int firstId, int onlyId, bool usableOnly, bool useDatumName);
bool FillHeightModelCombo(GeoidComboEntries* box, int firstId, int onlyId, bool usableOnly, bool useDatumName);
// The files of `folder` with the given extensions (in list order, then by name); their full
// paths when project folders are given, else their names. An empty folder lists nothing.
bool FillModelFileCombo(GeoidComboEntries* box, const std::string& folder, const std::vector<std::string>& extensions,
                        const GeoidModelFolders* folders);

std::string FormatGeoidModelCaption(int id, const std::string& file, bool useDatumName);
// 0 (and `file` holds the full path) or 0x400 (and `file` holds the name looked for).
int ResolveGeoidModelFile(int id, std::string& file, const GeoidModelFolders* folders, int mode);

int CheckHeightModels(int geoidId, int levelId, std::string geoidFile, std::string levelFile,
                      const GeoidModelFolders* folders, int mode);
// From a whole height reference image (HeightReferenceRecord): its geoid and level models and files.
int CheckHeightModels(const std::uint8_t* reference, const GeoidModelFolders* folders, int mode);
// Fills `message` with the warning text; mode 1 also logs it as a warning with a message box.
int CheckHeightModelFiles(int geoidId, int levelId, std::string geoidFile, std::string levelFile,
                          const GeoidModelFolders* folders, std::string& message, int mode);
int CheckGeoidModelFile(int id, std::string file, const GeoidModelFolders* folders, int mode);
