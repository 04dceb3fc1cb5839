#!/usr/bin/python3
# Prints every cell of a workbook as openpyxl reads it: one JSON object of
# sheet name -> [[row, column, kind, value], ...], kind "s" (text), "n"
# (number, its value as Python's shortest repr of the float), "b" (boolean),
# "o" (anything else, as str).
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], data_only=True)
out = {}
for sheet in book.worksheets:
    cells = []
    for row in sheet.iter_rows():
        for cell in row:
            v = cell.value
            if v is None:
                continue
            if isinstance(v, bool):
                cells.append([cell.row, cell.column, "b", str(v)])
            elif isinstance(v, (int, float)):
                cells.append([cell.row, cell.column, "n", repr(float(v))])
            elif isinstance(v, str):
                cells.append([cell.row, cell.column, "s", v])
            else:
                cells.append([cell.row, cell.column, "o", str(v)])
    out[sheet.title] = cells
json.dump(out, sys.stdout, ensure_ascii=False)
