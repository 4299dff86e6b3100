/*
 * Checks the parameter record that describes a grid model: which numbered parameters count as
 * present, how model and authority codes relate, what a format implies for units, and how paths
 * and equality behave. Both tests change the same objects step by step, so an expectation can
 * depend on setters called well above it.
 */
#include "geodesy-lib/operations/grids/GridModelItem.h"
#include "geodesy-lib/operations/grids/GridNames.h"

#include <gtest/gtest.h>

using namespace Zel::geo2;

TEST(GridModelItem, PresenceCodesAndMask)
{
    grid_model_parameters p;
    for (int id = 0; id < 28; ++id)
        EXPECT_FALSE(p.is_present(id)) << id;
    EXPECT_EQ(p.get_model_code(), 0);
    EXPECT_EQ(p.max_value, 1000000.0);

    // With no authority set, the code is stored under "ZEL", so both code getters return 1900. An
    // "EPSG" record keeps the two apart: 5773 stays the authority code while the model code moves
    // from 1900 to 0.
    p.set_model_code(1900, false);
    EXPECT_EQ(p.authority_name(), "ZEL");
    EXPECT_EQ(p.authority_code(), 1900);
    EXPECT_EQ(p.get_model_code(), 1900);
    EXPECT_TRUE(p.is_present(0));
    EXPECT_TRUE(p.is_present(3));

    grid_model_parameters epsg;
    epsg.set_authority("EPSG", 5773);
    epsg.set_model_code(1900, false);
    EXPECT_EQ(epsg.authority_code(), 5773);
    EXPECT_EQ(epsg.get_model_code(), 1900);
    epsg.set_model_code(0, false);
    EXPECT_EQ(epsg.get_model_code(), 0);
    grid_model_parameters zel;
    zel.set_authority("ZEL", 900);
    EXPECT_EQ(zel.get_model_code(), 900);
    const grid_model_parameters unset = grid_model_parameters::construct_with_unset_code();
    EXPECT_EQ(unset.get_model_code(), -1);
    EXPECT_EQ(unset.authority_name(), "ZEL");

    // The mask is the configured value whatever is given, or 0.
    p.set_parameter(20, 5.0, false);
    EXPECT_EQ(p.get_data_mask(), -999.0);
    EXPECT_TRUE(p.is_present(20));
    p.set_parameter(20, 0.0, false);
    EXPECT_EQ(p.get_data_mask(), 0.0);
    p.set_parameter(19, 0.0, false);
    EXPECT_FALSE(p.is_present(19));
    p.set_parameter_text(23, "not a number", false);
    EXPECT_EQ(p.get_file_unit().factor, 1.0);
    // The ids run from 0 to 27, so 28 is the first past the end and gives a fixed text instead of
    // an error.
    EXPECT_EQ(p.get_parameter_text(28), "unknown parameter");
    EXPECT_EQ(p.get_parameter_text(27), "default");
    EXPECT_EQ(p.get_parameter_text(21), "1000000.0000");
    // Setting the kind it has changes nothing.
    p.set_model_kind(0, false);
    EXPECT_FALSE(p.is_present(27));
    p.set_model_kind("Geoid Height Model", false);
    EXPECT_EQ(p.get_model_kind(), 11);
    EXPECT_EQ(p.get_parameter_text(27), "Geoid Height Model");
}

TEST(GridModelItem, FormatsUnitsPathsAndEquality)
{
    grid_model_parameters p;
    p.set_file_format("ntv2", false);
    EXPECT_EQ(p.file_format, format_ntv2);
    // The format alone yields the unit, but bit 16 stays clear, so a derived unit can be told from
    // one that was set.
    EXPECT_EQ(p.get_unit_code(), 1);
    EXPECT_TRUE(p.is_present(15));
    EXPECT_FALSE(p.is_present(16));
    EXPECT_EQ(p.get_parameter_text(16), "degrees");

    grid_model_parameters unknown;
    unknown.set_file_format("gsb", false);
    EXPECT_EQ(unknown.file_format, -1);
    EXPECT_EQ(unknown.get_unit_code(), -1);
    // Even with unit code -1 the unit is usable: a length with factor 1.0, which leaves values
    // unscaled.
    EXPECT_EQ(unknown.get_model_unit().factor, 1.0);
    EXPECT_EQ(unknown.get_model_unit().kind, unit_kind_length);

    grid_model_parameters texts({{14, "egm96_15.gtx"}, {13, "C:\\Geoid"}, {15, "GTX"}, {18, "spline"}, {26, "0.05"}});
    EXPECT_EQ(texts.get_file_path(), "C:\\Geoid\\egm96_15.gtx");
    EXPECT_EQ(texts.get_interpolation_method_name(), "spline");
    EXPECT_EQ(texts.get_parameter26_value(), 0.05);
    // "/data/geoid" replaces the folder only, "" drops it, and "/data/EGM96_15.GTX" replaces
    // folder and name together.
    texts.set_grid_file("/data/geoid", false);
    EXPECT_EQ(texts.get_file_path(), "/data/geoid/egm96_15.gtx");
    texts.set_grid_file("", false);
    EXPECT_EQ(texts.get_file_path(), "egm96_15.gtx");
    texts.set_grid_file("/data/EGM96_15.GTX", false);
    EXPECT_EQ(texts.get_file_path(), "/data/EGM96_15.GTX");

    // Datum names and presence bits take no part in equality; the scale does.
    grid_model_parameters a(texts), b(texts);
    b.set_source_datum_name("other", false);
    EXPECT_TRUE(a == b);
    b.set_parameter(19, 2.0, false);
    EXPECT_TRUE(a != b);
    // A copy must carry both the scale value and its presence bit.
    const grid_model_parameters copy(b);
    EXPECT_EQ(copy.scale_record[2], 2.0);
    EXPECT_TRUE(copy.is_present(19));
}
