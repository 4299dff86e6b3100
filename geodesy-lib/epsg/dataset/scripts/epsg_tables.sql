CREATE TABLE epsg_area (
  area_code INTEGER NOT NULL PRIMARY KEY,
  area_name TEXT NOT NULL,
  area_of_use TEXT,
  area_south_bound_lat REAL,
  area_north_bound_lat REAL,
  area_west_bound_lon REAL,
  area_east_bound_lon REAL,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_unitofmeasure (
  uom_code INTEGER NOT NULL PRIMARY KEY,
  unit_of_meas_name TEXT NOT NULL,
  unit_of_meas_type TEXT,
  target_uom_code INTEGER,
  factor_b REAL,
  factor_c REAL,
  remarks TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_ellipsoid (
  ellipsoid_code INTEGER NOT NULL PRIMARY KEY,
  ellipsoid_name TEXT NOT NULL,
  semi_major_axis REAL,
  uom_code INTEGER,
  inv_flattening REAL,
  semi_minor_axis REAL,
  ellipsoid_shape SMALLINT,
  remarks TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_primemeridian (
  prime_meridian_code INTEGER NOT NULL PRIMARY KEY,
  prime_meridian_name TEXT NOT NULL,
  greenwich_longitude REAL,
  uom_code INTEGER,
  remarks TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_datum (
  datum_code INTEGER NOT NULL PRIMARY KEY,
  datum_name TEXT NOT NULL,
  datum_type TEXT NOT NULL,
  origin_description TEXT,
  realization_epoch TEXT,
  ellipsoid_code INTEGER,
  prime_meridian_code INTEGER,
  area_of_use_code INTEGER,
  datum_scope TEXT,
  remarks TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_coordinatesystem (
  coord_sys_code INTEGER NOT NULL PRIMARY KEY,
  coord_sys_name TEXT NOT NULL,
  coord_sys_type TEXT NOT NULL,
  dimension SMALLINT NOT NULL,
  remarks TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_coordinatereferencesystem (
  coord_ref_sys_code INTEGER NOT NULL PRIMARY KEY,
  coord_ref_sys_name TEXT NOT NULL,
  area_of_use_code INTEGER,
  coord_ref_sys_kind TEXT NOT NULL,
  coord_sys_code INTEGER,
  datum_code INTEGER,
  source_geogcrs_code INTEGER,
  projection_conv_code INTEGER,
  cmpd_horizcrs_code INTEGER,
  cmpd_vertcrs_code INTEGER,
  crs_scope TEXT,
  remarks TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_coordoperationmethod (
  coord_op_method_code INTEGER NOT NULL PRIMARY KEY,
  coord_op_method_name TEXT NOT NULL,
  reverse_op SMALLINT,
  remarks TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_coordoperationparam (
  parameter_code INTEGER NOT NULL PRIMARY KEY,
  parameter_name TEXT NOT NULL,
  description TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_coordoperationparamusage (
  coord_op_method_code INTEGER NOT NULL,
  parameter_code INTEGER NOT NULL,
  sort_order SMALLINT NOT NULL,
  param_sign_reversal TEXT,
  PRIMARY KEY (coord_op_method_code, parameter_code));
CREATE TABLE epsg_coordoperation (
  coord_op_code INTEGER NOT NULL PRIMARY KEY,
  coord_op_name TEXT NOT NULL,
  coord_op_type TEXT NOT NULL,
  source_crs_code INTEGER,
  target_crs_code INTEGER,
  coord_tfm_version TEXT,
  coord_op_variant SMALLINT,
  area_of_use_code INTEGER,
  coord_op_scope TEXT,
  coord_op_accuracy REAL,
  coord_op_method_code INTEGER,
  remarks TEXT,
  deprecated SMALLINT NOT NULL DEFAULT 0);
CREATE TABLE epsg_coordoperationparamvalue (
  coord_op_code INTEGER NOT NULL,
  coord_op_method_code INTEGER NOT NULL,
  parameter_code INTEGER NOT NULL,
  parameter_value REAL,
  param_value_file_ref TEXT,
  uom_code INTEGER,
  PRIMARY KEY (coord_op_code, coord_op_method_code, parameter_code));
CREATE TABLE epsg_versionhistory (
  version_history_code INTEGER NOT NULL PRIMARY KEY,
  version_date TEXT,
  version_number TEXT NOT NULL,
  version_remarks TEXT);
CREATE INDEX epsg_crs_area ON epsg_coordinatereferencesystem (area_of_use_code);
CREATE INDEX epsg_crs_source ON epsg_coordinatereferencesystem (source_geogcrs_code);
CREATE INDEX epsg_crs_datum ON epsg_coordinatereferencesystem (datum_code);
CREATE INDEX epsg_crs_kind ON epsg_coordinatereferencesystem (coord_ref_sys_kind);
CREATE INDEX epsg_op_source_target ON epsg_coordoperation (source_crs_code, target_crs_code);
CREATE INDEX epsg_op_target ON epsg_coordoperation (target_crs_code);
CREATE INDEX epsg_op_method ON epsg_coordoperation (coord_op_method_code);
CREATE INDEX epsg_area_name ON epsg_area (area_name);
