#!/usr/bin/env python3
"""Writes the sound-velocity profile fixtures of the reader tests, one small
file per format code, with the edge cases the readers must survive.
Run from this folder: python3 make_fixtures.py"""
import struct

def text(name, lines, eol="\n"):
    with open(name, "wb") as f:
        f.write(eol.join(lines).encode("latin-1") + eol.encode())

# 1: depth, speed; CR LF and LF mixed, a junk line, a zero velocity, commas.
with open("f01_depth_speed.txt", "wb") as f:
    f.write(b"Depth Speed\r\n0.5 1490.1\r\n12.5,1490.3\n12.5 0\r\nabc def\n20 1488.0\r\n")
text("f03_seacast.txt", ["SeaCast header", "2021/05/01 10:00:01 1.0 12.5 1495.5",
                         "2021/05/01 10:00:02 2.0 12.4 1495.0", "2021/05/01 10:00:03 x 12.4 1495.0"], "\r\n")
text("f04_seabird.txt", ["* Sea-Bird header 1 2 3 4", "# 5 6 7 8", "1.0 1500.0 10.0 35.0",
                         "2.0 1501.0 9.5 35.1"])
text("f05_marimatech.txt", ["1 0.5 1493.2", "2 1.5 1493.4", "three 2.5 1493.6"])
text("f08_smartview.txt", ["Time Depth Speed", "10:00:01 3.0 1480.5", "10:00:02 4.0 1481.5"])
text("f09_datalog.txt", ["Date Time Cond Temp Depth Sal Dens Speed",
                         "01.05.21 10:00:00 42.1 11.0 3.5 34.9 1026.5 1494.0",
                         "01.05.21 10:00:01 42.2 11.1 4.5 34.8 1026.4 1494.2"])
text("f10_comma.csv", ["5,1500,,,", "6,1501,10.5,35,42,1027,0.6", "5,,1500,,,"])
text("f11_speed_depth.txt", ["1500 3", "1501 4"])
text("f13_csv_feet.csv", ["# Depth in feet", "2021-05-01,10:00:00,4921.3,10.0,12.0",
                          "2021-05-01,10:00:01,4922.0,20.0,11.9"])
text("f15_valeport000.000", ["Valeport 000 file", "Latitude=52.25 Longitude=4.5",
                             "Date/Time\tPressure\tSound Velocity\tTemperature\tDensity",
                             "01/06/2020 10:15:30\t10.0\t1490.5\t12.0\t25.3",
                             "01/06/2020 10:15:31\t20.0\t1491.5\t11.0\t1026.0",
                             "\tjunk", "Footer line"], "\r\n")
text("f16_minisvp.txt", ["Pressure units: dBar", "10.0\t12.3\t1492.1", "20.0\t12.0\t1491.0",
                         "Pressure units: f", "10 12.0 1490.0", "bad line"])
text("f17_smarttalk.txt", ["2021-01-01,10:00:00,X,12.0,1495.0", "2021-01-01,10:00:01,X,1.30E+01,1.4951E+03"])
text("f18_xbt.txt", ["Depth Temp Speed", "0.7 15.2 1505.3", "1.4 15.1 1505.1"])
text("f19_basex.txt", ["Date Time Speed Pressure Battery", "2020/01/01 10:00:00 1500.2 25.0 12.6",
                       "2020/01/01\t10:00:01\t1500.4\t35.0\t12.6"], "\r\n")
# Edge cases: a header only, one sample, descending depths, non-numeric fields.
text("e_header_only.txt", ["Depth Speed"])
text("e_one_sample.txt", ["3.0 1499.0"])
text("e_descending.txt", ["30 1480", "20 1485", "10 1490"])
text("e_non_numeric.txt", ["depth velocity", "1.0 fast", "x 1490", "2.0 1491"])

def valeport_binary(name, ident, offset_switch=0, records=2, marker=3, trailer=True):
    header = bytearray(110)
    first = 110 + 1 + (50 if ident[4:9] <= "734B5" else 0)
    struct.pack_into("<h", header, 0, first)
    header[5:12] = bytes([20, 21, 5, 1, 10, 30, 15])  # 2021-05-01 10:30:15
    struct.pack_into("<ff", header, 12, 52.5, 4.25)
    header[24:24 + len(ident)] = ident.encode()
    struct.pack_into("<f", header, 64, 10.0)
    header[108] = offset_switch
    body = bytearray(b"Valeport binary\r\n") + header + bytes([marker])
    for i in range(records):
        body += struct.pack("<Ifff", i, 1490.0 + i, 20.0 + 10 * i, 12.0 - i)
    if trailer:
        body += bytes(16)
    with open(name, "wb") as f:
        f.write(body)

valeport_binary("f20_binary_734B6.bin", "MSVP734B6 unit")
valeport_binary("f20_binary_734B4.bin", "MSVP734B4 unit", offset_switch=1)
valeport_binary("f20_binary_bad_marker.bin", "MSVP734B6 unit", marker=2)
valeport_binary("f20_binary_no_trailer.bin", "MSVP734B6 unit", records=3, trailer=False)
with open("f20_binary_no_crlf.bin", "wb") as f:
    f.write(b"no line end" + bytes(200))
