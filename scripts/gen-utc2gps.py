#!/usr/bin/env python3
"""Writes the UTC-to-GPS leap-second table (utc2gps.xml) from the IERS list
of leap seconds that tzdata ships (leap-seconds.list).

GPS time started at 1980-01-06 00:00:00 UTC, when TAI-UTC was 19 s, so
GPS-UTC = TAI-UTC - 19 for every change after that date.

Usage: gen-utc2gps.py [leap-seconds.list] [output.xml]
"""
import datetime
import sys

NTP_EPOCH = datetime.datetime(1900, 1, 1)
GPS_EPOCH = datetime.datetime(1980, 1, 6)
TAI_MINUS_GPS = 19


def ntp_to_datetime(seconds):
    return NTP_EPOCH + datetime.timedelta(seconds=seconds)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/zoneinfo/leap-seconds.list"
    target = sys.argv[2] if len(sys.argv) > 2 else "resources/data/utc2gps.xml"
    updated = expires = None
    entries = []
    with open(source, encoding="ascii") as f:
        for line in f:
            if line.startswith("#$"):
                updated = ntp_to_datetime(int(line.split()[1]))
            elif line.startswith("#@"):
                expires = ntp_to_datetime(int(line.split()[1]))
            elif line.strip() and not line.startswith("#"):
                fields = line.split()
                valid_from = ntp_to_datetime(int(fields[0]))
                gps_minus_utc = int(fields[1]) - TAI_MINUS_GPS
                if valid_from > GPS_EPOCH:
                    entries.append((valid_from, gps_minus_utc))
    if updated is None or not entries:
        sys.exit("no leap seconds found in " + source)

    lines = ['<?xml version="1.0" encoding="UTF-8"?>']
    lines.append("<!-- GPS minus UTC in seconds, from the IERS leap-second list"
                 " updated %s%s. -->" % (updated.date().isoformat(),
                                          ", valid until %s" % expires.date().isoformat() if expires else ""))
    lines.append("<UTC2GPSTable>")
    lines.append("  <Version>%s</Version>" % updated.date().isoformat())
    for valid_from, seconds in entries:
        lines.append("  <UTC2GPS>")
        lines.append("    <ValidFrom>%s</ValidFrom>" % valid_from.strftime("%Y-%m-%dT%H:%M:%S"))
        lines.append("    <Seconds>%d</Seconds>" % seconds)
        lines.append("  </UTC2GPS>")
    lines.append("</UTC2GPSTable>")
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
