#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Opens the documents that `finder-menu-kit template` writes with real readers.

python-docx and openpyxl must load them, `unzip -t` must find no error, and `unzip -v` must
list every entry, in order, with the stored method.

usage: read_office_documents.py TOOL
"""

import subprocess
import sys
import tempfile
from pathlib import Path

EXPECTED_ENTRIES = {
    "docx": ["[Content_Types].xml", "_rels/.rels", "word/document.xml"],
    "xlsx": [
        "[Content_Types].xml",
        "_rels/.rels",
        "xl/workbook.xml",
        "xl/_rels/workbook.xml.rels",
        "xl/worksheets/sheet1.xml",
    ],
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def write_template(tool, extension, folder):
    path = Path(folder) / f"empty.{extension}"
    with open(path, "wb") as out:
        result = subprocess.run([tool, "template", extension], stdout=out, stderr=subprocess.PIPE)
    check(result.returncode == 0, f"template {extension} exited {result.returncode}: "
          f"{result.stderr.decode(errors='replace')}")
    return path


def check_with_unzip(path, extension):
    tested = subprocess.run(["unzip", "-t", str(path)], capture_output=True, text=True)
    check(tested.returncode == 0 and "No errors detected" in tested.stdout,
          f"unzip -t {path.name}: exit {tested.returncode}\n{tested.stdout}{tested.stderr}")

    listed = subprocess.run(["unzip", "-v", str(path)], capture_output=True, text=True)
    check(listed.returncode == 0, f"unzip -v {path.name}: exit {listed.returncode}")
    # Entry lines: Length Method Size Cmpr Date Time CRC-32 Name
    rows = [line.split(None, 7) for line in listed.stdout.splitlines()]
    rows = [row for row in rows if len(row) == 8 and row[0].isdigit()]
    check([row[7] for row in rows] == EXPECTED_ENTRIES[extension],
          f"unzip -v {path.name} lists {[row[7] for row in rows]}")
    for row in rows:
        check(row[1] == "Stored", f"{path.name}: {row[7]} uses method {row[1]}")
        check(row[0] == row[2], f"{path.name}: {row[7]} sizes {row[0]} and {row[2]} differ")


def check_word(path):
    import docx

    document = docx.Document(str(path))
    check([p.text for p in document.paragraphs] == [""],
          f"Word document paragraphs: {[p.text for p in document.paragraphs]}")
    section = document.sections[0]
    check(section.page_width.twips == 12240 and section.page_height.twips == 15840,
          f"Word page {section.page_width.twips} x {section.page_height.twips} twips")
    check(section.left_margin.twips == 1440 and section.top_margin.twips == 1440,
          "Word margins are not one inch")


def check_excel(path):
    import openpyxl

    workbook = openpyxl.load_workbook(str(path))
    check(workbook.sheetnames == ["Sheet1"], f"workbook sheets: {workbook.sheetnames}")
    sheet = workbook["Sheet1"]
    check(sheet.max_row == 1 and sheet.max_column == 1 and sheet["A1"].value is None,
          "Sheet1 is not empty")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        for extension in EXPECTED_ENTRIES:
            path = write_template(tool, extension, folder)
            check_with_unzip(path, extension)
            try:
                (check_word if extension == "docx" else check_excel)(path)
            except Exception as error:  # a reader that cannot open the file is the failure
                failures.append(f"{extension}: {type(error).__name__}: {error}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"office documents: {'ok' if not failures else f'{len(failures)} failures'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
