/*
 * Supplies the texts and delimiter tokens for reading and writing coordinate-system descriptions,
 * and picks the bracket form for an output style. The constants are independent of one another
 * except for the tokens, which point into two delimiter strings by offset and length.
 * WktToken::Text() cuts the character out of its string, and wkt_token_for_style() swaps a list
 * token for its square or round counterpart by looking at its kind. Several texts are contained in
 * longer ones, so code that searches by substring or prefix depends on the order of its tests.
 */
#pragma once
// The fixed vocabulary of the geodesy library: WKT keywords, parameter and
// method names, EPSG reference-system kinds, authorities, model kinds, name
// suffixes and prefixes, the local height-model templates and the names of
// the library's own files. Letters, case and spaces are exact: these texts
// are compared with what is read from files and written into them.
//
// The constants are compile-time string views, so they are valid before any
// static initialiser runs; keywords made of shorter words joined with "_"
// are written out in full.
#include <array>
#include <cstdint>
#include <string_view>

namespace Zel::geo2::keywords {

// Delimiters.
inline constexpr std::string_view kQuote = "\"";
// Square form only; the round alternative exists just as tokens built on kListDelimiters near the
// end of the file.
inline constexpr std::string_view kOpenBracket = "[";
inline constexpr std::string_view kCloseBracket = "]";
inline constexpr std::string_view kComma = ",";

// Object keywords of the WKT dialect.
inline constexpr std::string_view kParamMt = "PARAM_MT";
// In WKT a concatenated transform lists its steps in the order they are applied, so reordering
// them changes the result.
inline constexpr std::string_view kConcatMt = "CONCAT_MT";
// Wraps another transform and stands for its inverse, so the parameters inside are still those of
// the forward direction.
inline constexpr std::string_view kInverseMt = "INVERSE_MT";
// A projected system contains a whole GEOGCS, so finding GEOGCS somewhere in a text does not make
// the outermost object geographic.
inline constexpr std::string_view kProjcs = "PROJCS";
inline constexpr std::string_view kGeogcs = "GEOGCS";
inline constexpr std::string_view kGeoccs = "GEOCCS";
inline constexpr std::string_view kVertCs = "VERT_CS";
// Joins two complete systems, typically a horizontal one and a vertical one, each with its own
// keyword, units and axes.
inline constexpr std::string_view kCompdCs = "COMPD_CS";
inline constexpr std::string_view kFittedCs = "FITTED_CS";
inline constexpr std::string_view kLocalCs = "LOCAL_CS";
inline constexpr std::string_view kAuthority = "AUTHORITY";
inline constexpr std::string_view kAxis = "AXIS";
// Also the tail of VERT_DATUM, so a plain substring search for DATUM hits vertical datums too.
inline constexpr std::string_view kDatum = "DATUM";
// Shares its first five letters with PARAM_MT, so a match on "PARAM" alone cannot tell a parameter
// from a parameterised transform.
inline constexpr std::string_view kParameter = "PARAMETER";
inline constexpr std::string_view kPrimem = "PRIMEM";
inline constexpr std::string_view kProjectionName = "PROJECTION_NAME";
// A prefix of PROJECTION_NAME: a reader must compare the whole keyword or try the longer one
// first.
inline constexpr std::string_view kProjection = "PROJECTION";
inline constexpr std::string_view kSpheroid = "SPHEROID";
inline constexpr std::string_view kTowgs84 = "TOWGS84";
// Can appear at more than one depth. In the model templates below it is the value of the file_unit
// parameter, the unit of the accuracy, and the closing element of the model itself.
inline constexpr std::string_view kUnit = "UNIT";
inline constexpr std::string_view kVertDatum = "VERT_DATUM";
inline constexpr std::string_view kTransform = "TRANSFORM";
inline constexpr std::string_view kMetadata = "METADATA";
inline constexpr std::string_view kArea = "AREA";
inline constexpr std::string_view kBbox = "BBOX";

// Axis directions.
inline constexpr std::string_view kAxisUp = "UP";
// Opposite of UP, so the sign of the vertical value flips between the two. The local height-level
// system below uses UP.
inline constexpr std::string_view kAxisDown = "DOWN";

// Metadata keys.
inline constexpr std::string_view kMetaVersion = "version";
inline constexpr std::string_view kMetaSource = "source";
inline constexpr std::string_view kMetaCode = "code";
inline constexpr std::string_view kMetaT = "t";
inline constexpr std::string_view kMetaComment = "comment";
inline constexpr std::string_view kMetaTimestamp = "timestamp";
// The model templates below spell this name out as a PARAMETER instead of using the constant, so a
// change here does not reach them.
inline constexpr std::string_view kMetaZelId = "zel_id";

// Operation and method words.
inline constexpr std::string_view kGeographic = "geographic";
// Also the beginning of "geographic_offset_2d", "geographic 2D" and their 3D forms, so a prefix
// test alone cannot separate these.
inline constexpr std::string_view kTopocentric = "topocentric";
inline constexpr std::string_view kEllipsoid = "ellipsoid";
inline constexpr std::string_view kPolynomialTransformation = "polynomial_transformation";
inline constexpr std::string_view kNorwayOffshoreInterpolation = "norway_offshore_interpolation";
inline constexpr std::string_view kGeocentricTranslation = "geocentric_translation";
// Coordinate frame and position vector describe the same kind of seven-parameter shift with
// opposite rotation signs: a rotation of 0.5 in one is -0.5 in the other. Swapping the two words
// without negating the angles gives wrong coordinates.
inline constexpr std::string_view kCoordinateFrame = "coordinate_frame";
inline constexpr std::string_view kPositionVector = "position_vector";
// Contains "coordinate_frame", as the time-specific name does, so the time-related names have to
// be tested before the plain one.
inline constexpr std::string_view kTimeDependentCoordinateFrame = "time_dependent_coordinate_frame";
inline constexpr std::string_view kTimeDependentPositionVector = "time_dependent_position_vector";
inline constexpr std::string_view kTimeSpecificCoordinateFrame = "time_specific_coordinate_frame";
inline constexpr std::string_view kTimeSpecificPositionVector = "time_specific_position_vector";
// The four-letter word "null", not an empty view or a null pointer.
inline constexpr std::string_view kNull = "null";
inline constexpr std::string_view kHelmert = "helmert";
// Part of the abridged, iterative, standard and Badekas names below, so a substring test has to
// look for the qualifying word as well.
inline constexpr std::string_view kMolodensky = "molodensky";
inline constexpr std::string_view kBadekas = "badekas";
inline constexpr std::string_view kIterative = "iterative";
inline constexpr std::string_view kAbridged = "abridged";
inline constexpr std::string_view kNadcon = "nadcon";
inline constexpr std::string_view kNtv2 = "ntv2";
inline constexpr std::string_view kGridShift = "grid_shift";
inline constexpr std::string_view kMolodenskyBadekas = "molodensky_badekas";
// Differs from the 3D name in one character, and the d is lower case here, unlike in "geographic
// 2D".
inline constexpr std::string_view kGeographicOffset2d = "geographic_offset_2d";
inline constexpr std::string_view kGeographicOffset3d = "geographic_offset_3d";
inline constexpr std::string_view kAbridgedMolodensky = "abridged_molodensky";
inline constexpr std::string_view kIterativeMolodensky = "iterative_molodensky";
inline constexpr std::string_view kStandardMolodensky = "standard_molodensky";
// Starts with all of "molodensky_badekas" and adds the rotation convention, so the shorter name
// matches it as a prefix.
inline constexpr std::string_view kMolodenskyBadekasPositionVector = "molodensky_badekas_position_vector";
inline constexpr std::string_view kMolodenskyBadekasCoordinateFrame = "molodensky_badekas_coordinate_frame";

// Words the projection factory looks for in a projection name.
inline constexpr std::string_view kWordLambert = "lambert";
// These words are lower case, so they are found only in a lowered name or by a search that ignores
// case.
inline constexpr std::string_view kWordGauss = "gauss";
// Plain u, so a name spelled with an umlaut does not contain it.
inline constexpr std::string_view kWordKruger = "kruger";
inline constexpr std::string_view kWordBoaga = "boaga";
// Occurs in transverse, oblique and pseudo Mercator names alike; the qualifying words decide which
// projection is meant.
inline constexpr std::string_view kWordMercator = "mercator";
inline constexpr std::string_view kWordHotine = "hotine";
inline constexpr std::string_view kWordAlbers = "albers";
inline constexpr std::string_view kWordCassini = "cassini";
inline constexpr std::string_view kWordStereographic = "stereographic";
inline constexpr std::string_view kWordEngineering = "engineering";
inline constexpr std::string_view kWordTangent = "tangent";
inline constexpr std::string_view kWordTransverse = "transverse";
inline constexpr std::string_view kWordOblique = "oblique";
inline constexpr std::string_view kWordPolar = "polar";
// Not contained in "polar", nor the other way round, so one test does not cover both spellings.
inline constexpr std::string_view kWordPole = "pole";
inline constexpr std::string_view kWordPseudo = "pseudo";
inline constexpr std::string_view kWordWeb = "web";
inline constexpr std::string_view kWordAuxiliary = "auxiliary";
// Contains "conic", so a factory that searches by substring has to rule out polyconic before it
// accepts a conic projection.
inline constexpr std::string_view kWordPolyconic = "polyconic";
inline constexpr std::string_view kWordEquidistant = "equidistant";
inline constexpr std::string_view kWordAzimuthal = "azimuthal";
inline constexpr std::string_view kWordCylindrical = "cylindrical";
inline constexpr std::string_view kWordSpherical = "spherical";
inline constexpr std::string_view kWordConformal = "conformal";
inline constexpr std::string_view kWordConic = "conic";
inline constexpr std::string_view kWordOrientated = "orientated";
// One and two standard parallels. A one-parallel conic is usually given a scale factor, while a
// two-parallel one gets its scale from the parallels.
inline constexpr std::string_view kWord1sp = "1sp";
inline constexpr std::string_view kWord2sp = "2sp";
inline constexpr std::string_view kWordNorth = "north";
inline constexpr std::string_view kWordSouth = "south";
inline constexpr std::string_view kWordWest = "west";
// The American spelling only; "centre" does not contain it.
inline constexpr std::string_view kWordCenter = "center";
inline constexpr std::string_view kWordBelgium = "belgium";
inline constexpr std::string_view kWordMichigan = "michigan";
// The one entry in this group with a space: it cannot match a single word of a split name, nor a
// name that joins its words with underscores.
inline constexpr std::string_view kWordNewZealand = "new zealand";
inline constexpr std::string_view kWordSwiss = "swiss";
// Written without an accent, so an accented spelling does not match.
inline constexpr std::string_view kWordCarree = "carree";
inline constexpr std::string_view kWordVariant = "variant";

// Transformation parameter names and name stems.
inline constexpr std::string_view kParamSemiMajor = "semi_major";
// Semi-axes are lengths, so their values need a unit, unlike the pure numbers given by the factor
// names below.
inline constexpr std::string_view kParamSemiMinor = "semi_minor";
inline constexpr std::string_view kParamDim = "dim";
// Also the tail of "rate_dx", so short names like this one need a whole-name comparison.
inline constexpr std::string_view kParamDx = "dx";
inline constexpr std::string_view kParamDy = "dy";
inline constexpr std::string_view kParamDz = "dz";
inline constexpr std::string_view kParamXOffset = "x_offset";
inline constexpr std::string_view kParamYOffset = "y_offset";
inline constexpr std::string_view kParamZOffset = "z_offset";
inline constexpr std::string_view kParamEx = "ex";
inline constexpr std::string_view kParamEy = "ey";
inline constexpr std::string_view kParamEz = "ez";
inline constexpr std::string_view kParamCx = "cx";
inline constexpr std::string_view kParamCy = "cy";
inline constexpr std::string_view kParamCz = "cz";
// Parts per million as a correction to 1: a value of 5 means a factor of 1.000005, or 5 mm per
// kilometre. It is not interchangeable with a factor name.
inline constexpr std::string_view kParamPpm = "ppm";
// Rates are changes per unit of time and come into play only with a time difference: 0.002 m a
// year over 10 years adds 0.02 m to the shift.
inline constexpr std::string_view kParamRateDx = "rate_dx";
inline constexpr std::string_view kParamRateDy = "rate_dy";
inline constexpr std::string_view kParamRateDz = "rate_dz";
inline constexpr std::string_view kParamRateEx = "rate_ex";
inline constexpr std::string_view kParamRateEy = "rate_ey";
inline constexpr std::string_view kParamRateEz = "rate_ez";
inline constexpr std::string_view kParamRatePpm = "rate_ppm";
inline constexpr std::string_view kParamT0 = "t_0";
inline constexpr std::string_view kParamTTrans = "t_trans";
inline constexpr std::string_view kParamOption = "option";
// The tail of the src_, tgt_, scale_, x_, y_ and z_ factor names in this file, so only a
// whole-name comparison picks out this one.
inline constexpr std::string_view kParamFactor = "factor";
inline constexpr std::string_view kParamSrcFactor = "src_factor";
inline constexpr std::string_view kParamTgtFactor = "tgt_factor";
// A and B are upper case while v and u are lower case; lowering a name before the comparison would
// lose the first two.
inline constexpr std::string_view kParamA = "A";
inline constexpr std::string_view kParamB = "B";
inline constexpr std::string_view kParamV = "v";
inline constexpr std::string_view kParamU = "u";
// Also the axis name written in the local height-level system below.
inline constexpr std::string_view kParamHeight = "height";
inline constexpr std::string_view kParamDepth = "depth";
inline constexpr std::string_view kParamCoordinates = "coordinates";
inline constexpr std::string_view kParamAccuracy = "accuracy";
inline constexpr std::string_view kParamMatrix = "matrix";
inline constexpr std::string_view kParamAffineZyx = "affine_zyx";
inline constexpr std::string_view kParamHelmertRa = "helmert_ra";
inline constexpr std::string_view kParamVariantRc = "variant_rc";
// The latitude, longitude, easting and northing names end with this text, so test them before the
// bare name when matching by suffix.
inline constexpr std::string_view kParamDifferenceFile = "difference_file";
inline constexpr std::string_view kParamLatitudeDifferenceFile = "latitude_difference_file";
inline constexpr std::string_view kParamLongitudeDifferenceFile = "longitude_difference_file";
// One file for both components. It ends with "longitude_difference_file", so a suffix test would
// mistake it for the longitude-only name.
inline constexpr std::string_view kParamLatitudeAndLongitudeDifferenceFile = "latitude_and_longitude_difference_file";
inline constexpr std::string_view kParamEastingDifferenceFile = "easting_difference_file";
inline constexpr std::string_view kParamNorthingDifferenceFile = "northing_difference_file";
// Ends with "northing_difference_file", the same overlap as in the latitude and longitude pair.
inline constexpr std::string_view kParamEastingAndNorthingDifferenceFile = "easting_and_northing_difference_file";
// The name the model templates use, with a value of 0.05 followed by its unit. It contains the
// shorter "accuracy".
inline constexpr std::string_view kParamTransformationAccuracy = "transformation_accuracy";

// Projection parameter names.
inline constexpr std::string_view kParamLatitudeOfOrigin = "latitude_of_origin";
inline constexpr std::string_view kParamLongitudeOfOrigin = "longitude_of_origin";
// "latitude_of_origin" is not a substring of this name, because "false" stands between its parts;
// the two need separate lookups.
inline constexpr std::string_view kParamLatitudeOfFalseOrigin = "latitude_of_false_origin";
inline constexpr std::string_view kParamLatitudeOfCenter = "latitude_of_center";
inline constexpr std::string_view kParamLongitudeOfCenter = "longitude_of_center";
inline constexpr std::string_view kParamStandardParallel1 = "standard_parallel_1";
inline constexpr std::string_view kParamStandardParallel2 = "standard_parallel_2";
// Contains all of "standard_parallel_1", so a substring search for the plain name also finds this
// one.
inline constexpr std::string_view kParamPseudoStandardParallel1 = "pseudo_standard_parallel_1";
inline constexpr std::string_view kParamCentralMeridian = "central_meridian";
inline constexpr std::string_view kParamInitialLongitude = "initial_longitude";
inline constexpr std::string_view kParamRadiusOfAuxiliarySphere = "radius_of_auxiliary_sphere";
inline constexpr std::string_view kParamLatitudeOfStandardParallel = "latitude_of_standard_parallel";
inline constexpr std::string_view kParamFalseEasting = "false_easting";
inline constexpr std::string_view kParamFalseNorthing = "false_northing";
// A multiplier near 1, unlike ppm: 0.9996 corresponds to -400 ppm.
inline constexpr std::string_view kParamScaleFactor = "scale_factor";
inline constexpr std::string_view kParamAzimuth = "azimuth";
inline constexpr std::string_view kParamRectifiedGridAngle = "rectified_grid_angle";
inline constexpr std::string_view kParamZoneWidth = "zone_width";
inline constexpr std::string_view kParamVerticalOffset = "vertical_offset";

// Local-grid parameter names.
inline constexpr std::string_view kParamXLocal = "x_local";
inline constexpr std::string_view kParamYLocal = "y_local";
inline constexpr std::string_view kParamZLocal = "z_local";
// The "_to" names exist for x and y only; z has just the plain local and global names. The plain
// name is a prefix of the "_to" name.
inline constexpr std::string_view kParamXLocalTo = "x_local_to";
inline constexpr std::string_view kParamYLocalTo = "y_local_to";
inline constexpr std::string_view kParamXGlobal = "x_global";
inline constexpr std::string_view kParamYGlobal = "y_global";
inline constexpr std::string_view kParamZGlobal = "z_global";
inline constexpr std::string_view kParamXGlobalTo = "x_global_to";
inline constexpr std::string_view kParamYGlobalTo = "y_global_to";
inline constexpr std::string_view kParamLocalRotation = "local_rotation";
inline constexpr std::string_view kParamAzimuthLocal = "azimuth_local";
inline constexpr std::string_view kParamAzimuthGlobal = "azimuth_global";
// The scale and factor names are distinct keys, and only the factor set has a z member.
inline constexpr std::string_view kParamXScale = "x_scale";
inline constexpr std::string_view kParamYScale = "y_scale";
inline constexpr std::string_view kParamXFactor = "x_factor";
inline constexpr std::string_view kParamYFactor = "y_factor";
inline constexpr std::string_view kParamZFactor = "z_factor";

// Model parameter names.
inline constexpr std::string_view kParamGeoidModelName = "geoid_model_name";
// The height-level template uses the geoid names as well, so this key does not by itself tell a
// geoid model from a height correction.
inline constexpr std::string_view kParamGeoidModelFile = "geoid_model_file";
inline constexpr std::string_view kParamShiftModelName = "shift_model_name";
inline constexpr std::string_view kParamShiftModelFile = "shift_model_file";
inline constexpr std::string_view kParamModelDatumName = "model_datum_name";
inline constexpr std::string_view kParamFileFormat = "file_format";
inline constexpr std::string_view kParamFileType = "file_type";
// Its value in the templates is a nested UNIT object, not a quoted text, so a reader has to accept
// both forms after a parameter name.
inline constexpr std::string_view kParamFileUnit = "file_unit";
// The local templates give "tin" here, a value with no constant of its own in the list of values
// below.
inline constexpr std::string_view kParamInterpolationMethod = "interpolation_method";
inline constexpr std::string_view kParamDataMask = "data_mask";
inline constexpr std::string_view kParamReferenceYear = "reference_year";

// Model kinds.
inline constexpr std::string_view kModelHorizontalOffsetModel = "Horizontal_Offset_Model";
// Model kinds join capitalised words with underscores. This one is the first element of the local
// geoid template.
inline constexpr std::string_view kModelGeoidHeightModel = "Geoid_Height_Model";
inline constexpr std::string_view kModelHeightCorrectionModel = "Height_Correction_Model";
inline constexpr std::string_view kModelFixedHeightOffset = "Fixed_Height_Offset";
// Differs from the parameter name "vertical_offset" only in case, so a comparison that ignores
// case would confuse a model kind with a parameter.
inline constexpr std::string_view kModelVerticalOffset = "Vertical_Offset";

// Values.
inline constexpr std::string_view kValue2005 = "2005";
inline constexpr std::string_view kValue2006 = "2006";
inline constexpr std::string_view kValueBilinear = "bilinear";
inline constexpr std::string_view kValueSpline = "spline";
inline constexpr std::string_view kValueBinary = "binary";

// Authorities.
inline constexpr std::string_view kAuthorityZel = "ZEL";
// The authority given for the metre in the local templates, with code 9001.
inline constexpr std::string_view kAuthorityEpsg = "EPSG";

// Joined parts that are no keyword of their own.
inline constexpr std::string_view kPartStandard = "standard";
// Parts are joined with underscores: "latitude", "and" and "longitude" form the start of the
// combined difference-file name.
inline constexpr std::string_view kPartLatitude = "latitude";
inline constexpr std::string_view kPartLongitude = "longitude";
inline constexpr std::string_view kPartEasting = "easting";
inline constexpr std::string_view kPartNorthing = "northing";
inline constexpr std::string_view kPartAnd = "and";
inline constexpr std::string_view kPartTransformation = "transformation";

// Kinds of coordinate reference systems in the EPSG dataset.
inline constexpr std::string_view kCrsGeographic2D = "geographic 2D";
inline constexpr std::string_view kCrsGeocentric = "geocentric";
inline constexpr std::string_view kCrsGeographic3D = "geographic 3D";
inline constexpr std::string_view kCrsProjected = "projected";
inline constexpr std::string_view kCrsVertical = "vertical";
inline constexpr std::string_view kCrsCompound = "compound";

// The local geoid model, the local height-level model and their vertical system.
inline constexpr std::string_view kLocalGeoidModelWkt =
    "PARAM_MT[\"Geoid_Height_Model\",PARAMETER[\"geoid_model_name\",\"Geoid Height\"],"
    "PARAMETER[\"geoid_model_file\",\"\"],PARAMETER[\"file_format\",\"ZGF\"],PARAMETER[\"file_type\",\"binary\"],"
    "PARAMETER[\"file_unit\",UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]],"
    "PARAMETER[\"interpolation_method\",\"tin\"],"
    "PARAMETER[\"transformation_accuracy\",0.05,UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]],"
    "PARAMETER[\"zel_id\",\"900\"],UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]]";
// Same layout as the geoid template; only the model kind, the model name and the zel_id (1900
// instead of 900) differ. Adjacent literals are joined with nothing between them, so the comma at
// the end of a piece is what separates the elements.
inline constexpr std::string_view kLocalHeightLevelModelWkt =
    "PARAM_MT[\"Height_Correction_Model\",PARAMETER[\"geoid_model_name\",\"Height Level\"],"
    "PARAMETER[\"geoid_model_file\",\"\"],PARAMETER[\"file_format\",\"ZGF\"],PARAMETER[\"file_type\",\"binary\"],"
    "PARAMETER[\"file_unit\",UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]],"
    "PARAMETER[\"interpolation_method\",\"tin\"],"
    "PARAMETER[\"transformation_accuracy\",0.05,UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]],"
    "PARAMETER[\"zel_id\",\"1900\"],UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]]";
// The three closing brackets end AUTHORITY, UNIT and VERT_CS in that order; an edit to the nesting
// has to keep them balanced.
inline constexpr std::string_view kLocalHeightLevelVerticalWkt =
    "VERT_CS[\"Local Height Level\",VERT_DATUM[\"Local Height Level Model\",2005],AXIS[\"height\",UP],"
    "UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]]";

// Suffixes of the NAD 83 datum names, with their leading space.
inline constexpr std::string_view kSuffix1986 = " (1986)";
inline constexpr std::string_view kSuffixHarn = " (HARN)";

// The prefixes of the names written in the prefixed naming mode.
inline constexpr std::array<std::string_view, 5> kNamePrefixes = {"KG_", "KP_", "KV_", "KC_", "KD_"};

// Files of the library and the names inside them.
inline constexpr std::string_view kTransformationExclusionFile = "transformation_exclusion_list.dat";
inline constexpr std::string_view kSettingsFile = "settings.xml";
// XML names are case-sensitive, so the root element has to be spelled exactly like this.
inline constexpr std::string_view kSettingsRoot = "geo_settings";
inline constexpr std::string_view kSettingsVersion = "version";
inline constexpr std::string_view kSettingsDate = "date";
inline constexpr std::string_view kGeoidPointsLayer = "GEOIDPOINTS";
inline constexpr std::string_view kGeoidAreaLayer = "GEOIDAREA";
// Upper-case stem with a lower-case extension; on a file system that respects case another
// spelling is a different file.
inline constexpr std::string_view kGeoidModelsFile = "GEOIDMODELS.xml";

// Tokens of the WKT writer: one character of one of two delimiter strings.
inline constexpr std::string_view kListDelimiters = "()[]";
// A comma at index 0 and one double quote at index 1; the backslash is only source escaping. The
// tokens below address both delimiter strings by index, so reordering the characters changes what
// those tokens write.
inline constexpr std::string_view kValueDelimiters = ",\"";

// An unscoped enum, so its values convert to the std::int32_t kind of a token without a cast.
// Opening and closing quotes have separate kinds although they print the same character.
enum WktTokenKind : std::int32_t {
    wktOpenList = 2,
    wktCloseList = 3,
    wktSeparator = 4,
    wktOpenQuote = 5,
    wktCloseQuote = 6,
};

// A view of one stretch of a delimiter string plus its role. It owns nothing, and its aggregate
// form lets the tokens below be compile-time constants.
struct WktToken {
    // Must not be null, since Text() dereferences it. The constants point at variables with static
    // storage, so copies of those tokens stay valid for the whole run.
    const std::string_view* delimiters;
    std::int32_t offset;
    std::int32_t length;
    // Holds a WktTokenKind value; the style function decides by this field and never looks at the
    // text.
    std::int32_t kind;

    // For offset 2 and length 1 in "()[]" the result is "[". The returned view points into the
    // delimiter string, so no text is copied.
    constexpr std::string_view Text() const
    {
        // substr throws std::out_of_range when the offset lies beyond the end, and a negative
        // offset becomes a huge one through the cast. A length that runs past the end is cut to
        // what remains.
        return delimiters->substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }
};

inline constexpr WktToken kOpenParenthesisToken{&kListDelimiters, 0, 1, wktOpenList};
inline constexpr WktToken kCloseParenthesisToken{&kListDelimiters, 1, 1, wktCloseList};
// Same kind as the opening parenthesis, which is what lets the style function exchange one for the
// other.
inline constexpr WktToken kOpenBracketToken{&kListDelimiters, 2, 1, wktOpenList};
inline constexpr WktToken kCloseBracketToken{&kListDelimiters, 3, 1, wktCloseList};
inline constexpr WktToken kSeparatorToken{&kValueDelimiters, 0, 1, wktSeparator};
inline constexpr WktToken kOpenQuoteToken{&kValueDelimiters, 1, 1, wktOpenQuote};
// Same text as kOpenQuoteToken; only the kind tells them apart, so comparing texts cannot show
// which end of a value it marks.
inline constexpr WktToken kCloseQuoteToken{&kValueDelimiters, 1, 1, wktCloseQuote};

// The list token the writer uses in an output style: style 1 square
// brackets, style 2 parentheses; other styles and other tokens unchanged.
constexpr WktToken wkt_token_for_style(const WktToken& token, int style)
{
    // Separators and quotes look the same in both styles, so they leave here before the style is
    // examined.
    if (token.kind != wktOpenList && token.kind != wktCloseList)
        return token;
    // Only the kind carries over; the replacement is a complete constant. Thus "(" with style 1
    // becomes "[", and "[" with style 1 stays "[".
    const bool open = token.kind == wktOpenList;
    if (style == 1)
        return open ? kOpenBracketToken : kCloseBracketToken;
    if (style == 2)
        return open ? kOpenParenthesisToken : kCloseParenthesisToken;
    // With a style such as 0 the token keeps the bracket form it came with.
    return token;
}

}  // namespace Zel::geo2::keywords
