#!/usr/bin/python3
"""The peer: openpyxl filling the same template the same way (rows inserted
before the TOTAL row, 5,000 rows × 15 values written, saved). Prints one
JSON line with the best of three runs and the output size.

    /usr/bin/python3 bench/sablon/peer_openpyxl.py TEMPLATE.xlsx
"""
import io
import warnings
import json
import sys
import time

from openpyxl import load_workbook

ROWS, COLUMNS, EMPTY, FIRST = 5000, 15, 20, 4


def fill(path):
    wb = load_workbook(path)
    ws = wb.worksheets[0]
    ws.insert_rows(FIRST + EMPTY, ROWS - EMPTY)
    for r in range(ROWS):
        row = FIRST + r
        ws.cell(row, 1, r + 1)
        ws.cell(row, 2, "Okul %d" % (r + 1))
        for c in range(2, COLUMNS - 1):
            ws.cell(row, c + 1, (r * 7 + c) % 97)
    out = io.BytesIO()
    wb.save(out)
    return out.getvalue()


warnings.simplefilter("ignore")  # the template has no named cell styles; openpyxl says so
best, size = None, 0
for _ in range(3):
    t0 = time.perf_counter()
    data = fill(sys.argv[1])
    ms = (time.perf_counter() - t0) * 1000
    best = ms if best is None else min(best, ms)
    size = len(data)
print(json.dumps({"ms": round(best, 1), "bytes": size}))
