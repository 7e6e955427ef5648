#!/usr/bin/env python3
"""Measurement files for the whole-process benchmarks, and pandas' reading of them.

  files.py write PATH LINES        a layout-3 file (Windows-1252, tabs, CR LF, French regional
                                   texts: dd/mm/yyyy hh:mm, decimal comma), one acquisition,
                                   ten-minute period, a radon spike every 1000 lines
  files.py pandas PATH             read_csv + to_datetime of the same file; prints the seconds
"""
import datetime
import sys
import time

HEADER = ("Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)\tTempérature (°C)\tPression (mbar)\t"
          "Humidité (%)\tIAQ (0-500)\tGamma (c/mn)\tBatterie (V)\tPériode(mn)")


def write(path, lines):
    start = datetime.datetime(2020, 1, 1)
    step = datetime.timedelta(minutes=10)
    out = [HEADER]
    t = start
    for i in range(lines):
        radon = 9000 if i % 1000 == 500 else 40 + (i * 7) % 150
        out.append("%s\t%d\t%d\t%s\t%s\t%s\t50\t12\t3,6\t10" % (
            t.strftime("%d/%m/%Y %H:%M"), i + 1, radon,
            ("%.2f" % (18 + (i % 50) / 10.0)).replace(".", ","),
            ("%.1f" % (1000 + (i % 300) / 10.0)).replace(".", ","),
            ("%.1f" % (40 + (i % 200) / 10.0)).replace(".", ",")))
        t += step
    with open(path, "wb") as f:
        f.write(("\r\n".join(out) + "\r\n").encode("cp1252"))


def pandas_read(path):
    import pandas as pd
    begin = time.perf_counter()
    # pandas 2 infers the date format from the first date and reads every date with it; pandas 1
    # does so only when asked (otherwise it parses each date on its own, ten times slower).
    options = {"dayfirst": True}
    if int(pd.__version__.split(".")[0]) < 2:
        options["infer_datetime_format"] = True
    frame = pd.read_csv(path, sep="\t", encoding="cp1252", decimal=",")
    frame[frame.columns[0]] = pd.to_datetime(frame.iloc[:, 0], **options)
    print("%.3f" % (time.perf_counter() - begin))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]))
    else:
        pandas_read(sys.argv[2])
