#pragma once
// The display texts of the template's items and geodetic records: tree texts
// and images, datum, shift, projection and height-model texts.
#include <cstdint>
#include <string>

#include "document/ItemQueries.h"

class ItemTexts : public virtual TemplateModel, protected virtual ItemQueries {
public:
    // Either output may be null.
    void GetItemText(const sItemData& record, std::string* text, int* image) const;
    static int GetSystemImageIndex(std::int32_t systemType);
    static int DatumNumbersStartAtOne(std::int32_t recordKind);
    std::string GetDatumRecordText(const std::uint8_t* datum, int options) const;
    std::string GetDatumText(std::int32_t datumNumber, std::int32_t recordKind, int options) const;
    std::string GetDatumShiftText(std::int32_t a, std::int32_t b, std::int32_t recordKind, int options) const;
    std::string GetProjectionTypeText(std::int32_t type, std::int32_t modelCode, std::int32_t methodCode,
                                      int options) const;
    std::string GetProjectionText(int options) const;
    std::string GetGeoidModelName(std::int32_t code) const;
    std::string GetLevelModelName(std::int32_t code) const;
    std::string GetHeightReferenceText(std::int32_t code, std::int32_t datumNumber, std::int32_t recordKind) const;
    std::string GetGeoidModelFileText(std::int32_t code, const std::string* fileName) const;
    std::string GetLevelModelFileText(std::int32_t code, const std::string* fileName) const;

protected:
    std::string GetDatumShiftRecordText(const std::uint8_t* shift, const std::uint8_t* first,
                                        const std::uint8_t* second, int options) const;
    // "N/A" for a code not above the threshold, else the file's name and
    // whether the model's file check finds it.
    std::string GetModelFileText(std::int32_t code, std::int32_t threshold, std::int32_t modelId,
                                 const std::string* fileName) const;

private:
    std::string NodeTextOrFixed(std::int32_t nodeId, int* image, std::int32_t* id) const;
    // The text of the datum shift item (its id: the shift option).
    std::string DatumShiftItemText(std::int32_t* id) const;
};
